// The teacher view of the learning-record screen against the stand-in server over TLS: what a
// teacher changes is what the student's own screen shows afterwards.
#include "LiveStack.h"
#include "StandInServer.h"
#include "app/JsonNode.h"
#include "platform/fake/TestPlatform.h"
#include "platform/qt/QtHttp.h"
#include "records/LearnRecTeacherSystem.h"
#include "records/RecordScreens.h"
#include "shell/GoSenceTool.h"
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>
#include <optional>

using namespace zuvo;

// Runs teacher and student screens against one local server and checks that edits made through one
// show up through the other and in the server's own answers. A Live builds a whole client with a
// session already filled in, then drives its widgets by path, while get asks the server directly
// without any screen. The server is started once and shared by the test functions, so redeemed
// stars and saved scores stay in place for whatever runs later. Replies arrive through the event
// loop, which is why screen values are awaited for up to 15 seconds before the next step relies on
// them.
class E2eTeacherRecords : public QObject {
    Q_OBJECT
    StandInServer server;

    struct Live {
        TestPlatform tp;
        QtHttp http;
        // The session is written field by field in place of a login, and before load, so the
        // learning-record screen starts with its role, class and rights already set. Both roles
        // get the same rights, school and class; only status, account and password differ.
        Live(const StandInServer& s, bool teacher) {
            QVERIFY(connectToServer(http, s));
            ControllerSystem* c = tp.session;
            c->Status = teacher ? QStringLiteral("Teacher") : QStringLiteral("Student");
            c->Status_ID = teacher ? 2 : 9;
            c->Account = teacher ? QStringLiteral("t2001") : QStringLiteral("s1001");
            c->Password = teacher ? QStringLiteral("pass2001") : QStringLiteral("pass1001");
            c->NowSchoolCode = QStringLiteral("TP01");
            c->NowClassCode = QStringLiteral("C101");
            c->NowSubject = c->OldSubject = QStringLiteral("KE1");
            c->Language = 1;
            Rights& r = c->UserRights;
            r.onLineSound = r.animSpeech = r.book = r.OLT = r.HOT = r.gameType1 = 1;
            r.record_person = r.record_class = r.record_star = 1;
            r.score_add = r.score_person = r.score_class = 1;
            registerRecordScreens(*tp.screens);
            tp.screens->load(QString::fromLatin1(ScreenName::LearningRecord));
        }
        // An absent label gives a marker text instead of a null pointer, so a waiting comparison
        // can keep polling until the label has been created, and a timeout then reports
        // "(missing)" as the actual value.
        QString text(const QString& path) {
            auto* l = qobject_cast<QLabel*>(tp.find(path));
            return l ? l->text() : QStringLiteral("(missing)");
        }
        // A failed lookup returns from this helper only: the failure is recorded with the path,
        // and the calling test function carries on with its next line.
        void click(const QString& path) {
            auto* b = qobject_cast<QAbstractButton*>(tp.find(path));
            QVERIFY2(b, qPrintable(path));
            QTest::mouseClick(b, Qt::LeftButton);
        }
        // Clearing comes first because key clicks insert at the cursor: typing 6 into a field that
        // holds 4 would otherwise leave both digits. Real key events are sent, so the field's own
        // input handling takes part.
        void type(const QString& path, const QString& text) {
            auto* e = qobject_cast<QLineEdit*>(tp.find(path));
            QVERIFY2(e, qPrintable(path));
            e->clear();
            QTest::keyClicks(e, text);
        }
    };

    // Waits for one GET and parses the body whatever the HTTP status was. Each call uses its own
    // client, so nothing held by a Live under test can influence the answer.
    JsonNode get(const QString& path) {
        QtHttp http;
        http.addTrustedCa(server.caPath());
        std::optional<Reply> out;
        QObject ctx;
        Request req;
        req.url = server.officialBase() + path;
        http.send(req, &ctx, [&](const Reply& r) { out = r; });
        // After 15 seconds without a reply the caller gets an empty node, and its own checks have
        // to catch that.
        if (!QTest::qWaitFor([&] { return out.has_value(); }, 15000)) return {};
        return JsonNode::parse(out->text());
    }

  private slots:
    // Qt Test runs this before the other slots and skips them if it fails, so no test meets a
    // server that did not start.
    void initTestCase() { QVERIFY2(server.start(), qPrintable(server.errorString())); }

    void rosterWeightsAndLogTimes() {
        Live t(server, true);
        QTRY_COMPARE_WITH_TIMEOUT(t.text("HeartingRateText"), QStringLiteral("30%"), 15000);
        t.click("Tool_ClassRecord");
        QTRY_COMPARE_WITH_TIMEOUT(t.text("LogTime 1/TotalTime"), QStringLiteral("2時3分"), 15000);
        QCOMPARE(t.text("LogTime 1/NameText"), QStringLiteral("王小明"));
        QCOMPARE(t.text("LogTime 1/LoginLastData"), QStringLiteral("2026-12-21"));
        t.click("ClassRecord_Back");
        t.click("Tool_PersonalRecord");
        QTRY_VERIFY_WITH_TIMEOUT(t.tp.find("Student 3"), 15000);
        QCOMPARE(t.text("Student 3/NameText"), QStringLiteral("Angela Chang"));
        t.click("Student 1/OpenStudentRecord_Teacher");
        // The student's own record pages, for s1001: the portal took the roster's password.
        QTRY_VERIFY_WITH_TIMEOUT(t.tp.find("HearingTest_Content/Assessment Listening Round 1 "
                                           "聽力第一回"),
                                 15000);
        QTRY_VERIFY_WITH_TIMEOUT(t.text("StarInfoText").startsWith(QStringLiteral("總累計 0")),
                                 15000);
    }

    // A class of one student is sent as a bare object, a class of three as an array. A client that
    // reads only arrays would lose the single student.
    void rosterShapesOnTheServer() {
        const JsonNode one = get("/api/appStudents/getStudentsByClass/HC02/C301");
        QVERIFY(one["DataResponse"]["Student"].isObject());
        QCOMPARE(one["DataResponse"]["Student"]["ID"].text(), QStringLiteral("s1002"));
        const JsonNode three = get("/api/appStudents/getStudentsByClass/TP01/C101");
        QCOMPARE(three["DataResponse"]["Student"].count(), 3);
        QCOMPARE(three["DataResponse"]["Student"][2]["PWD"].text(), QStringLiteral("pass1004"));
    }

    void redeemAndCorrectShowOnTheStudentsScreen() {
        // The starting balance is read, not assumed. At least 10 are needed so that the steps
        // below stay above zero: 10 becomes 6 after redeeming 4, then 4 once the entry is
        // corrected to 6.
        const int before = get("/api/appStudents/getStars/s1001")[0]["nowStars"].toInt();
        QVERIFY(before >= 10);
        {
            // The inner block ends the teacher's client before the student's is built, so the two
            // share nothing but the server.
            Live t(server, true);
            t.click("Tool_RewardStar");
            QTRY_COMPARE_WITH_TIMEOUT(t.text("Stars 1/RemainingText"), QString::number(before),
                                      15000);
            t.click("Stars 1/OpenRewadViewBtn");
            t.type("Reward_InputPoint", "4");
            t.click("RewardStar_Btn");
            QTRY_COMPARE_WITH_TIMEOUT(t.text("Stars 1/RemainingText"), QString::number(before - 4),
                                      15000);
            t.click("Stars 1/OpenRewadViewBtn");
            t.click("RewardRecord_Btn");
            QTRY_COMPARE_WITH_TIMEOUT(t.text("RewardRecord_View/Reward 1/RewardAmount"),
                                      QStringLiteral("4"), 15000);
            t.click("RewardRecord_View/Reward 1/FixBtn");
            t.type("RewardRecord_View/Reward 1/FixInput", "6");
            t.click("RewardRecord_View/Reward 1/FixConfirm");
            QTRY_COMPARE_WITH_TIMEOUT(t.text("RewardRecord_View/Reward 1/RewardAmount"),
                                      QStringLiteral("6"), 15000);
            // A correction replaces the amount and is not a second redemption: from 10 the balance
            // is 4, where adding 4 and 6 together would leave 0.
            QCOMPARE(t.text("RewardRecord_Amount"), QString::number(before - 6));
        }
        QCOMPARE(get("/api/appStudents/getStars/s1001")[0]["nowStars"].toInt(), before - 6);
        // The student opens the star history from the personal page.
        Live s(server, false);
        // The remaining stars are padded with zeros to three digits, so a balance of 4 must end in
        // 004.
        QTRY_VERIFY_WITH_TIMEOUT(
            s.text("StarInfoText")
                .endsWith(QStringLiteral("剩餘 %1").arg(before - 6, 3, 10, QChar('0'))),
            15000);
        s.click("OpenRewardBtn");
        QTRY_COMPARE_WITH_TIMEOUT(s.text("Reward 1/RewardValue"), QStringLiteral("6"), 15000);
        QCOMPARE(s.text("StarAmountText"), QString::number(before - 6));
    }

    void savedScoresShowInTheReport() {
        Live t(server, true);
        t.click("Tool_GradeInput");
        QTRY_VERIFY_WITH_TIMEOUT(t.tp.find("GradeInput_BookContent/Book 2"), 15000);
        t.click("GradeInput_BookContent/Book 2/SelectBook");
        QTRY_VERIFY_WITH_TIMEOUT(t.tp.find("GradeInput_Content/Score 3"), 15000);
        const QStringList typed = {"91", "64", "77"};
        // Screen rows count from 1 and the list from 0, so typed[0], 91, goes to Score 1. One
        // input serves all rows, hence the OK before the next row is opened.
        for (int i = 0; i < 3; ++i) {
            t.click(QStringLiteral("GradeInput_Content/Score %1/SelectStudentEdit").arg(i + 1));
            t.type("GradeInputScore_Input", typed[i]);
            t.click("GradeInputScore_OK");
        }
        auto* toggle =
            qobject_cast<QAbstractButton*>(t.tp.find("GradeInput_Content/Score 2/IsSelectToggle"));
        // A click flips the toggle, so it is sent only when the toggle is off; row 2 ends up
        // checked either way.
        if (!toggle->isChecked()) t.click("GradeInput_Content/Score 2/IsSelectToggle");
        t.click("GradeInput_SaveBtn");
        // Saved and read back from the server.
        QTRY_VERIFY_WITH_TIMEOUT(!t.tp.log.contains(QStringLiteral("Saving scores failed")) &&
                                     t.text("GradeInput_Content/Score 1/Score") == "91" &&
                                     !t.tp.find("Loading")->isVisible(),
                                 15000);
        const JsonNode stored = get("/api/appScore/getScoresByClass/TP01/C101/512/2");
        QCOMPARE(stored[0]["score"].toInt(), 91);
        QCOMPARE(stored[1]["score"].toInt(), 64);
        // The checked row is stored with enableCount 0, and row 1, whose toggle was not touched,
        // with 1. The score of 64 is kept all the same.
        QVERIFY(stored[1]["enableCount"] == 0);
        QVERIFY(stored[0]["enableCount"] == 1);
        // The teacher's personal report of s1001 shows the saved lesson.
        t.click("GradeInput_Back");
        t.click("Tool_PersonalGrade");
        QTRY_VERIFY_WITH_TIMEOUT(t.tp.find("PersonalGrade_Select_Content/Student 1"), 15000);
        t.click("PersonalGrade_Select_Content/Student 1/PersonalGrade_SelectStudent");
        QTRY_COMPARE_WITH_TIMEOUT(t.text("PersonalGrade_Content/Line 2/GradeScore"),
                                  QStringLiteral("91"), 15000);
        QCOMPARE(t.text("PersonalGrade_Content/Line 2/GradeText"), QStringLiteral("Lesson 2"));
        // The second student's report shows hers, though it does not count.
        t.click("PersonalGrade_MainBack");
        t.click("PersonalGrade_Select_Content/Student 2/PersonalGrade_SelectStudent");
        QTRY_COMPARE_WITH_TIMEOUT(t.text("PersonalGrade_Content/Line 2/GradeScore"),
                                  QStringLiteral("64"), 15000);
        // Returning to the first student shows that the report is filled anew: the line must
        // change from 64 back to 91.
        t.click("PersonalGrade_MainBack");
        t.click("PersonalGrade_Select_Content/Student 1/PersonalGrade_SelectStudent");
        QTRY_COMPARE_WITH_TIMEOUT(t.text("PersonalGrade_Content/Line 2/GradeScore"),
                                  QStringLiteral("91"), 15000);
        // The semester report adds it up with the class's weights.
        t.click("PGType4");
        QTRY_VERIFY_WITH_TIMEOUT(t.text("TotalScore") != QStringLiteral("0"), 15000);
        // Only a lower bound is checked, so the test does not depend on the exact sum: 91 passes,
        // 90 fails.
        QVERIFY(t.text("Homework_TotalScore").toInt() >= 91);
    }

    void serverRefusesWhatTheClientNeverSends_data() {
        QTest::addColumn<QString>("path");
        QTest::newRow("correction to 0") << "/api/appStudents/editStarChange/2/0";
        QTest::newRow("correction above what remains")
            << "/api/appStudents/editStarChange/2/100000";
        QTest::newRow("no such entry") << "/api/appStudents/editStarChange/999999/1";
        QTest::newRow("scores of no part") << "/api/appScore/getScoresByClass/TP01/C101/1";
        QTest::newRow("report of no report") << "/api/appScore/getReportScoresByClass/TP01/C101/9";
    }
    void serverRefusesWhatTheClientNeverSends() {
        QFETCH(QString, path);
        // The request is sent here and not through get, which drops the status this test is about.
        QtHttp http;
        http.addTrustedCa(server.caPath());
        std::optional<Reply> out;
        QObject ctx;
        Request req;
        req.url = server.officialBase() + path;
        http.send(req, &ctx, [&](const Reply& r) { out = r; });
        QTRY_VERIFY_WITH_TIMEOUT(out.has_value(), 15000);
        // The refusal has to be a client error: 404 passes, while 200, 500 or a status of 0 fails
        // and is printed.
        QVERIFY2(out->status >= 400 && out->status < 500, qPrintable(QString::number(out->status)));
    }
};

// Supplies main and the application object, which must exist before any widget is created.
QTEST_MAIN(E2eTeacherRecords)
#include "tst_e2e_teacher_records.moc"
