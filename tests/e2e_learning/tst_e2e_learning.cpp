// A student over TLS against the stand-in server: the course's units, a unit's test link, the
// unit's sound books with their covers, a real MP3 played to its end (which sends the learning
// record), back to the same unit, and the earned star on the learning-record screen.
#include "FrameWait.h"
#include "LiveStack.h"
#include "StandInServer.h"
#include "app/RequestLayer.h"
#include "app/ui/Widgets.h"
#include "learning/AudioCastManager.h"
#include "learning/LearningScreens.h"
#include "learning/LearningSystem.h"
#include "learning/LearningUnitPreb.h"
#include "platform/qt/QtHttp.h"
#include "platform/qt/QtMedia.h"
#include "records/RecordScreens.h"
#include "shell/GoSenceTool.h"
#include "testsupport/TestPlatform.h"
#include <QFile>
#include <QPushButton>
#include <QtTest>

using namespace zuvo;

// Drives the learning screens as a student would, then checks the served data without them. The
// two tests share no state: each starts its own server, platform and adapter. The first finds
// widgets by path, clicks, and waits with waitFor() for a sign that the step is done before it
// reads anything; its steps build on each other, so their order matters. The second walks from the
// fixture's units to their books and clips with direct requests, so a bad file is reported by its
// own path.
class E2eLearning : public QObject {
    Q_OBJECT
  private slots:
    void studentStudiesAUnit();
    void serverLearningData();
};

void E2eLearning::studentStudiesAUnit() {
    StandInServer server;
    QVERIFY2(server.start(), qPrintable(server.errorString()));
    TestPlatform tp;
    QtHttp http;
    QVERIFY(connectToServer(http, server));
    QtMediaFactory media;
    // Set before any screen is loaded, so the sound screen works with a real player that has a
    // length and an end.
    platform().media = &media;

    ControllerSystem* s = tp.session;
    signInSampleStudent(*s);
    Rights& r = s->UserRights;
    // The rights are granted before the Learning screen is loaded, so it finds them in place.
    r.onLineSound = r.animSpeech = r.book = r.gameType1 = r.OLT = r.HOT = 1;
    registerLearningScreens(*tp.screens);

    // The course: four regular units, the review units left out.
    tp.screens->load(QStringLiteral("Learning"));
    // Gives null when nothing is at the path or it is not a QPushButton, so the path must name a
    // button that already exists.
    auto button = [&](const QString& path) { return qobject_cast<QPushButton*>(tp.find(path)); };
    // The units come over the network; the buttons are worth checking only once the loading cover
    // is gone.
    QVERIFY(waitFor(tp, [&] { return tp.find("Learning/Loading")->isHidden(); }));
    // The condition k > 4 is the expected hidden state: false for button 4, which must show, and
    // true for button 5.
    for (int k = 1; k <= 15; ++k)
        QCOMPARE(button(QStringLiteral("Learning/UnitBtn%1").arg(k))->isHidden(), k > 4);
    // Unit ids cannot be worked out from button numbers: button 1 is unit 512, yet button 3 is
    // 515, not 514.
    QCOMPARE(LearningUnitPreb::of(button("Learning/UnitBtn3"))->UnitIndex, QStringLiteral("515"));

    // Unit 1 and its listening-test link, opened with account and password filled in.
    QTest::mouseClick(button("Learning/UnitBtn1"), Qt::LeftButton);
    QVERIFY(waitFor(tp, [&] { return tp.find("Learning/Loading")->isHidden(); }));
    QTest::mouseClick(button("Learning/OLTBtn"), Qt::LeftButton);
    // Read without a wait, because the link is opened while the click is being handled.
    QCOMPARE(tp.device.openedUrls.size(), 1);
    const QString link = tp.device.openedUrls[0];
    QCOMPARE(link,
             server.officialBase() + "/onlinetest/listening.html?unit=512&sid=s1001&spw=pass1001");
    std::optional<Reply> page;
    // Fetching the recorded link shows that it leads to a real page, beyond having the right form.
    httpGet(link, tp.carrier, [&](const Reply& reply) { page = reply; });
    QVERIFY(waitFor(tp, [&] { return page.has_value(); }));
    QVERIFY2(!page->failed, qPrintable(page->error));
    QVERIFY(page->text().contains(QStringLiteral("Online Listening Test")));
    // The password travels in the query, and the page must not echo it.
    QVERIFY(!page->text().contains(QStringLiteral("pass1001")));

    // The unit's sound books, covers included.
    QTest::mouseClick(button("Learning/AudioCastBtn"), Qt::LeftButton);
    // The name is awaited first because the loading cover looked up next belongs to the new
    // screen.
    QVERIFY(waitFor(tp, [&] { return tp.screens->currentName() == QLatin1String("AudioCast"); }));
    QVERIFY(waitFor(tp, [&] { return tp.find("AudioCast/Loading")->isHidden(); }));
    // Belongs to the AudioCast screen, so it must not be used once that screen has been left.
    auto* m = tp.screens->current()->findChild<AudioCastManager*>();
    QCOMPARE(m->coverListClass.Cover_Datas.size(), 3);
    QCOMPARE(m->coverListClass.Cover_Datas[2].title, QStringLiteral("Homework Book A"));
    for (int i = 0; i < 3; ++i)
        QVERIFY(
            !button(QStringLiteral("AudioCast/BookContent/%1/CoverImage").arg(i))->icon().isNull());
    // Four clips make index 3, clicked below, the last one; the record screen calls it Clip 4.
    QCOMPARE(m->audioData[0].count(), 4);

    // A real MP3, played to its end after a seek near it.
    QTest::mouseClick(button("AudioCast/BookContent/0/CoverImage"), Qt::LeftButton);
    QTest::mouseClick(qobject_cast<QPushButton*>(m->clipRows()[3]), Qt::LeftButton);
    // The length must be known before the seek, which turns a bar position into a time.
    QVERIFY(
        waitFor(tp, [&] { return m->audiosource->isPlaying() && m->audiosource->length() > 4; }));
    QCOMPARE(textOf(tp.find("AudioCast/ClipTitleText")), QStringLiteral("Good Morning, Teacher!"));
    QCOMPARE(textOf(tp.find("AudioCast/TotalTimeText")), QStringLiteral("00:05"));
    // A drag is press, move, release, in that order. The value 900 lands near the end, so little
    // of the clip is left to wait for.
    m->OnVideoSliderDown();
    m->progressbar->setValue(900);
    m->OnVideoSliderUp();
    // This log line marks the record as delivered. The player has stopped and rewound by then, so
    // the checks after it need no wait.
    QVERIFY(waitFor(tp, [&] { return tp.log.contains(QStringLiteral("Stars Uploaded!")); }));
    QVERIFY(!m->audiosource->isPlaying());
    QCOMPARE(textOf(tp.find("AudioCast/CurTimeText")), QStringLiteral("00:00"));
    QVERIFY(!button("AudioCast/playBtn")->isHidden());

    // Back to the shelf, back to the hub, which reopens Unit 1.
    QTest::mouseClick(button("AudioCast/BackBtn"), Qt::LeftButton);
    QTest::mouseClick(button("AudioCast/BackBtn"), Qt::LeftButton);
    QVERIFY(waitFor(tp, [&] { return tp.screens->currentName() == QLatin1String("Learning"); }));
    // The screen's name changes before the unit is open again; the lowered flag tells that the hub
    // has dealt with the remembered unit.
    QVERIFY(waitFor(tp, [&] { return !s->skipUnitSelect; }));
    QVERIFY(!tp.find("Learning/SelectLearningContent")->isHidden());
    QCOMPARE(textOf(tp.find("Learning/UnitNameText")), QStringLiteral("Unit 1"));
    // Placed after the sign-in data, the test link and the upload have all been used, so the log
    // of those steps is covered.
    QVERIFY(!tp.log.contains(QStringLiteral("pass1001")));

    // The learning-record tab now shows the star the heard sound earned, and only that one.
    registerRecordScreens(*tp.screens);
    tp.screens->load(QString::fromLatin1(ScreenName::LearningRecord));
    // The rows are built when the records arrive, so the wait is for the widget to exist at all.
    QVERIFY(waitFor(tp, [&] { return tp.find("Book Textbook/Clip 4/ClipStar") != nullptr; }));
    QCOMPARE(tp.find("Book Textbook/Clip 4/ClipStar")->property("sprite").toString(),
             QStringLiteral("StarShowImage"));
    // Clip 1 was not played; a star here would mean the record was credited to the wrong clip.
    QCOMPARE(tp.find("Book Textbook/Clip 1/ClipStar")->property("sprite").toString(),
             QStringLiteral("NoStarShow"));
}

// Every book and sound of the fixture is served and decodes; odd requests are refused.
void E2eLearning::serverLearningData() {
    StandInServer server;
    QVERIFY2(server.start(), qPrintable(server.errorString()));
    TestPlatform tp;
    QtHttp http;
    QVERIFY(connectToServer(http, server));
    // Blocks until the reply is in or 15 s have passed. The path must begin with a slash, as it is
    // appended to the base as it stands.
    auto fetch = [&](RequestKind kind, const QString& path) {
        std::optional<Reply> out;
        Request req;
        req.kind = kind;
        req.url = server.officialBase() + path;
        http.send(req, tp.carrier, [&](const Reply& r) { out = r; });
        (void)QTest::qWaitFor([&] { return out.has_value(); }, 15000);
        // A timeout becomes a failed reply with status -1, no picture and no sound, so it cannot
        // pass for an answer in the checks below.
        return out.value_or(Reply{true, QStringLiteral("no reply"), -1});
    };

    // The expectations come from the fixture itself, so units and books added there are covered
    // without a change here.
    QFile file(server.fixturesDir() + QStringLiteral("/learning.json"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const JsonNode fixture = JsonNode::parse(file.readAll());
    const JsonNode books = fixture["soundBooks"];
    int sounds = 0;
    // soundBooks is keyed by unit id: keyAt(u) gives the id for the request, and books[u] the
    // entry at the same position.
    for (int u = 0; u < books.count(); ++u) {
        const Reply list =
            fetch(RequestKind::Get, "/api/appOnlineSound/getSound/" + books.keyAt(u));
        QVERIFY2(!list.failed, qPrintable(list.error));
        const CloverListClass shelf = readCoverList(list);
        // Without this count, a book lost on the way would simply be skipped by the loop below.
        QCOMPARE(shelf.Cover_Datas.size(), books[u].count());
        for (const CoverInfo& book : shelf.Cover_Datas) {
            const Reply cover = fetch(RequestKind::Texture, book.cover);
            // A null picture covers both a failed download and data that does not decode.
            QVERIFY2(!cover.picture.isNull(), qPrintable(book.cover + " " + cover.error));
            const Reply tracks = fetch(RequestKind::Get, "/api/appOnlineSound/getSoundUnit/" +
                                                             QString::number(book.Id));
            const AudioListClass clips = readAudioList(tracks);
            // An empty list would let the inner loop pass with nothing checked.
            QVERIFY(!clips.Audio_Datas.isEmpty());
            for (const AudioInfo& a : clips.Audio_Datas) {
                const Reply mp3 = fetch(RequestKind::Audio, a.filepath);
                QVERIFY2(mp3.sound, qPrintable(a.filepath + " " + mp3.error));
                ++sounds;
            }
        }
    }
    // Guards against a fixture with hardly any books, for which the loops would pass almost
    // unused.
    QVERIFY(sounds >= 20);

    struct Odd {
        const char* path;
        int status; // 200: answered with an empty list
    };
    // Sound lists answer an id without data with 200 and an empty list, while an unknown course
    // code, unit or link kind gives 404. An id that is not a number gives 400, such as 5l2, which
    // has a letter l in the middle.
    const Odd odd[] = {
        {"/api/appOnlineSound/getSound/516", 200},   // a unit without books
        {"/api/appOnlineSound/getSoundUnit/1", 200}, // a book that does not exist
        {"/api/appOnlineSound/getSound/x1", 400},    {"/api/appCourse/getCourseByCode/NOPE", 404},
        {"/api/appCourse/webPath/99999/OLT", 404},   {"/api/appCourse/webPath/512/XYZ", 404},
        {"/api/appCourse/webPath/5l2/HOT", 400},     {"/onlinetest/other.html", 404},
    };
    for (const Odd& o : odd) {
        const Reply r = fetch(RequestKind::Get, QString::fromLatin1(o.path));
        QCOMPARE(r.status, o.status);
        // The raw text is compared, so an empty body cannot pass for an empty list.
        if (o.status == 200) QCOMPARE(r.text(), QStringLiteral("[]"));
    }
    const Reply course = fetch(RequestKind::Get, "/api/appCourse/getCourseByCode/PH2");
    QVERIFY(JsonNode::parse(course.text())[0]["datas"][0]["type"] == "0");
    // The server hands out the link with its [SID] marker still in it; filling in the student is
    // left to the app, as the OLT link in studentStudiesAUnit() shows.
    const Reply hot = fetch(RequestKind::Get, "/api/appCourse/webPath/612/HOT");
    QVERIFY(JsonNode::parse(hot.text())[0]["urlPath"].text().contains(
        QStringLiteral("unit=612&student=[SID]")));
}

// The screens are widgets and need the full application object that QTEST_MAIN creates.
QTEST_MAIN(E2eLearning)
#include "tst_e2e_learning.moc"
