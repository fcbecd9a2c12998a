// The animation player: the path request per kind, the warning for a unit without a video,
// the video fetched as a stream (never an address for the player), time labels, the seek bar,
// the self-hiding panel, the record per pass, and nothing reaching a screen that was left.
#include "app/ui/Widgets.h"
#include "learning/LearningScreens.h"
#include "learning/VideoCastManager.h"
#include "platform/fake/TestPlatform.h"
#include "testsupport/Finger.h"
#include <QPushButton>
#include <QStyleOptionSlider>
#include <QtTest>

using namespace zuvo;

namespace {

QWidget* namedScreen(const char* name) {
    auto* w = new QWidget;
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

struct Cast {
    TestPlatform tp;
    explicit Cast(int animType = 1, int statusId = 9) {
        ControllerSystem* s = tp.session;
        s->Account = QStringLiteral("S1001");
        s->NowUnit = QStringLiteral("512");
        s->Status_ID = statusId;
        s->AnimType = animType;
        registerLearningScreens(*tp.screens);
        tp.screens->registerScreen(QStringLiteral("Learning"),
                                   [](QWidget*) { return namedScreen("Learning"); });
    }
    void open(const QByteArray& reply = R"({"filepath":"/uploads/anim/512 a.mp4"})") {
        tp.http.route("/api/appAnim/", FakeReply::json(reply));
        tp.screens->load(QStringLiteral("VideoCast"));
        tp.settle();
    }
    VideoCastManager* m() const { return tp.screens->current()->findChild<VideoCastManager*>(); }
    FakeVideoPlayer* player() const { return tp.media.lastVideo(); }
    QWidget* w(const char* name) const { return tp.find(QStringLiteral("VideoCast/") + name); }
    QString text(const char* name) const { return textOf(w(name)); }
    int records() const { return int(tp.http.find("/api/appRecord/setRecord/").size()); }
    // The video arrives and the player reports it ready (60 s long unless set).
    void ready(double seconds = 60) {
        tp.http.replyTo("/uploads/", FakeReply::make(200, "video bytes"));
        player()->dur = seconds;
        player()->emitReady();
    }
};

} // namespace

class TestVideoCast : public QObject {
    Q_OBJECT
  private slots:
    void timeLabels_data() {
        QTest::addColumn<double>("ms");
        QTest::addColumn<QString>("text");
        QTest::newRow("95.5 s") << 95500.0 << "01:35";
        QTest::newRow("an hour") << 3600000.0 << "60:00";
        QTest::newRow("just under a minute") << 59999.0 << "00:59";
        QTest::newRow("nothing yet") << 0.0 << "00:00";
    }
    void timeLabels() {
        QFETCH(double, ms);
        QFETCH(QString, text);
        QCOMPARE(videoTimeText(ms), text);
    }

    void pathAndRecordPerKind_data() {
        QTest::addColumn<int>("animType");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("record");
        QTest::newRow("phonics") << 0 << "/api/appAnim/getSpeech/512"
                                 << "/512/1/1/0/0";
        QTest::newRow("conversation") << 1 << "/api/appAnim/getConversation/512"
                                      << "/512/2/1/0/0";
        QTest::newRow("rhythm") << 2 << "/api/appAnim/getDancing/512"
                                << "/512/4/1/0/0";
    }
    void pathAndRecordPerKind() {
        QFETCH(int, animType);
        QFETCH(QString, path);
        QFETCH(QString, record);
        Cast c(animType);
        c.open();
        QCOMPARE(c.tp.http.sent()[0].url, QStringLiteral("https://api.test") + path);
        QCOMPARE(c.tp.device.current, Orientation::Landscape);
        QVERIFY(c.tp.session->skipUnitSelect);
        c.ready();
        c.player()->emitFinished();
        QCOMPARE(c.records(), 1);
        QVERIFY(c.tp.http.sent()[c.tp.http.last("/setRecord/")].url.endsWith("/setRecord/S1001" +
                                                                             record));
    }

    // The title names the kind in the session language; an unknown language falls back to
    // Traditional Chinese, still for the kind shown.
    void titlePerKind_data() {
        QTest::addColumn<int>("animType");
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("title");
        QTest::newRow("phonics, English") << 0 << 0 << "Phonics Animation";
        QTest::newRow("conversation, Traditional") << 1 << 1 << "對話動畫";
        QTest::newRow("rhythm, Simplified") << 2 << 2 << "律动动画";
        QTest::newRow("conversation, unknown language") << 1 << 3 << "對話動畫";
        QTest::newRow("rhythm, unknown language") << 2 << 3 << "律動動畫";
    }
    void titlePerKind() {
        QFETCH(int, animType);
        QFETCH(int, language);
        QFETCH(QString, title);
        Cast c(animType);
        c.tp.session->Language = language;
        c.open();
        QCOMPARE(c.text("TitleText"), title);
    }

    void unitWithoutVideoWarns_data() {
        QTest::addColumn<QByteArray>("reply");
        QTest::newRow("no filepath") << QByteArray("{}");
        QTest::newRow("empty filepath") << QByteArray(R"({"filepath":""})");
        QTest::newRow("not JSON") << QByteArray("<html>");
        QTest::newRow("a path that leaves the host")
            << QByteArray(R"({"filepath":"@evil.example/anim.mp4"})");
    }
    void unitWithoutVideoWarns() {
        QFETCH(QByteArray, reply);
        Cast c;
        c.open(reply);
        QVERIFY(c.w("WarningPanel")->isVisible());
        QCOMPARE(c.tp.http.count(), 1); // no video fetched
        QVERIFY(c.player()->stream.isNull());
    }

    // A path request that fails is logged only: no video, no warning, no wait left to time out.
    void failedPathShowsNothing_data() {
        QTest::addColumn<int>("status"); // 0: no connection
        QTest::newRow("server error") << 500;
        QTest::newRow("no connection") << 0;
    }
    void failedPathShowsNothing() {
        QFETCH(int, status);
        Cast c(0);
        c.tp.http.route("/api/appAnim/getSpeech/512",
                        status ? FakeReply::error(status) : FakeReply::noConnection());
        c.tp.screens->load(QStringLiteral("VideoCast"));
        c.tp.settle();
        c.tp.advance(11);
        QVERIFY(!c.w("Loading")->isVisible());
        QVERIFY(!c.w("PopOut")->isVisible());
        QVERIFY(!c.w("WarningPanel")->isVisible());
        QCOMPARE(c.tp.http.count(), 1);
        QVERIFY(c.player()->stream.isNull());
        QVERIFY(c.tp.log.contains(QStringLiteral("Animation path request failed")));
    }

    void playsAndRecordsEveryPass() {
        Cast c;
        c.open();
        // The video is fetched by the app and handed over as bytes.
        const int fetch = c.tp.http.last("/uploads/");
        QVERIFY(c.tp.http.sent()[fetch].streamed);
        QCOMPARE(c.tp.http.sent()[fetch].url,
                 QStringLiteral("https://api.test/uploads/anim/512%20a.mp4"));
        QVERIFY(c.player()->source().isEmpty());
        c.ready(95.5);
        QCOMPARE(c.player()->streamBytes(), QByteArray("video bytes"));
        QCOMPARE(c.text("TotalTimeText"), QStringLiteral("01:35"));
        QVERIFY(c.player()->isPlaying());
        QVERIFY(c.w("pauseBtn")->isVisible());
        QVERIFY(c.w("playBtn")->isHidden());

        // The panel hides itself after 1.5 s of playback; a tap brings it back.
        c.player()->t = 30;
        c.tp.advance(1.0);
        QVERIFY(c.w("ControllerPanel")->isVisible());
        QCOMPARE(c.text("CurTimeText"), QStringLiteral("00:30"));
        QCOMPARE(c.m()->progressbar->value(), qRound(30 / 95.5 * 1000));
        c.tp.advance(0.55);
        QVERIFY(c.w("ControllerPanel")->isHidden());
        QTest::mouseClick(qobject_cast<QPushButton*>(c.w("VideoTapArea")), Qt::LeftButton);
        QVERIFY(c.w("ControllerPanel")->isVisible());
        // A paused video keeps its panel.
        QTest::mouseClick(qobject_cast<QPushButton*>(c.w("pauseBtn")), Qt::LeftButton);
        c.tp.advance(3);
        QVERIFY(c.w("ControllerPanel")->isVisible());
        QCOMPARE(c.tp.clock.subscriberCount(), 0); // nothing ticks while paused

        // Repeat: each pass is a record and the video goes on.
        QTest::mouseClick(qobject_cast<QPushButton*>(c.w("playBtn")), Qt::LeftButton);
        QTest::mouseClick(qobject_cast<QPushButton*>(c.w("repeatBtn")), Qt::LeftButton);
        c.player()->emitFinished();
        c.player()->emitFinished();
        QCOMPARE(c.records(), 2);
        QVERIFY(c.player()->isPlaying());

        // Without repeat the end rewinds to a still picture at 00:00.
        QTest::mouseClick(qobject_cast<QPushButton*>(c.w("repeatBtn")), Qt::LeftButton);
        c.player()->calls.clear();
        c.player()->emitFinished();
        QCOMPARE(c.records(), 3);
        QCOMPARE(c.player()->calls, QStringList({"seek", "pause"}));
        QCOMPARE(c.player()->t, 0.0);
        QVERIFY(!c.player()->isPlaying());
        QCOMPARE(c.text("CurTimeText"), QStringLiteral("00:00"));
        QVERIFY(c.w("playBtn")->isVisible());
        QVERIFY(!c.m()->isEnd);
    }

    void seekBar() {
        Cast c;
        c.open();
        c.ready(200);
        VideoCastManager* m = c.m();
        m->OnVideoSliderDown();
        QVERIFY(!c.player()->isPlaying());
        m->progressbar->setValue(500);
        QCOMPARE(c.text("CurTimeText"), QStringLiteral("01:40"));
        m->OnVideoSliderUp();
        QCOMPARE(c.player()->t, 100.0);
        QVERIFY(c.player()->isPlaying());
        // Released at the very end: stopped at 00:00, not played.
        m->OnVideoSliderDown();
        m->progressbar->setValue(VideoCastManager::SeekSteps);
        m->OnVideoSliderUp();
        QVERIFY(!c.player()->isPlaying());
        QCOMPARE(c.player()->t, 0.0);
        QCOMPARE(c.text("CurTimeText"), QStringLiteral("00:00"));
        QCOMPARE(m->progressbar->value(), 0);
        QVERIFY(c.w("playBtn")->isVisible());
    }

    // A finger on the seek bar seeks as the mouse does: down on the handle pauses, the drag
    // moves the time shown, letting go halfway along plays from the middle.
    void seekBarByFinger() {
        Cast c;
        c.open();
        c.ready(200);
        QSlider* bar = c.m()->progressbar;
        QVERIFY(bar->isVisible());
        QStyleOptionSlider opt;
        opt.initFrom(bar);
        opt.orientation = bar->orientation();
        opt.minimum = bar->minimum();
        opt.maximum = bar->maximum();
        opt.sliderPosition = opt.sliderValue = bar->value();
        const QRect handle =
            bar->style()->subControlRect(QStyle::CC_Slider, &opt, QStyle::SC_SliderHandle, bar);
        const QPoint from = handle.center();
        Finger::drag(bar, from, QPoint(bar->width() / 2 - from.x(), 0), 4, false);
        QVERIFY(!c.player()->isPlaying());
        QVERIFY(c.text("CurTimeText") != QStringLiteral("00:00"));
        Finger::send(bar, QPoint(bar->width() / 2, from.y()), QEventPoint::Released);
        QVERIFY(c.player()->isPlaying());
        QVERIFY2(qAbs(c.player()->t - 100.0) < 15, qPrintable(QString::number(c.player()->t)));
    }

    // A Linux phone's back key: Escape, or a finger sweeping in from the window's left edge,
    // leaves as the back key does; where there is no back key (iOS) neither does anything.
    void linuxBackKey_data() {
        QTest::addColumn<bool>("gesture");
        QTest::addColumn<bool>("hasBackKey");
        QTest::newRow("Escape") << false << true;
        QTest::newRow("back gesture") << true << true;
        QTest::newRow("Escape without a back key") << false << false;
        QTest::newRow("gesture without a back key") << true << false;
    }
    void linuxBackKey() {
        QFETCH(bool, gesture);
        QFETCH(bool, hasBackKey);
        Cast c;
        c.tp.device.backKey = hasBackKey;
        c.open();
        c.ready(200);
        QWidget* window = c.tp.screens.get();
        if (gesture)
            Finger::drag(window, QPoint(4, 600), QPoint(300, 20), 6);
        else
            QTest::keyClick(window, Qt::Key_Escape);
        c.tp.settle();
        QCOMPARE(c.tp.screens->currentName(),
                 hasBackKey ? QStringLiteral("Learning") : QStringLiteral("VideoCast"));
        // A sweep that starts away from the edge is no back gesture.
        if (!gesture || !hasBackKey) return;
        c.open();
        c.ready(200);
        Finger::drag(window, QPoint(200, 600), QPoint(300, 20), 6);
        c.tp.settle();
        QCOMPARE(c.tp.screens->currentName(), QStringLiteral("VideoCast"));
    }

    // The picture fills the landscape screen, the panels at its top and bottom edges.
    void pictureFillsTheScreen() {
        Cast c;
        c.open();
        c.tp.screens->resize(CanvasHeight, CanvasWidth); // as the device turned it
        c.tp.settle();
        QWidget* screen = c.tp.screens->current();
        QCOMPARE(c.w("VideoDisplay")->size(), screen->size());
        QCOMPARE(c.w("VideoTapArea")->size(), screen->size());
        QCOMPARE(c.w("TopBar")->y(), 0);
        QCOMPARE(c.w("ControllerPanel")->geometry().bottom(), screen->height() - 1);
    }

    void teacherEarnsNothing() {
        Cast c(1, 2);
        c.open();
        c.ready();
        c.player()->emitFinished();
        QCOMPARE(c.records(), 0);
    }

    void leftScreenHearsNothing() {
        Cast c;
        c.open();
        const int fetch = c.tp.http.last("/uploads/");
        QPointer<FakeVideoPlayer> player = c.player();
        QTest::mouseClick(qobject_cast<QPushButton*>(c.w("BackBtn")), Qt::LeftButton);
        c.tp.settle();
        QCOMPARE(c.tp.screens->currentName(), QStringLiteral("Learning"));
        QVERIFY(player.isNull()); // released with its screen
        QVERIFY(c.tp.http.sent()[fetch].aborted());
        QVERIFY(!c.tp.http.reply(fetch, FakeReply::make(200, "late")));
        QCOMPARE(c.tp.clock.subscriberCount(), 0);
    }
};

QTEST_MAIN(TestVideoCast)
#include "tst_video_cast.moc"
