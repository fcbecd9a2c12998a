// The session object: uniqueness, the API base, stay time and its report, the rights record.
#include "app/ClassRoster.h"
#include "app/Record.h"
#include "app/ServerPaths.h"
#include "testsupport/CoreTestPlatform.h"
#include <QPointer>
#include <QTest>

using namespace zuvo;

// Every test starts with a new platform and the session that comes with it, and plays the server
// and the passing of time through tp->http and tp->clock. No test may rely on values left behind
// by another.
class TestSession : public QObject {
    Q_OBJECT
    std::unique_ptr<CoreTestPlatform> tp;
    // Borrowed from the platform and valid only between init and cleanup; the tests never delete
    // it.
    ControllerSystem* s = nullptr;

  private slots:
    // QtTest calls this before every test function and again before every data row. The account is
    // set here because the stay-time report carries it in its URL.
    void init() {
        tp = std::make_unique<CoreTestPlatform>();
        s = tp->session;
        s->Account = QStringLiteral("stu01");
    }
    void cleanup() {
        // Destroying the platform ends the session too, so the pointer is cleared rather than left
        // dangling.
        tp.reset();
        s = nullptr;
    }

    void startValues() {
        QCOMPARE(ControllerSystem::instance(), s);
        QCOMPARE(s->IsOfficial, true);
        QCOMPARE(bool(s->IsLogin), false);
        QCOMPARE(s->StayTime.seconds(), 0.0);
        QCOMPARE(s->Language, 1);
        // QCOMPARE treats a null and an empty QString as equal, so the two states are told apart
        // with isNull here and below.
        QVERIFY(s->Name.isNull()); // "no value", not an empty text
        QVERIFY(s->NowSchoolCode.isNull());
        QVERIFY(!s->Progress_AudioName.isNull());
        QVERIFY(s->Progress_AudioName.isEmpty());
        QVERIFY(!s->DefalutImage.isNull());
        QCOMPARE(s->UserRights.HOT, 0);
    }

    void secondSessionRemovesItself() {
        // All four values differ from the start values, so a session that was reset or replaced
        // would show up in the checks below.
        s->Language = 0;
        s->NowSchoolCode = QStringLiteral("S01");
        s->StayTime = 12.5;
        s->IsLogin = true;
        // The QPointer turns null when the object is destroyed, which lets the test watch the
        // carrier without owning it.
        QPointer<QObject> laterScreen = new QObject;
        ControllerSystem* got = ControllerSystem::Create(laterScreen);
        QCOMPARE(got, s);
        QCOMPARE(ControllerSystem::instance(), s);
        QVERIFY(laterScreen->findChildren<ControllerSystem*>().isEmpty());
        // No event loop runs inside the test, so objects queued with deleteLater would stay alive;
        // this call carries out the pending deletions.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(laterScreen.isNull()); // the carrier went with it
        QCOMPARE(s->Language, 0);
        QCOMPARE(s->NowSchoolCode, QString("S01"));
        QCOMPARE(s->StayTime.seconds(), 12.5);
        QCOMPARE(bool(s->IsLogin), true);
        // Still the one counting.
        tp->clock.advance(1, 0.25);
        // One second on top of 12.5 gives 13.5; if a second session were counting along, the
        // result would be higher.
        QCOMPARE(s->StayTime.seconds(), 13.5);
    }

    void apiBases() {
        // Build settings: the official base has no trailing slash, the test base ends with one.
        QVERIFY(!QStringLiteral(ZUVO_API_BASE).endsWith('/'));
        QVERIFY(QStringLiteral(ZUVO_TEST_API_BASE).endsWith('/'));
        QCOMPARE(s->GetApiPath() + "/api/appLogin/", QString("https://api.test/api/appLogin/"));
        s->IsOfficial = false;
        // The test base ends with a slash and the path starts with one, so the URL holds two. The
        // join is plain concatenation and the doubled slash is expected.
        QCOMPARE(s->GetApiPath() + "/api/appLogin/",
                 QString("https://testapi.test//api/appLogin/"));
    }

    // Paths from the server may only lead to the API host.
    void serverUrls_data() {
        QTest::addColumn<bool>("official");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("url"); // null: refused
        QTest::newRow("plain") << true << "/files/a.png"
                               << "https://api.test/files/a.png";
        QTest::newRow("test base") << false << "/files/a.png"
                                   << "https://testapi.test//files/a.png";
        QTest::newRow("user part") << true << "@evil.example/x.pdf" << QString();
        QTest::newRow("other port") << true << "@127.0.0.1:9/x.pdf" << QString();
        // The host stays the same here but the port changes, which is refused as well.
        QTest::newRow("port on host") << true << ":9443/x.pdf" << QString();
        // Without a leading slash the text extends the host name itself, to api.test.evil.example.
        QTest::newRow("longer host") << true << ".evil.example/x" << QString();
    }
    void serverUrls() {
        QFETCH(bool, official);
        QFETCH(QString, path);
        QFETCH(QString, url);
        s->IsOfficial = official;
        QCOMPARE(serverUrl(path), url);
        // A refusal is a null string, not an empty one. The comparison above cannot tell them
        // apart, so this line checks it.
        QCOMPARE(serverUrl(path).isNull(), url.isNull());
    }

    // The columns "keep" and "skip" hold the number of students expected under each of the two
    // LoneStudentWithoutId settings.
    void rosterShapes_data() {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<int>("keep");
        QTest::addColumn<int>("skip");
        QTest::newRow("array")
            << QByteArray(
                   R"({"DataResponse":{"Student":[{"ID":"a","PWD":"p","RealName":"甲","EnglishName":"Amy"},{"ID":"b"},{"ID":"c"}]}})")
            << 3 << 3;
        // A class with one student may arrive as a bare object instead of an array and must read
        // as a list of one.
        QTest::newRow("one object")
            << QByteArray(R"({"DataResponse":{"Student":{"ID":"a","EnglishName":"Amy"}}})") << 1
            << 1;
        // The only row in which the two settings differ: a lone object with an empty ID counts
        // under Keep and is left out under Skip.
        QTest::newRow("one object without id")
            << QByteArray(R"({"DataResponse":{"Student":{"ID":"","EnglishName":"Amy"}}})") << 1
            << 0;
        QTest::newRow("no students") << QByteArray(R"({"DataResponse":{}})") << 0 << 0;
        QTest::newRow("text") << QByteArray(R"({"DataResponse":{"Student":"none"}})") << 0 << 0;
    }
    void rosterShapes() {
        QFETCH(QByteArray, reply);
        QFETCH(int, keep);
        QFETCH(int, skip);
        const JsonNode n = JsonNode::parse(reply);
        const auto kept = readClassRoster(n, LoneStudentWithoutId::Keep);
        QCOMPARE(kept.size(), keep);
        QCOMPARE(readClassRoster(n, LoneStudentWithoutId::Skip).size(), skip);
        // Only the array row expects three students, so this picks out the row whose fields and
        // order can be checked.
        if (keep == 3) {
            QCOMPARE(kept[0].id, QString("a"));
            QCOMPARE(kept[0].password, QString("p"));
            QCOMPARE(kept[0].realName, QString("甲"));
            QCOMPARE(kept[0].englishName, QString("Amy"));
            QCOMPARE(kept[2].id, QString("c"));
        }
    }

    void stayTimeReport_data() {
        QTest::addColumn<bool>("official");
        QTest::addColumn<double>("stay");
        QTest::addColumn<QString>("url");
        // Less than a second is still reported, as 0; only a stay time of exactly zero sends
        // nothing, as noReportForZero shows.
        QTest::newRow("0.9 s is 0")
            << true << 0.9 << "https://api.test/api/applogin/setLogTime/stu01/0";
        // The seconds are cut and not rounded: 59.99 goes out as 59, where rounding would claim a
        // full minute.
        QTest::newRow("fraction dropped")
            << true << 59.99 << "https://api.test/api/applogin/setLogTime/stu01/59";
        QTest::newRow("whole") << true << 125.0
                               << "https://api.test/api/applogin/setLogTime/stu01/125";
        QTest::newRow("test server")
            << false << 3.5 << "https://testapi.test//api/applogin/setLogTime/stu01/3";
    }
    void stayTimeReport() {
        QFETCH(bool, official);
        QFETCH(double, stay);
        QFETCH(QString, url);
        s->IsOfficial = official;
        s->StayTime = stay;
        s->UpLoadLoginTime();
        QCOMPARE(tp->http.count(), 1);
        QCOMPARE(tp->http.sent()[0].method, QByteArray("GET"));
        QCOMPARE(tp->http.sent()[0].url, url);
    }

    void noReportForZero() {
        s->StayTime = 0;
        s->UpLoadLoginTime();
        QCOMPARE(tp->http.count(), 0);
    }

    void stayTimeGrowsOnlyWhileSignedIn() {
        tp->clock.advance(2, 0.25);
        QCOMPARE(s->StayTime.seconds(), 0.0);
        s->IsLogin = true;
        tp->clock.advance(1.5, 0.25);
        QCOMPARE(s->StayTime.seconds(), 1.5);
        // If this second assignment started another count, the next second would be added twice
        // and the total would be 3.5 instead of 2.5.
        s->IsLogin = true; // assigning again must not count twice
        tp->clock.advance(1, 0.25);
        QCOMPARE(s->StayTime.seconds(), 2.5);
        // Counted by the steady clock, not by frames: the frame clock never runs for it.
        QCOMPARE(tp->clock.subscriberCount(), 0);
        s->IsLogin = false;
        tp->clock.advance(3, 0.25);
        QCOMPARE(s->StayTime.seconds(), 2.5);
    }

    // Time the app spends suspended or hidden is not stay time, also across a sign-out and a
    // new sign-in made while away.
    void stayTimeStandsStillInTheBackground() {
        s->IsLogin = true;
        tp->clock.advance(5, 0.25);
        tp->clock.setInFront(false);
        tp->clock.advance(100, 0.25);
        QCOMPARE(s->StayTime.seconds(), 5.0);
        tp->clock.setInFront(true);
        tp->clock.advance(2, 0.25);
        // Five seconds before the break and two after it make 7; the hundred seconds in the
        // background must not show up in the URL.
        s->UpLoadLoginTime();
        QCOMPARE(tp->http.sent()[0].url,
                 QString("https://api.test/api/applogin/setLogTime/stu01/7"));
        // A successful reply sets the stay time back to zero, which gives the second half of the
        // test a clean start.
        QVERIFY(tp->http.reply(0, FakeReply::json(R"({"totalTime":7})")));
        QCOMPARE(s->StayTime.seconds(), 0.0);

        tp->clock.setInFront(false);
        s->IsLogin = false;
        tp->clock.advance(10, 0.25);
        // Signing in while hidden must not start the count. Neither stretch of ten seconds is
        // added, and only the one second after the return to the front is left.
        s->IsLogin = true;
        tp->clock.advance(10, 0.25);
        tp->clock.setInFront(true);
        tp->clock.advance(1, 0.25);
        QCOMPARE(s->StayTime.seconds(), 1.0);
    }

    void resetOnlyAfterSuccess_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("transport");
        QTest::newRow("server error") << 500 << false;
        QTest::newRow("not found") << 404 << false;
        QTest::newRow("no connection") << 0 << true;
    }
    void resetOnlyAfterSuccess() {
        QFETCH(int, status);
        QFETCH(bool, transport);
        // The report sends the whole seconds, 7, but a failure must leave the full 7.25 in place,
        // fraction included.
        s->StayTime = 7.25;
        s->UpLoadLoginTime();
        FakeReply bad;
        bad.status = status;
        bad.transportFailure = transport;
        QVERIFY(tp->http.reply(0, bad));
        QCOMPARE(s->StayTime.seconds(), 7.25);
        // The kept seconds go out with the next report.
        s->UpLoadLoginTime();
        QCOMPARE(tp->http.sent()[1].url,
                 QString("https://api.test/api/applogin/setLogTime/stu01/7"));
        // The total in the reply differs from the 7 seconds sent, so finding 3607 in the log
        // proves it was read from the answer. It goes to the log only; the stay time becomes zero.
        QVERIFY(tp->http.reply(1, FakeReply::json(R"({"totalTime":3607})")));
        QCOMPARE(s->StayTime.seconds(), 0.0);
        QVERIFY(tp->log.contains("3607"));
    }

    void rightsFilledInPlace() {
        // The pointer is taken before any filling, so the test fails if the record is ever
        // replaced by a new object instead of being written in place.
        const Rights* held = &s->UserRights; // as a screen would keep it
        s->UserRights.fillFrom(JsonNode::parse(QByteArray(R"({"HOT":1,"OLT":1,"book":1})")));
        QCOMPARE(held->HOT, 1);
        // The two raw strings join into one JSON object. The second fill leaves out HOT, which the
        // first had set to 1, so old values have to be cleared. 4294967297 is 2^32 + 1, and
        // cutting it to 32 bits would give 1, granting a right by accident.
        s->UserRights.fillFrom(JsonNode::parse(QByteArray(
            R"({"OLT":1,"book":"yes","gameType1":"1","onLineSound":true,"whiteList":1.0,)"
            R"("score_add":4294967297})")));
        QCOMPARE(held->HOT, 0); // missing from the later reply
        QCOMPARE(held->OLT, 1);
        QCOMPARE(held->book, 0);      // not numeric
        QCOMPARE(held->gameType1, 1); // numeric text
        QCOMPARE(held->whiteList, 1);
        // A JSON true is not a number, so it does not count as 1.
        QCOMPARE(held->onLineSound, 0);
        QCOMPARE(held->score_add, 0); // past the integer range: no wrap-around to 1
    }

    void rightsKeysAreTheServerKeys() {
        // Every field is read from the reply key of exactly that name, in this order.
        const QStringList names = {"Id",
                                   "empStatus",
                                   "login",
                                   "status",
                                   "schedule",
                                   "onLineSound",
                                   "animSpeech",
                                   "animDancing",
                                   "animCoversation",
                                   "book",
                                   "OLT",
                                   "HOT",
                                   "gameType1",
                                   "gameType2",
                                   "gameType3",
                                   "messageClass_post",
                                   "messageClass_view",
                                   "messageClass_reply",
                                   "messageClass_inspect",
                                   "messageClassVote_post",
                                   "messageClassVote_view",
                                   "messageClassVote_reply",
                                   "messageClassVote_inspect",
                                   "messageSchool_post",
                                   "messageSchool_view",
                                   "messageSchool_reply",
                                   "messageSchool_inspect",
                                   "messageSchoolVote_post",
                                   "messageSchoolVote_view",
                                   "messageSchoolVote_reply",
                                   "messageSchoolVote_inspect",
                                   "whiteList",
                                   "record_person",
                                   "record_class",
                                   "record_star",
                                   "score_add",
                                   "score_person",
                                   "score_class",
                                   "action_post",
                                   "action_view"};
        // Field i gets the value i + 1, so each one is distinct and none is zero. Two swapped
        // fields, or one that was never filled, then show up as a wrong number.
        QStringList members;
        for (int i = 0; i < names.size(); ++i)
            members << QStringLiteral("\"%1\":%2").arg(names[i]).arg(i + 1);
        Rights r;
        r.fillFrom(JsonNode::parse(("{" + members.join(',') + "}").toUtf8()));
        // Writing the record back as JSON lets the loop check each field by its key. The list of
        // keys is compared as well, so an extra, missing or reordered field fails too.
        const JsonNode written = JsonNode::parse(toJson(r));
        QCOMPARE(written.keys(), names);
        for (int i = 0; i < names.size(); ++i)
            QCOMPARE(written[names[i]].toInt(), qint64(i + 1));
    }
};

QTEST_MAIN(TestSession)
#include "tst_session.moc"
