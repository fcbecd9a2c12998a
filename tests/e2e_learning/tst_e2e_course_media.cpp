// A student over TLS against the stand-in server watches the unit's conversation animation to
// its end, hears its e-book through, and plays its vocabulary game; the learning-record screen
// then shows the three records.
#include "FrameWait.h"
#include "LiveStack.h"
#include "StandInServer.h"
#include "app/ui/Widgets.h"
#include "learning/GameSystem.h"
#include "learning/LearningScreens.h"
#include "learning/VideoCastManager.h"
#include "learning/VideoEbookController.h"
#include "platform/Media.h"
#include "platform/fake/TestPlatform.h"
#include "platform/qt/QtHttp.h"
#include "platform/qt/QtMedia.h"
#include "records/LearnRecStudentSystem.h"
#include "records/RecordScreens.h"
#include "shell/GoSenceTool.h"
#include <QPushButton>
#include <QVideoFrame>
#include <QVideoSink>
#include <QtTest>

using namespace zuvo;

namespace {
int recorded(const TestPlatform& tp) {
    return tp.log.count(QStringLiteral("\"result\":\"success\""));
}

// The student s1001 in unit 512 over TLS against a fresh server, with the real players.
struct MediaStack {
    StandInServer server;
    TestPlatform tp;
    QtHttp http;
    QtMediaFactory media;
    bool ok = false;
    MediaStack() {
        if (!server.start()) {
            qWarning("%s", qPrintable(server.errorString()));
            return;
        }
        if (!connectToServer(http, server)) return;
        platform().media = &media;
        signInSampleStudent(*tp.session);
        tp.session->NowUnit = QStringLiteral("512");
        registerLearningScreens(*tp.screens);
        ok = true;
    }
};
} // namespace

class E2eCourseMedia : public QObject {
    Q_OBJECT
  private slots:
    void studentWatchesReadsAndPlays();
    void repeatingAnimationPlaysPassAfterPass();
};

void E2eCourseMedia::studentWatchesReadsAndPlays() {
    MediaStack st;
    QVERIFY(st.ok);
    TestPlatform& tp = st.tp;
    ControllerSystem* s = tp.session;
    s->AnimType = 1;
    Rights& r = s->UserRights;
    r.onLineSound = r.animCoversation = r.book = r.gameType1 = r.gameType2 = r.gameType3 = 1;
    registerRecordScreens(*tp.screens);
    tp.screens->registerScreen(QStringLiteral("Learning"), [](QWidget*) {
        auto* w = new QWidget;
        w->setObjectName(QStringLiteral("Learning"));
        return w;
    });

    // The conversation animation, played to its end after a seek near it.
    tp.screens->load(QStringLiteral("VideoCast"));
    auto* cast = tp.screens->current()->findChild<VideoCastManager*>();
    QVERIFY2(waitFor(tp, [&] { return cast->isPlay && cast->_mediaPlayer->duration() > 3; }),
             qPrintable(tp.log.all() + QStringLiteral(" warn=%1 loading=%2 dur=%3 play=%4")
                                           .arg(tp.find("VideoCast/WarningPanel")->isVisible())
                                           .arg(tp.find("VideoCast/Loading")->isVisible())
                                           .arg(cast->_mediaPlayer->duration())
                                           .arg(cast->isPlay)));
    QCOMPARE(textOf(tp.find("VideoCast/TotalTimeText")), QStringLiteral("00:04"));
    QVERIFY(cast->_mediaPlayer->source().isEmpty()); // fetched by the app, not the player
    cast->OnVideoSliderDown();
    cast->progressbar->setValue(900);
    cast->OnVideoSliderUp();
    QVERIFY2(waitFor(tp, [&] { return recorded(tp) == 1; }), qPrintable(tp.log.all()));
    QVERIFY(waitFor(tp, [&] { return !cast->isPlay; }));
    QCOMPARE(textOf(tp.find("VideoCast/CurTimeText")), QStringLiteral("00:00"));
    // The picture is rewound to the start and holds still there.
    QVideoSink* sink = cast->_mediaPlayer->findChild<QVideoSink*>();
    QVERIFY2(waitFor(tp, [&] { return sink->videoFrame().startTime() < 500000; }),
             qPrintable(QString::number(sink->videoFrame().startTime())));
    QTest::qWait(300);
    QVERIFY(!cast->_mediaPlayer->isPlaying());
    QVERIFY(sink->videoFrame().startTime() < 500000);

    // The e-book, every clip heard to its end (each from just before its end).
    tp.screens->load(QStringLiteral("VideoEBook"));
    auto* book = tp.screens->current()->findChild<VideoEbookController*>();
    QVERIFY(waitFor(tp, [&] { return book->pageData.size() == 3 && book->isPlay; }));
    QCOMPARE(textOf(tp.find("VideoEBook/SubText")), QStringLiteral("Hello! I am Mia."));
    int lastPage = -1, lastClip = -1;
    QVERIFY(waitFor(tp, [&] {
        if (book->isPlay && book->audiosource->length() > 0.5 &&
            (book->NowPageIndex != lastPage || book->NowClipIndex != lastClip)) {
            lastPage = book->NowPageIndex;
            lastClip = book->NowClipIndex;
            book->audiosource->setPosition(book->audiosource->length() - 0.2);
        }
        return book->bookHeard();
    }));
    QCOMPARE(book->NowPageIndex, 2);
    QTest::mouseClick(qobject_cast<QPushButton*>(tp.find("VideoEBook/BackBtn")), Qt::LeftButton);
    QVERIFY(waitFor(tp, [&] { return recorded(tp) == 2; }));
    QVERIFY(waitFor(tp, [&] { return tp.screens->currentName() == QLatin1String("Learning"); }));

    // The vocabulary game, every answer right: four right answers, two stars.
    tp.screens->load(QStringLiteral("Game"));
    auto* game = tp.screens->current()->findChild<GameSystem*>();
    QVERIFY(waitFor(tp, [&] { return game->DownloadOK == 3; }));
    QTest::mouseClick(qobject_cast<QPushButton*>(tp.find("Game/WordBtn")), Qt::LeftButton);
    for (int q = 0; q < 4; ++q) {
        QVERIFY(waitFor(tp, [&] { return !game->answered(); }));
        QTest::mouseClick(game->Word_Options[game->NowCorrectAnswer]->button(), Qt::LeftButton);
        QTest::mouseClick(qobject_cast<QPushButton*>(game->NextQuestion_View[1]), Qt::LeftButton);
    }
    QVERIFY(game->End_View->isVisible());
    QCOMPARE(textOf(tp.find("Game/GetStarText")), QStringLiteral("2"));
    QVERIFY(waitFor(tp, [&] { return recorded(tp) == 3; }));

    // The learning record of Unit 1 shows them: the animation's star, a third e-book star,
    // two stars for the vocabulary game.
    tp.screens->load(QString::fromLatin1(ScreenName::LearningRecord));
    auto* rec = tp.screens->current()->findChild<LearnRecStudentSystem*>();
    QVERIFY(rec);
    QVERIFY(waitFor(tp, [&] { return rec->LearningDownloadOK >= 6; }));
    auto sprite = [](QLabel* l) { return l->property("sprite").toString(); };
    QCOMPARE(sprite(rec->Conversation_Star), QStringLiteral("StarImage"));
    QCOMPARE(sprite(rec->EBook_Star[2]), QStringLiteral("StarImage"));
    QCOMPARE(sprite(rec->EBook_Star[3]), QStringLiteral("NoStarImage"));
    QCOMPARE(sprite(rec->GameWord_Star[1]), QStringLiteral("StarImage"));
    QCOMPARE(sprite(rec->GameWord_Star[2]), QStringLiteral("NoStarImage"));
    QVERIFY(!tp.log.contains(QStringLiteral("pass1001")));
}

// With repeat on, the real player starts the animation again at each end, and each pass sends
// its one learning record: the picture moves again after the end, the seek bar follows it.
void E2eCourseMedia::repeatingAnimationPlaysPassAfterPass() {
    MediaStack st;
    QVERIFY(st.ok);
    TestPlatform& tp = st.tp;
    tp.session->AnimType = 0;
    tp.session->UserRights.animSpeech = 1;
    tp.screens->load(QStringLiteral("VideoCast"));
    auto* cast = tp.screens->current()->findChild<VideoCastManager*>();
    QVERIFY(waitFor(tp, [&] { return cast->isPlay && cast->_mediaPlayer->duration() > 3; }));
    QTest::mouseClick(cast->repeatImage, Qt::LeftButton);
    QVERIFY(cast->isLoop);
    QVideoSink* sink = cast->_mediaPlayer->findChild<QVideoSink*>();
    for (int pass = 1; pass <= 3; ++pass) {
        // Close to the end, then through it.
        cast->OnVideoSliderDown();
        cast->progressbar->setValue(900);
        cast->OnVideoSliderUp();
        QVERIFY2(waitFor(tp, [&] { return recorded(tp) == pass; }), qPrintable(tp.log.all()));
        // Playing again from the start: the pause button, the time and the picture move on.
        QVERIFY2(waitFor(tp,
                         [&] {
                             return cast->_mediaPlayer->isPlaying() &&
                                    cast->_mediaPlayer->time() > 0.5 &&
                                    cast->_mediaPlayer->time() < 2.5 &&
                                    cast->progressbar->value() > 0 &&
                                    sink->videoFrame().startTime() > 400000;
                         }),
                 qPrintable(QStringLiteral("pass %1: playing %2 at %3 s, bar %4, frame at %5 us")
                                .arg(pass)
                                .arg(cast->_mediaPlayer->isPlaying())
                                .arg(cast->_mediaPlayer->time())
                                .arg(cast->progressbar->value())
                                .arg(sink->videoFrame().startTime())));
        QVERIFY(cast->isPlay);
        QVERIFY(!tp.find("VideoCast/pauseBtn")->isHidden());
        QCOMPARE(recorded(tp), pass); // one record per pass, no more
    }
}

QTEST_MAIN(E2eCourseMedia)
#include "tst_e2e_course_media.moc"
