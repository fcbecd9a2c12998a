// The real frame clock runs only while subscribed; nothing runs for a destroyed context; the
// foreground clock stands still while the app is away.
#include "platform/qt/QtClock.h"
#include <QElapsedTimer>
#include <QGuiApplication>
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

    // The foreground clock follows the application's state: it stops while the app is
    // suspended or hidden and goes on from where it stood; an inactive app keeps counting.
    void foregroundClockStopsOnlyWhileAway_data() {
        QTest::addColumn<int>("state");
        QTest::addColumn<bool>("counts");
        QTest::newRow("suspended") << int(Qt::ApplicationSuspended) << false;
        QTest::newRow("hidden") << int(Qt::ApplicationHidden) << false;
        QTest::newRow("inactive (unfocused window)") << int(Qt::ApplicationInactive) << true;
        QTest::newRow("active") << int(Qt::ApplicationActive) << true;
    }
    void foregroundClockStopsOnlyWhileAway() {
        QFETCH(int, state);
        QFETCH(bool, counts);
        QtClock clock;
        emit qGuiApp->applicationStateChanged(Qt::ApplicationActive);
        QTest::qWait(20);
        emit qGuiApp->applicationStateChanged(Qt::ApplicationState(state));
        const double at = clock.foregroundSeconds();
        QVERIFY(at > 0);
        QTest::qWait(40);
        const double later = clock.foregroundSeconds();
        if (counts)
            QVERIFY(later > at);
        else
            QCOMPARE(later, at);
        // Back in front it goes on from where it stood: the time away is not added afterwards.
        QElapsedTimer sinceBack;
        sinceBack.start();
        emit qGuiApp->applicationStateChanged(Qt::ApplicationActive);
        const double back = clock.foregroundSeconds();
        const double span = sinceBack.nsecsElapsed() / 1e9;
        if (!counts) QVERIFY2(back - later <= span + 1e-6, qPrintable(QString::number(back - later)));
        QTest::qWait(20);
        QVERIFY(clock.foregroundSeconds() > back);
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

QTEST_MAIN(TestClock)
#include "tst_clock.moc"
