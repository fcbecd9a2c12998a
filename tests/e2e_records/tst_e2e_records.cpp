// Learning records, stars, scores and profile photos against the stand-in server over TLS,
// through the app's real HTTPS adapter; the screens run on the fake platform otherwise.
#include "LiveStack.h"
#include "StandInServer.h"
#include "app/AppConfig.h"
#include "app/JsonNode.h"
#include "app/RequestLayer.h"
#include "platform/qt/QtHttp.h"
#include "profile/ProfileScreens.h"
#include "records/LearnRecStudentSystem.h"
#include "records/RecordScreens.h"
#include "shell/GoSenceTool.h"
#include "testsupport/TestPlatform.h"
#include <QBuffer>
#include <QLabel>
#include <QPushButton>
#include <QtTest>
#include <optional>

using namespace zuvo;

// Exercises records, stars, scores, the listening test portal and photos, partly with direct calls
// through get and partly by loading the real screens. Each test builds its own Live, which pairs a
// new fake platform and session with the real adapter, then checks the reply or the widgets. Only
// the client side starts anew: the server runs for the whole class, so what one test writes is
// still there for the next. The tests that write records therefore use different units, and the
// photo test uses another student.
class E2eRecords : public QObject {
    Q_OBJECT
    StandInServer server;

    // A test platform whose HTTP is the real adapter, pointed at the server.
    struct Live {
        TestPlatform tp;
        QtHttp http;
        // Fills in the session by hand as student s1001. Tests that need another account or flag
        // change tp.session afterwards, but before they load a screen.
        explicit Live(const StandInServer& s) {
            QVERIFY(connectToServer(http, s));
            ControllerSystem* c = tp.session;
            c->Status = QStringLiteral("Student");
            c->Status_ID = 9;
            c->Account = QStringLiteral("s1001");
            c->Password = QStringLiteral("pass1001");
            c->NowSubject = QStringLiteral("KE1");
            c->NowClassCode = QStringLiteral("C101");
            c->Language = 0;
            Rights& r = c->UserRights;
            r.onLineSound = r.animSpeech = r.book = r.OLT = r.HOT = r.gameType1 = 1;
        }
    };

    // Turns the adapter's callback into a blocking call: qWaitFor keeps the event loop running
    // until the callback has stored a reply or 15 seconds are over. A time-out comes back as a
    // failed reply, so callers check one result type in both cases.
    Reply get(QtHttp& http, const QString& url, RequestKind kind = RequestKind::Get) {
        std::optional<Reply> out;
        QObject ctx;
        Request req;
        req.kind = kind;
        req.url = url;
        http.send(req, &ctx, [&](const Reply& r) { out = r; });
        if (!QTest::qWaitFor([&] { return out.has_value(); }, 15000)) {
            Reply none;
            none.failed = true;
            none.error = QStringLiteral("no reply");
            return none;
        }
        return *out;
    }
    QString api(const QString& path) const { return server.officialBase() + path; }
    // A label that is not found reads as (missing) instead of causing a null access, so a retrying
    // check can poll a row the screen has not built yet.
    static QString labelText(TestPlatform& tp, const QString& path) {
        auto* l = qobject_cast<QLabel*>(tp.find(path));
        return l ? l->text() : QStringLiteral("(missing)");
    }

  private slots:
    void initTestCase() { QVERIFY2(server.start(), qPrintable(server.errorString())); }

    void recordsEarnStarsOnce() {
        Live live(server);
        // In unit 513 the first clip of Homework Book B has not been heard yet.
        const QString before = get(live.http, api("/api/appRecord/getRecord/s1001/513/0")).text();
        QCOMPARE(JsonNode::parse(before)[1]["title"].text(), QStringLiteral("Homework Book B"));
        QCOMPARE(JsonNode::parse(before)[1]["songs"][0]["star"].text(), QStringLiteral("0"));
        // Read before the writes, so the later check is on the gain and does not depend on the
        // fixture's total.
        const qint64 earned =
            JsonNode::parse(
                get(live.http, api("/api/appStudents/getStars/s1001")).text())[0]["earnStars"]
                .toInt();
        // The same clip is reported twice. The first call must move its star from 0 to 1; the
        // second must succeed too but add nothing, so earnStars ends at earned + 1, not earned +
        // 2.
        for (int i = 0; i < 2; ++i) {
            const Reply set = get(live.http, api("/api/appRecord/setRecord/s1001/513/0/88111/0/0"));
            QVERIFY2(!set.failed, qPrintable(set.error));
        }
        const JsonNode books =
            JsonNode::parse(get(live.http, api("/api/appRecord/getRecord/s1001/513/0")).text());
        QVERIFY(books[1]["songs"][0]["star"] == 1);
        QVERIFY(books[1]["songs"][1]["star"] == 0);
        QVERIFY(books[0]["songs"][0]["star"] == 1); // heard before the server started
        const JsonNode stars =
            JsonNode::parse(get(live.http, api("/api/appStudents/getStars/s1001")).text())[0];
        QCOMPARE(stars["earnStars"].toInt(), earned + 1); // heard twice, one star
        // nowStars is the sum of the two numbers, not their difference, so the balance falls below
        // earnStars only when usedStars is negative.
        QCOMPARE(stars["nowStars"].toInt(),
                 stars["earnStars"].toInt() + stars["usedStars"].toInt());
        // Games keep the best of each game.
        get(live.http, api("/api/appRecord/setRecord/s1001/513/5/0/3/0"));
        get(live.http, api("/api/appRecord/setRecord/s1001/513/5/0/2/4"));
        // Taken position by position, the numbers sent were 0, 3, 0 and then 0, 2, 4, against a
        // start of 5, 4, 2. The highest in each place are 5, 4 and 4, so only data3 changes and no
        // lower result replaces a better one.
        const JsonNode game =
            JsonNode::parse(get(live.http, api("/api/appRecord/getRecord/s1001/513/5")).text());
        QCOMPARE(game.dump(),
                 QStringLiteral(R"({"data1":5,"data2":4,"data3":4})")); // 513 began at 5, 4, 2
        // Refusals.
        QCOMPARE(get(live.http, api("/api/appRecord/setRecord/s1001/513/6/1/0/0")).status, 400);
        QCOMPARE(get(live.http, api("/api/appRecord/getRecord/nobody/513/0")).status, 404);
        QCOMPARE(get(live.http, api("/api/appRecord/getRecord/t2001/513/0")).status, 404);
        // Having no stars to report gives an empty array, unlike the unknown account above, which
        // gives 404.
        QCOMPARE(get(live.http, api("/api/appStudents/getStars/s1002")).text(),
                 QStringLiteral("[]"));
    }

    // The reply changes shape with the number of results: with several, a field holds an array;
    // with one, a field is plain text; with none, the entry holds an Error result. All three must
    // arrive as successful HTTP replies, so code that reads them has to look at the content.
    void scoreShapes_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("expect"); // a part of the reply
        QTest::newRow("assessments, several") << "/api/appRecord/getOnlineRecord/s1001/KE1"
                                              << R"("TestDate":["20240305","20240620"])";
        QTest::newRow("assessment, single") << "/api/appRecord/getOnlineRecord/s1001/PH2"
                                            << R"("PaperName":"Phonics Check 發音檢測")";
        QTest::newRow("assessments, none") << "/api/appRecord/getOnlineRecord/s1002/KE3"
                                           << R"({"GetScoreData_App4Quorvel":{"Result":"Error"}})";
    }
    void scoreShapes() {
        QFETCH(QString, path);
        QFETCH(QString, expect);
        Live live(server);
        const Reply r = get(live.http, api(path));
        QVERIFY2(!r.failed, qPrintable(r.error));
        QVERIFY2(r.text().contains(expect), qPrintable(r.text()));
    }

    // The portal reports trouble inside the reply and not through the HTTP status: the wrong
    // password and the failure page must both come back as requests that did not fail, and only
    // their text sets them apart from real results.
    void listeningTestPortal_data() {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QString>("expect");
        QTest::newRow("several") << "UserID=s1001&UserPWD=pass1001"
                                 << "<TotalNumber>3</TotalNumber><TestItem1>";
        QTest::newRow("none") << "UserID=s1002&UserPWD=pass1002"
                              << "<TotalNumber>0</TotalNumber></TestResult>";
        QTest::newRow("wrong password") << "UserID=s1001&UserPWD=nope"
                                        << "<ErrorMessage>帳號或密碼錯誤</ErrorMessage>";
        QTest::newRow("failure page") << "UserID=s9001&UserPWD=pass9001"
                                      << "</audio>";
    }
    void listeningTestPortal() {
        QFETCH(QString, query);
        QFETCH(QString, expect);
        Live live(server);
        // The portal has its own base address, and the account travels in the query, so the s1001
        // session that Live sets up does not decide whose results come back.
        const Reply r = get(live.http, server.oltBase() + "/test/Portal.aspx?Command=2&" + query +
                                           "&Identity=S&ClassCode=C101");
        QVERIFY2(!r.failed, qPrintable(r.error));
        QVERIFY2(r.text().contains(expect), qPrintable(r.text()));
    }

    // A sound heard to its end (the record the player sends) shows its star on the screen.
    void heardSoundShowsItsStar() {
        Live live(server);
        // The record goes in before the screen loads, so the star shown has to come from the
        // server. Clip 4 is not reported here and must stay without one, which shows that the mark
        // belongs to a single clip.
        const Reply set = get(live.http, api("/api/appRecord/setRecord/s1001/512/0/88003/0/0"));
        QVERIFY2(!set.failed, qPrintable(set.error));
        registerRecordScreens(*live.tp.screens);
        live.tp.screens->load(QString::fromLatin1(ScreenName::LearningRecord));
        // The row exists only once the replies have been turned into widgets, so this wait must
        // come before the property is read below.
        QTRY_VERIFY_WITH_TIMEOUT(live.tp.find("Book Textbook/Clip 3/ClipStar"), 15000);
        QCOMPARE(live.tp.find("Book Textbook/Clip 3/ClipStar")->property("sprite").toString(),
                 QStringLiteral("StarShowImage"));
        QCOMPARE(live.tp.find("Book Textbook/Clip 4/ClipStar")->property("sprite").toString(),
                 QStringLiteral("NoStarShow"));
        QTRY_VERIFY_WITH_TIMEOUT(
            labelText(live.tp, "StarInfoText").startsWith(QStringLiteral("Earned 0")), 15000);
        QTRY_VERIFY_WITH_TIMEOUT(!live.tp.find("Loading")->isVisible(), 15000);
    }

    void starHistoryScreen() {
        Live live(server);
        live.tp.session->RecordOpenReward_Bool = true;
        registerRecordScreens(*live.tp.screens);
        live.tp.screens->load(QString::fromLatin1(ScreenName::LearningRecord));
        QTRY_COMPARE_WITH_TIMEOUT(labelText(live.tp, "Reward 1/RewardDate"),
                                  QStringLiteral("2024-05-02"), 15000);
        QCOMPARE(labelText(live.tp, "Reward 1/RewardValue"), QStringLiteral("5"));
        // The amount gets its own wait, as the reward rows can be on screen before it has changed
        // from 0.
        QTRY_VERIFY_WITH_TIMEOUT(labelText(live.tp, "StarAmountText") != QStringLiteral("0"),
                                 15000);
    }

    void photoUploadIsWhatThePhotoQueryGives() {
        Live live(server);
        live.tp.session->Account = QStringLiteral("s1002");
        QImage img(300, 200, QImage::Format_RGB32);
        img.fill(QColor(0xF56511));
        const QString path = live.tp.dir.path() + "/me.png";
        QVERIFY(img.save(path, "PNG"));
        // The fake gallery takes its answer from this list, so the path has to be queued before
        // the photo button is clicked.
        live.tp.gallery.nextPaths << path;
        registerProfileScreens(*live.tp.screens);
        live.tp.screens->load(QString::fromLatin1(ScreenName::PersonalInfo));
        QTest::mouseClick(qobject_cast<QPushButton*>(live.tp.find("StudentView/PhotoBtn")),
                          Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(live.tp.log.contains(QStringLiteral("Photo uploaded")), 15000);
        // The reply is a JSON string, quotes included, so the check expects the opening quote.
        // Further down, mid(1) drops that quote and chopped(1) the closing one, which leaves a
        // path starting with a slash that api can append to the base.
        const QString photoPath = get(live.http, api("/api/appLogin/getPhoto/s1002/9")).text();
        QVERIFY2(photoPath.startsWith(QStringLiteral("\"/photos/s1002-")), qPrintable(photoPath));
        const Reply pic = get(live.http, api(photoPath.mid(1).chopped(1)), RequestKind::Texture);
        QVERIFY2(!pic.failed, qPrintable(pic.error));
        QCOMPARE(pic.picture.size(), QSize(300, 200));
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        // Equal bytes are asked for, not just an equal size, so the picture may not be scaled or
        // encoded again on its way to the server and back.
        QCOMPARE(pic.bytes, f.readAll());
    }

    void photoUploadRefusals_data() {
        QTest::addColumn<QByteArray>("body");
        // 256 is one more than a byte can hold; the upload must be refused and not stored with the
        // number wrapped round to 0.
        QTest::newRow("not a byte") << QByteArray(
            R"({"userId":"s1002","empStatus":9,"fileType":".png","fileUpload":[137,80,78,256]})");
        QTest::newRow("bytes are not the type") << QByteArray(
            R"({"userId":"s1002","empStatus":9,"fileType":".jpg","fileUpload":[137,80,78,71]})");
        QTest::newRow("gif") << QByteArray(
            R"({"userId":"s1002","empStatus":9,"fileType":".gif","fileUpload":[71,73,70]})");
        QTest::newRow("wrong kind") << QByteArray(
            R"({"userId":"s1002","empStatus":3,"fileType":".jpg","fileUpload":[255,216,255]})");
        QTest::newRow("not JSON") << QByteArray("userId=s1002");
        QTest::newRow("fields missing") << QByteArray(R"({"userId":"s1002"})");
        // This is valid JSON but not an object, so a body that parses is not yet a body that is
        // accepted.
        QTest::newRow("an array") << QByteArray("[1,2]");
    }
    // Sends the request itself, because get has no way to carry a JSON body. Each row has a new
    // adapter and session but the same server, which must go on answering after every bad body.
    void photoUploadRefusals() {
        QFETCH(QByteArray, body);
        Live live(server);
        std::optional<Reply> out;
        QObject ctx;
        Request req;
        req.kind = RequestKind::JsonPost;
        req.url = api("/api/appLogin/setPhoto");
        req.json = body;
        live.http.send(req, &ctx, [&](const Reply& r) { out = r; });
        QTRY_VERIFY_WITH_TIMEOUT(out.has_value(), 15000);
        QCOMPARE(out->status, 400);
    }
};

// The moc output is included below because the Q_OBJECT class is defined in this .cpp and not in a
// header.
QTEST_MAIN(E2eRecords)
#include "tst_e2e_records.moc"
