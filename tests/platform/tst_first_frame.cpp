// Work held back until the first frame is drawn: nothing runs before the window has painted,
// then everything runs in the order asked, except what belonged to a context that went away;
// after that, work runs at once.
#include "platform/qt/AfterFirstFrame.h"
#include <QLabel>
#include <QTest>

using namespace zuvo;

class TestFirstFrame : public QObject {
    Q_OBJECT

  private slots:
    void waitsForTheFirstFrame() {
        QStringList ran;
        auto* gone = new QObject;
        QObject kept;
        afterFirstFrame(&kept, [&] { ran << "first"; });
        afterFirstFrame(gone, [&] { ran << "of a left screen"; });
        afterFirstFrame(nullptr, [&] { ran << "second"; });
        delete gone;
        // Turns of the event loop with nothing painted yet run nothing (well inside the
        // quarter second a process without any window waits).
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        QVERIFY(ran.isEmpty());

        QLabel window(QStringLiteral("Sign in"));
        window.show();
        QTRY_VERIFY(!ran.isEmpty());
        QCOMPARE(ran, (QStringList{"first", "second"}));

        afterFirstFrame(nullptr, [&] { ran << "now"; });
        QCOMPARE(ran.last(), QStringLiteral("now"));
    }
};

QTEST_MAIN(TestFirstFrame)
#include "tst_first_frame.moc"
