// The teacher view of the learning-record screen against the fake server.
#include "RecordFixtures.h"
#include "records/LearnRecStudentSystem.h"
#include "records/LearnRecTeacherSystem.h"
#include "records/RecordScreens.h"
#include "records/TeacherTexts.h"
#include "shell/GoSenceTool.h"
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

using namespace zuvo;
using namespace zuvo::test;

namespace {
const QByteArray kRates = R"([{"DataResponse":{"LoginResult":"驗證成功",
    "Score01":"20","Score02":"30.5","Score03":"25","Score04":"24.5"}}])";
} // namespace

class TstLearnRecTeacher : public QObject {
    Q_OBJECT

    // Opens the screen as a teacher; photos have none, everything else waits for the test.
    LearnRecTeacherSystem* open(TestPlatform& tp) {
        tp.http.route(QStringLiteral("getPhoto/"), FakeReply::json("\"no photo\""));
        tp.http.route(QStringLiteral("getCourseByCode/"), FakeReply::json(kCourse));
        registerRecordScreens(*tp.screens);
        tp.screens->load(QString::fromLatin1(ScreenName::LearningRecord));
        tp.settle();
        return tp.screens->current()->findChild<LearnRecTeacherSystem*>();
    }
    static QString text(TestPlatform& tp, const QString& path) {
        auto* l = qobject_cast<QLabel*>(tp.find(path));
        return l ? l->text() : QStringLiteral("(missing)");
    }
    static bool shown(TestPlatform& tp, const QString& path) {
        QWidget* w = tp.find(path);
        return w && w->isVisibleTo(tp.screens->current());
    }
    static void click(TestPlatform& tp, const QString& path) {
        auto* b = qobject_cast<QAbstractButton*>(tp.find(path));
        QVERIFY2(b, qPrintable(path));
        QTest::mouseClick(b, Qt::LeftButton);
    }
    static QStringList urls(TestPlatform& tp, const QString& part) {
        QStringList out;
        for (int i : tp.http.find(part))
            out << tp.http.sent()[i].url;
        return out;
    }
    // The class star list with three students holding 10, 0 and (empty reply) stars.
    void openStars(TestPlatform& tp) {
        click(tp, "Tool_RewardStar");
        QVERIFY(tp.http.replyTo("getStudentsByClass/TP01/C101", FakeReply::json(kRoster3)));
        QVERIFY(
            tp.http.replyTo("getStars/S1001",
                            FakeReply::json(R"([{"earnStars":14,"usedStars":-4,"nowStars":10}])")));
        QVERIFY(tp.http.replyTo(
            "getStars/S1002", FakeReply::json(R"([{"earnStars":3,"usedStars":-3,"nowStars":0}])")));
        QVERIFY(tp.http.replyTo("getStars/S1003", FakeReply::json("[]")));
    }

  private slots:
    void weights_data() {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QList<float>>("rates");
        QTest::addColumn<QStringList>("labels");
        QTest::newRow("percent texts") << kRates << QList<float>{0.2f, 0.305f, 0.25f, 0.245f}
                                       << QStringList{"20%", "30%", "25%", "24%"};
        QTest::newRow("numbers with decimals")
            << QByteArray(R"([{"DataResponse":{"LoginResult":"驗證成功",
                "Score01":20.50,"Score02":"10.00","Score03":"30","Score04":"39.5"}}])")
            << QList<float>{0.205f, 0.1f, 0.3f, 0.395f} << QStringList{"20%", "10%", "30%", "39%"};
        QTest::newRow("not validated keeps 0")
            << QByteArray(R"([{"DataResponse":{"LoginResult":"失敗","Score01":"20"}}])")
            << QList<float>{0, 0, 0, 0} << QStringList{"0%", "0%", "0%", "0%"};
        QTest::newRow("one weight not a number keeps all")
            << QByteArray(R"([{"DataResponse":{"LoginResult":"驗證成功",
                "Score01":"20","Score02":"ten","Score03":"25","Score04":"24.5"}}])")
            << QList<float>{0, 0, 0, 0} << QStringList{"0%", "0%", "0%", "0%"};
    }
    void weights() {
        QFETCH(QByteArray, reply);
        QFETCH(QList<float>, rates);
        QFETCH(QStringList, labels);
        TestPlatform tp;
        signInTeacher(tp);
        LearnRecTeacherSystem* t = open(tp);
        QVERIFY(t);
        QVERIFY(shown(tp, "TeacherSence"));
        QVERIFY(!shown(tp, "StudentView"));
        QVERIFY(shown(tp, "ToolImage"));
        QVERIFY(tp.http.replyTo("api/appScore/getRate/TP01/C101", FakeReply::json(reply)));
        const float got[4] = {t->HomeWorkRate, t->OLTRate, t->QuizRate, t->TestRate};
        for (int i = 0; i < 4; ++i)
            QVERIFY2(qFuzzyCompare(1.0f + got[i], 1.0f + rates[i]), qPrintable(QString::number(i)));
        QCOMPARE((QStringList{text(tp, "HomeworkRateText"), text(tp, "HeartingRateText"),
                              text(tp, "QuizRateText"), text(tp, "ExamRateText")}),
                 labels);
        QCOMPARE(tp.log.contains(QStringLiteral("取得成績比率失敗")), rates[0] == 0);
    }

    void rosterShapes_data() {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QStringList>("names");
        QTest::newRow("one student object") << QByteArray(R"({"DataResponse":{"Student":
                {"ID":"S1002","PWD":"x","RealName":"陳美麗","EnglishName":"Amy"}}})")
                                            << QStringList{"Amy"};
        QTest::newRow("three students") << kRoster3 << QStringList{"Tom", "Amy", "Leo"};
        QTest::newRow("no students")
            << QByteArray(R"({"DataResponse":{"Student":[]}})") << QStringList{};
    }
    void rosterShapes() {
        QFETCH(QByteArray, reply);
        QFETCH(QStringList, names);
        TestPlatform tp;
        signInTeacher(tp);
        LearnRecTeacherSystem* t = open(tp);
        click(tp, "Tool_PersonalRecord");
        QVERIFY(!shown(tp, "ToolImage"));
        QVERIFY(tp.http.replyTo("getStudentsByClass/TP01/C101", FakeReply::json(reply)));
        QVERIFY(shown(tp, "PresonalRecord_View"));
        QCOMPARE(t->SelectStudentItem.size(), names.size());
        for (int i = 0; i < names.size(); ++i) {
            const LearnRecTeachPreb* p = LearnRecTeachPreb::of(t->SelectStudentItem[i]);
            QCOMPARE(p->Index, i);
            QCOMPARE(p->NameText->text(), names[i]);
        }
        // One photo query per student, as a student's photo.
        QCOMPARE(urls(tp, "getPhoto/").size(), names.size());
        if (!names.isEmpty()) QVERIFY(urls(tp, "getPhoto/").first().endsWith("/9"));
        QCOMPARE(shown(tp, "SelectStudent_Content_Empty"), names.isEmpty());
        QVERIFY(!tp.log.all().contains(QStringLiteral("a&b")));
    }

    void studentRecordIsThatStudents() {
        TestPlatform tp;
        signInTeacher(tp);
        LearnRecTeacherSystem* t = open(tp);
        click(tp, "Tool_PersonalRecord");
        QVERIFY(tp.http.replyTo("getStudentsByClass", FakeReply::json(kRoster3)));
        click(tp, "Student 1/OpenStudentRecord_Teacher");
        tp.settle();
        QVERIFY(tp.http.wasSent("getRecord/S1001/511/0"));
        click(tp, "StudentRecord_Back");
        click(tp, "Student 2/OpenStudentRecord_Teacher");
        tp.settle();
        QVERIFY(shown(tp, "StudentRecord_View"));
        QVERIFY(shown(tp, "StudentView"));
        QCOMPARE(t->StudentId, QStringLiteral("S1002"));
        QCOMPARE(text(tp, "StudentNameText"), QStringLiteral("陳美麗"));
        QCOMPARE(text(tp, "StudentNameText2"), QStringLiteral("Amy"));
        QVERIFY(tp.http.wasSent("getRecord/S1002/511/5"));
        QVERIFY(tp.http.wasSent("getStars/S1002"));
        QVERIFY(tp.http.wasSent("getOnlineRecord/S1002/EK1"));
        QVERIFY(tp.http.wasSent("UserID=S1002&UserPWD=p%232&Identity=S&ClassCode=C101"));
        // The first student's replies come late: they change nothing.
        QVERIFY(
            tp.http.replyTo("getStars/S1001",
                            FakeReply::json(R"([{"earnStars":50,"usedStars":0,"nowStars":50}])")));
        QCOMPARE(text(tp, "StarInfoText"),
                 QStringLiteral("Total 000 | Redeemed 000 | Remaining 000"));
        QVERIFY(tp.http.replyTo(
            "getStars/S1002", FakeReply::json(R"([{"earnStars":5,"usedStars":-1,"nowStars":4}])")));
        QCOMPARE(text(tp, "StarInfoText"),
                 QStringLiteral("Earned 005 | Spent 001 | Remaining 004"));
        // A teacher sees every game row and no star-history button.
        QVERIFY(tp.find("OpenRewardBtn")->isHidden());
        tp.session->UserRights.gameType2 = 0;
        t->StudentRecord_ChangeItem(5);
        QVERIFY(!tp.find("Word")->isHidden());
        // Listening-test rows of the teacher's record are named after the round.
        QVERIFY(tp.http.replyTo(
            "UserID=S1002",
            FakeReply::text(
                "<R><TotalNumber>1</TotalNumber><TestItem1><RoundCode>R1</RoundCode>"
                "<TestDate>2024/3/5</TestDate><TotalScore>90</TotalScore></TestItem1></R>")));
        QVERIFY(tp.find("HearingTest_Content/Assessment R1"));
        QVERIFY(!tp.log.all().contains(QStringLiteral("p#2")));
    }

    void logTimes_data() {
        QTest::addColumn<int>("language");
        QTest::addColumn<int>("seconds");
        QTest::addColumn<QString>("shown");
        QTest::newRow("59 s") << 1 << 59 << "0時0分";
        QTest::newRow("one hour") << 1 << 3600 << "1時0分";
        QTest::newRow("7384 s") << 1 << 7384 << "2時3分";
        QTest::newRow("English") << 0 << 7384 << "2 h 3 min";
        QTest::newRow("Simplified") << 2 << 45296 << "12时34分";
    }
    void logTimes() {
        QFETCH(int, language);
        QFETCH(int, seconds);
        QFETCH(QString, shown);
        QCOMPARE(logTimeText(seconds, language), shown);
    }

    void classLogTimeRows() {
        TestPlatform tp;
        signInTeacher(tp, 1);
        LearnRecTeacherSystem* t = open(tp);
        click(tp, "Tool_ClassRecord");
        QStringList rows;
        for (int i = 0; i < 10; ++i)
            rows << QStringLiteral("{\"userName\":\"學生%1\",\"EnglishName\":\"Kid\","
                                   "\"lastDate\":\"2024-05-0%2T08:00:00\",\"totalTime\":%3}")
                        .arg(i)
                        .arg(i % 9 + 1)
                        .arg(i * 1000);
        const QByteArray reply = "[" + rows.join(',').toUtf8() + "]";
        QVERIFY(tp.http.replyTo("getLogTimeByClass/TP01/C101", FakeReply::json(reply)));
        QVERIFY(shown(tp, "ClassRecord_View"));
        QCOMPARE(t->ClassRecordItem.size(), 10);
        QCOMPARE(text(tp, "LogTime 1/IndexText"), QStringLiteral("01"));
        QCOMPARE(text(tp, "LogTime 10/IndexText"), QStringLiteral("10"));
        QCOMPARE(text(tp, "LogTime 2/LoginLastData"), QStringLiteral("2024-05-02"));
        QCOMPARE(text(tp, "LogTime 5/TotalTime"), QStringLiteral("1時6分"));
        QCOMPARE(tp.find("LogTime 2")->property("odd").toBool(), true);
        QCOMPARE(tp.find("LogTime 3")->property("odd").toBool(), false);
        // An unknown list code changes nothing; code 1 empties the rows.
        t->Clear(4);
        t->Clear(99);
        QCOMPARE(t->ClassRecordItem.size(), 10);
        t->Clear(1);
        QCOMPARE(t->ClassRecordItem.size(), 0);
    }

    void missingRightSendsNothing_data() {
        QTest::addColumn<QString>("tool");
        QTest::newRow("records") << "Tool_PersonalRecord";
        QTest::newRow("log times") << "Tool_ClassRecord";
        QTest::newRow("stars") << "Tool_RewardStar";
    }
    void missingRightSendsNothing() {
        QFETCH(QString, tool);
        TestPlatform tp;
        signInTeacher(tp);
        Rights& r = tp.session->UserRights;
        r.record_person = r.record_class = r.record_star = 0;
        open(tp);
        const int before = tp.http.count();
        click(tp, tool);
        QCOMPARE(tp.http.count(), before);
        QVERIFY(shown(tp, "NoRightPrompt"));
        QVERIFY(shown(tp, "ToolImage"));
    }

    void starListAndRedemption() {
        TestPlatform tp;
        signInTeacher(tp);
        open(tp);
        openStars(tp);
        QVERIFY(shown(tp, "RewardStar_View"));
        QCOMPARE(text(tp, "Stars 1/IndexText"), QStringLiteral("01"));
        QCOMPARE((QStringList{text(tp, "Stars 1/AllStarText"), text(tp, "Stars 1/RedeemedText"),
                              text(tp, "Stars 1/RemainingText")}),
                 (QStringList{"14", "4", "10"}));
        QCOMPARE((QStringList{text(tp, "Stars 3/AllStarText"), text(tp, "Stars 3/RedeemedText"),
                              text(tp, "Stars 3/RemainingText")}),
                 (QStringList{"0", "0", "0"}));

        click(tp, "Stars 1/OpenRewadViewBtn");
        QVERIFY(shown(tp, "Reward_View"));
        QCOMPARE(text(tp, "Reward_StarAmount"), QStringLiteral("10"));
        QCOMPARE(text(tp, "Reward_Name2"), QStringLiteral("Tom"));
        auto* input = qobject_cast<QLineEdit*>(tp.find("Reward_InputPoint"));
        // Above what remains: emptied as it is typed. Signs and letters never get in.
        QTest::keyClicks(input, "11");
        QCOMPARE(input->text(), QString());
        QTest::keyClicks(input, "-3x");
        QCOMPARE(input->text(), QStringLiteral("3"));
        input->clear();
        // Zero is refused before sending.
        QTest::keyClicks(input, "0");
        click(tp, "RewardStar_Btn");
        QVERIFY(!tp.http.wasSent("addStarChange"));
        QVERIFY(shown(tp, "Reward_View"));
        // All that remains is allowed.
        QTest::keyClicks(input, "10");
        click(tp, "RewardStar_Btn");
        const int post = tp.http.last("api/appStudents/addStarChange");
        QVERIFY(post >= 0);
        QCOMPARE(tp.http.sent()[post].body, QByteArray("userId=S1001&value=10"));
        QVERIFY(!shown(tp, "Reward_View"));
        // The list is reloaded after the server answered.
        const int rosters = urls(tp, "getStudentsByClass").size();
        QVERIFY(tp.http.reply(post, FakeReply::text("success")));
        QCOMPARE(urls(tp, "getStudentsByClass").size(), rosters + 1);
    }

    void failedRedemptionKeepsTheList() {
        TestPlatform tp;
        signInTeacher(tp);
        LearnRecTeacherSystem* t = open(tp);
        openStars(tp);
        click(tp, "Stars 1/OpenRewadViewBtn");
        QTest::keyClicks(qobject_cast<QLineEdit*>(tp.find("Reward_InputPoint")), "2");
        click(tp, "RewardStar_Btn");
        const int rosters = urls(tp, "getStudentsByClass").size();
        QVERIFY(tp.http.replyTo("addStarChange", FakeReply::error(500)));
        QCOMPARE(urls(tp, "getStudentsByClass").size(), rosters);
        QCOMPARE(t->RewardStarItem.size(), 3);
        QVERIFY(!shown(tp, "Loading"));
    }

    void correctingTheLatestRedemption_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("sent");      // the request's path end, "" for none
        QTest::addColumn<QString>("remaining"); // on the star row afterwards
        QTest::newRow("7 of 10") << "7"
                                 << "editStarChange/77/7"
                                 << "3";
        QTest::newRow("all 10") << "10"
                                << "editStarChange/77/10"
                                << "0";
        QTest::newRow("above the total") << "11"
                                         << ""
                                         << "6";
        QTest::newRow("zero") << "0"
                              << ""
                              << "6";
    }
    void correctingTheLatestRedemption() {
        QFETCH(QString, typed);
        QFETCH(QString, sent);
        QFETCH(QString, remaining);
        TestPlatform tp;
        signInTeacher(tp);
        open(tp);
        click(tp, "Tool_RewardStar");
        QVERIFY(tp.http.replyTo("getStudentsByClass", FakeReply::json(kRoster3)));
        QVERIFY(
            tp.http.replyTo("getStars/S1001",
                            FakeReply::json(R"([{"earnStars":10,"usedStars":-4,"nowStars":6}])")));
        click(tp, "Stars 1/OpenRewadViewBtn");
        click(tp, "RewardRecord_Btn");
        QVERIFY(shown(tp, "RewardRecord_View"));
        QCOMPARE(text(tp, "RewardRecord_Name"), QStringLiteral("王小明 Tom"));
        QCOMPARE(text(tp, "RewardRecord_Amount"), QStringLiteral("6"));
        QVERIFY(tp.http.replyTo("getStarHistoryById/S1001", FakeReply::json(R"([
            {"date":"2024-05-02T09:00:00","value":-4,"Id":77},
            {"date":"2024-03-18T15:30:00","value":-5,"Id":12}])")));
        QCOMPARE(text(tp, "RewardRecord_View/Reward 1/RewardAmount"), QStringLiteral("4"));
        QCOMPARE(text(tp, "RewardRecord_View/Reward 1/RewardDate"), QStringLiteral("2024-05-02"));
        QVERIFY(shown(tp, "RewardRecord_View/Reward 1/FixBtn"));
        QVERIFY(!shown(tp, "RewardRecord_View/Reward 2/FixBtn"));

        click(tp, "RewardRecord_View/Reward 1/FixBtn");
        auto* fix = qobject_cast<QLineEdit*>(tp.find("RewardRecord_View/Reward 1/FixInput"));
        QVERIFY(shown(tp, "RewardRecord_View/Reward 1/FixInput"));
        QVERIFY(!shown(tp, "RewardRecord_View/Reward 1/RewardAmountObj"));
        QCOMPARE(fix->text(), QStringLiteral("0"));
        fix->clear();
        QTest::keyClicks(fix, typed);
        const int before = tp.http.count();
        click(tp, "RewardRecord_View/Reward 1/FixConfirm");
        QVERIFY(shown(tp, "RewardRecord_View/Reward 1/RewardAmountObj"));
        QCOMPARE(text(tp, "Stars 1/RemainingText"), remaining);
        if (sent.isEmpty()) {
            QCOMPARE(tp.http.count(), before);
            return;
        }
        QCOMPARE(tp.http.count(), before + 1);
        QVERIFY(tp.http.sent().last().url.endsWith("/api/appStudents/" + sent));
        // The answer reloads the history, with the new amount left.
        QVERIFY(tp.http.replyTo("editStarChange", FakeReply::text("success")));
        QCOMPARE(text(tp, "RewardRecord_Amount"), remaining);
        QCOMPARE(urls(tp, "getStarHistoryById/S1001").size(), 2);
    }

    void historyOfAStudentLeftIsDropped() {
        TestPlatform tp;
        signInTeacher(tp);
        LearnRecTeacherSystem* t = open(tp);
        openStars(tp);
        click(tp, "Stars 1/OpenRewadViewBtn");
        click(tp, "RewardRecord_Btn");
        click(tp, "RewardRecord_Back");
        QVERIFY(tp.http.replyTo("getStudentsByClass", FakeReply::json(kRoster3)));
        click(tp, "Stars 2/OpenRewadViewBtn");
        click(tp, "RewardRecord_Btn");
        QVERIFY(tp.http.replyTo(
            "getStarHistoryById/S1001",
            FakeReply::json(R"([{"date":"2024-01-01T00:00:00","value":-9,"Id":5}])")));
        QCOMPARE(t->RewardRecordItem.size(), 0);
        QVERIFY(tp.http.replyTo("getStarHistoryById/S1002", FakeReply::json("[]")));
        QVERIFY(shown(tp, "RewardRecord_View/RewardRecord_Content_Empty"));
    }
};

QTEST_MAIN(TstLearnRecTeacher)
#include "tst_learnrec_teacher.moc"
