// The wait indicator and its time-out notice, driven by the manual clock.
#include "app/ui/LoadingStatus.h"
#include "testsupport/TestPlatform.h"
#include <QTest>

using namespace zuvo;

namespace {
constexpr double kFrame = 0.25; // exact in binary, so 40 frames are exactly 10 s
const QString kTimeOut = QStringLiteral("Error: Server Time Out!");
} // namespace

class TestLoadingStatus : public QObject {
    Q_OBJECT
    std::unique_ptr<TestPlatform> tp;
    std::unique_ptr<QWidget> screen;
    // Not deleted here: it belongs to the view built inside the screen, so it must not be used
    // once that view is gone.
    LoadingStatus* wait = nullptr;

    QWidget* view() const { return wait->view(); }
    // Moves the clock on in steps of kFrame, so the indicator sees a run of frames and not one
    // large jump.
    void advance(double seconds) { tp->clock.advance(seconds, kFrame); }

  private slots:
    void init() {
        tp = std::make_unique<TestPlatform>();
        screen = std::make_unique<QWidget>();
        screen->resize(750, 1334);
        screen->show();
        wait = makeWaitView(screen.get());
    }
    // The screen goes first, because a view that is still counting has to leave the clock, and the
    // clock lives in the platform.
    void cleanup() {
        screen.reset();
        tp.reset();
    }

    void builtHiddenAndIdle() {
        QVERIFY(view()->isHidden());
        QCOMPARE(view()->objectName(), QString("LoadingImage"));
        QVERIFY(wait->PopOut && wait->PopOut->isHidden());
        QVERIFY(wait->percentTxt);
        QCOMPARE(wait->CheckStatus, false);
        QCOMPARE(wait->loadingTime, 10.0);
        QCOMPARE(wait->ActiveWarning, true);
        QCOMPARE(LoadingStatus::of(view()), wait);
        // Nothing asks for frames while nothing is watched.
        QCOMPARE(tp->clock.subscriberCount(), 0);
    }

    // The limit must be passed, not just reached: after 40 frames the timer is exactly 10 and
    // nothing happens, and the 41st, at 10.25, brings the notice. It then stops watching and
    // leaves the clock, so 30 more seconds add no second line.
    void noticeOnceAfterTimeOut() {
        view()->show();
        QCOMPARE(wait->CheckStatus, true);
        QCOMPARE(tp->clock.subscriberCount(), 1);
        advance(10);
        QCOMPARE(wait->timer, 10.0);
        QVERIFY(wait->PopOut->isHidden()); // exactly 10 s is not past the time-out
        QCOMPARE(tp->log.count(kTimeOut), 0);
        advance(kFrame);
        QVERIFY(!wait->PopOut->isHidden());
        QCOMPARE(tp->log.count(kTimeOut), 1);
        QCOMPARE(wait->CheckStatus, false);
        QCOMPARE(tp->clock.subscriberCount(), 0);
        advance(30);
        QCOMPARE(tp->log.count(kTimeOut), 1);
    }

    // Never two states at once: past the time-out the notice stands alone, and the next
    // showing says "Loading…" again.
    void noticeReplacesTheLoadingText() {
        auto* loading = view()->findChild<QLabel*>(QStringLiteral("LoadingText"));
        QVERIFY(loading);
        view()->show();
        QVERIFY(loading->isVisible());
        advance(10 + kFrame);
        QVERIFY(wait->PopOut->isVisible());
        QVERIFY(!loading->isVisible());
        view()->hide();
        view()->show();
        QVERIFY(loading->isVisible());
        QVERIFY(!wait->percentTxt->isVisible()); // no figure until one is set
        wait->setPercent(5);
        QVERIFY(wait->percentTxt->isVisible());
    }

    void hideAndShowWaitsAFreshTimeOut() {
        view()->show();
        advance(8);
        view()->hide();
        // Hiding sets the count back to zero. If the first 8 seconds were kept, the second 8 would
        // make 16 and bring up the notice too early.
        QCOMPARE(wait->timer, 0.0);
        QCOMPARE(tp->clock.subscriberCount(), 0);
        advance(5); // hidden time does not count
        view()->show();
        advance(8);
        QVERIFY(wait->PopOut->isHidden());
        advance(2);
        QVERIFY(wait->PopOut->isHidden());
        advance(kFrame);
        QVERIFY(!wait->PopOut->isHidden());
        QCOMPARE(tp->log.count(kTimeOut), 1);
    }

    void showingTwiceDoesNotRestart() {
        view()->show();
        advance(6);
        view()->show();
        // Makes 10.25 seconds since the first show(). Had the second one restarted the count, only
        // 4.25 would have passed and no notice would appear.
        advance(4 + kFrame);
        QVERIFY(!wait->PopOut->isHidden());
    }

    void clearedWarningHidesTheNotice() {
        view()->show();
        advance(10 + kFrame);
        QVERIFY(!wait->PopOut->isHidden()); // left up from the first showing
        view()->hide();
        view()->show();
        // Holds for this showing only: hiding the view sets the flag back to true and clears the
        // percentage, so the third showing brings the notice up again.
        wait->ActiveWarning = false; // a long upload
        wait->setPercent(42);
        QCOMPARE(wait->percentTxt->text(), QString("42%"));
        advance(10 + kFrame);
        QVERIFY(wait->PopOut->isHidden());
        QCOMPARE(tp->log.count(kTimeOut), 2); // logged all the same
        view()->hide();
        QCOMPARE(wait->ActiveWarning, true);
        QVERIFY(wait->percentTxt->text().isEmpty());
        view()->show();
        advance(10 + kFrame);
        QVERIFY(!wait->PopOut->isHidden());
    }

    void hiddenWhileItsScreenIsHidden() {
        // Showing the view counts even when its screen is not on display yet.
        screen->hide();
        view()->show();
        QCOMPARE(wait->CheckStatus, true);
        advance(10 + kFrame);
        // isHidden() reports the notice's own state. isVisible() would be false here whatever the
        // indicator did, because the screen around it is hidden.
        QVERIFY(!wait->PopOut->isHidden());
    }

    void destroyedViewStopsTicking() {
        view()->show();
        QCOMPARE(tp->clock.subscriberCount(), 1);
        // Destroying the view in mid-count must remove its clock subscription. After this line the
        // test uses only the clock and the log, as wait no longer has a view.
        delete view();
        QCOMPARE(tp->clock.subscriberCount(), 0);
        advance(20);
        QCOMPARE(tp->log.count(kTimeOut), 0);
    }
};

QTEST_MAIN(TestLoadingStatus)
#include "tst_loadingstatus.moc"
