// The real frame clock runs only while subscribed; nothing runs for a destroyed context.
#include "platform/qt/QtClock.h"
#include <QTest>

using namespace zuvo;

class TestClock : public QObject {
    Q_OBJECT

  private slots:
    void framesOnlyWhileSubscribed() {
        QtClock clock;
        QCOMPARE(clock.subscriberCount(), 0);
        auto* screen = new QObject;
        int ticks = 0;
        double total = 0;
        const int id = clock.subscribe(screen, [&](double dt) {
            ++ticks;
            total += dt;
        });
        QTRY_VERIFY(ticks >= 3);
        QVERIFY(total > 0);
        clock.unsubscribe(id);
        QCOMPARE(clock.subscriberCount(), 0);
        const int stopped = ticks;
        QTest::qWait(60);
        QCOMPARE(ticks, stopped);

        clock.subscribe(screen, [&](double) { ++ticks; });
        QTRY_VERIFY(ticks > stopped);
        delete screen; // a dead screen leaves no subscriber behind
        QCOMPARE(clock.subscriberCount(), 0);
        const int afterDelete = ticks;
        QTest::qWait(60);
        QCOMPARE(ticks, afterDelete);
    }

    void waitsTiedToTheirContext() {
        QtClock clock;
        auto* screen = new QObject;
        QObject other;
        QStringList ran;
        clock.after(0.02, screen, [&] { ran << "after"; });
        clock.nextFrame(screen, [&] { ran << "next"; });
        clock.endOfFrame(screen, [&] { ran << "end"; });
        clock.after(0.03, &other, [&] { ran << "other"; });
        delete screen;
        QTRY_COMPARE(ran, QStringList({"other"}));
        QTest::qWait(30);
        QCOMPARE(ran, QStringList({"other"}));
    }
};

QTEST_GUILESS_MAIN(TestClock)
#include "tst_clock.moc"
