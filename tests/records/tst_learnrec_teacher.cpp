// The teacher view of the learning-record screen against the fake server.
#include "RecordFixtures.h"
#include "records/LearnRecStudentSystem.h"
#include "records/LearnRecTeacherSystem.h"
#include "records/RecordScreens.h"
#include "records/TeacherTexts.h"
#include "records/ui/ScoreBar.h"
#include "shell/GoSenceTool.h"
#include "shell/ScreenHeader.h"
#include "testsupport/Finger.h"
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollArea>
#include <QtTest>

using namespace zuvo;
using namespace zuvo::test;

namespace {
// Units 512 (4 lessons) and 513 (3 lessons) around a review unit; one listening test, two
// quizzes (one a review), one test.
const QByteArray kGradeCourse = R"([{"datas":[
    {"type":"0","units":[{"Id":512,"review":0,"title":"Unit 1","lessonCount":4},
        {"Id":519,"review":1,"title":"Review","lessonCount":1},
        {"Id":513,"review":0,"title":"Unit 2","lessonCount":3}]},
    {"type":"1","units":[{"Id":601,"review":0,"title":"OLT 2","lessonCount":0}]},
    {"type":"2","units":[{"Id":701,"review":0,"title":"Quiz A","lessonCount":0},
        {"Id":702,"review":1,"title":"Quiz R","lessonCount":0}]},
    {"type":"3","units":[{"Id":801,"review":0,"title":"Final","lessonCount":0}]}]}])";
// The two rows differ on purpose. The first score is a JSON number and the second a JSON text, and
// both have to be read: the save test expects "95" to go back to the server as the number 95. One
// row has "enableCount" 0 and the other 1, so a mix-up of the two states shows.
const QByteArray kTwoScores = R"([
    {"userId":"S1001","userName":"王小明","EnglishName":"Tom","score":80,"enableCount":0},
    {"userId":"S1002","userName":"陳美麗","EnglishName":"Amy","score":"95","enableCount":1}])";
// The weights come as percentages in text form, two of them with a half: 20 + 30.5 + 25 + 24.5 =
// 100. The screen keeps them as fractions, so "30.5" has to arrive as 0.305.
const QByteArray kRates = R"([{"DataResponse":{"LoginResult":"驗證成功",
    "Score01":"20","Score02":"30.5","Score03":"25","Score04":"24.5"}}])";
} // namespace

// Every test builds its own TestPlatform, signs a teacher in, opens the screen and then plays the
// server by hand: a click sends a request, the request stays open, and the test answers it when it
// wants to. That is what makes late, failed and out-of-order replies testable. A slot ending in
// "_data" supplies the rows for the slot of the same name, and Qt Test runs that slot once per
// row.
class TstLearnRecTeacher : public QObject {
    Q_OBJECT

    // Opens the screen as a teacher; photos have none, everything else waits for the test.
    LearnRecTeacherSystem* open(TestPlatform& tp, const QByteArray& course = kCourse) {
        // Only routed requests get an answer without the test's help. The photo and course
        // requests are routed because nearly all tests need them out of the way; a request without
        // a route waits for replyTo or reply.
        tp.http.route(QStringLiteral("getPhoto/"), FakeReply::json("\"no photo\""));
        tp.http.route(QStringLiteral("getCourseByCode/"), FakeReply::json(course));
        // The screens have to be registered before the load, which finds the screen by its name.
        registerRecordScreens(*tp.screens);
        tp.screens->load(QString::fromLatin1(ScreenName::LearningRecord));
        tp.settle();
        // The result is null when the screen did not come up as a teacher's. Most tests use it
        // unchecked; the weights test is the one that verifies it.
        return tp.screens->current()->findChild<LearnRecTeacherSystem*>();
    }
    // A missing widget, or one that is not a label, gives the text "(missing)" instead of a null
    // pointer, so a wrong path shows up as a readable mismatch in QCOMPARE and does not crash the
    // run.
    static QString text(TestPlatform& tp, const QString& path) {
        auto* l = qobject_cast<QLabel*>(tp.find(path));
        return l ? l->text() : QStringLiteral("(missing)");
    }
    // Visibility is measured against the current screen, so the answer does not depend on whether
    // the window itself is on the display. A path that finds nothing counts as not shown, so a
    // negated check cannot tell a hidden widget from a misspelt path; pair it with a positive
    // check of the same path where that matters.
    static bool shown(TestPlatform& tp, const QString& path) {
        QWidget* w = tp.find(path);
        return w && w->isVisibleTo(tp.screens->current());
    }
    static void click(TestPlatform& tp, const QString& path) {
        auto* b = qobject_cast<QAbstractButton*>(tp.find(path));
        // The verify macro returns from this helper only. The failure is recorded, but the calling
        // test runs on with its next line.
        QVERIFY2(b, qPrintable(path));
        QTest::mouseClick(b, Qt::LeftButton);
    }
    // The addresses come in the order in which find lists the requests. Callers compare the size
    // before and after a step to see whether a new request went out, and take first() or last()
    // for the oldest or newest one.
    static QStringList urls(TestPlatform& tp, const QString& part) {
        QStringList out;
        for (int i : tp.http.find(part))
            out << tp.http.sent()[i].url;
        return out;
    }
    // The class star list with three students holding 10, 0 and (empty reply) stars.
    void openStars(TestPlatform& tp) {
        // The screen must be on the tool menu here. The roster reply builds the rows, and each row
        // then asks for its own star summary, so the roster has to be answered before the three
        // summaries. Used stars arrive as a negative number: 14 earned and -4 used leave 10.
        click(tp, "Tool_RewardStar");
        QVERIFY(tp.http.replyTo("getStudentsByClass/TP01/C101", FakeReply::json(kRoster3)));
        QVERIFY(
            tp.http.replyTo("getStars/S1001",
                            FakeReply::json(R"([{"earnStars":14,"usedStars":-4,"nowStars":10}])")));
        QVERIFY(tp.http.replyTo(
            "getStars/S1002", FakeReply::json(R"([{"earnStars":3,"usedStars":-3,"nowStars":0}])")));
        // An empty array is a valid answer for a student who has no star record; the row then has
        // to show zeros.
        QVERIFY(tp.http.replyTo("getStars/S1003", FakeReply::json("[]")));
    }

    // The grade view of grade input (tool 0) or the class search (tool 1), course loaded.
    LearnRecTeacherSystem* openGrades(TestPlatform& tp, bool search = false) {
        // The course with review units, quizzes and tests replaces the default one, since the
        // grade lists are built from its "datas" entries.
        LearnRecTeacherSystem* t = open(tp, kGradeCourse);
        click(tp, search ? "Tool_ClassGrade" : "Tool_GradeInput");
        tp.settle();
        return t;
    }
    // Grade input on Lesson3 of unit 512 with two students' scores.
    LearnRecTeacherSystem* openLesson3(TestPlatform& tp) {
        // No unit is clicked: the first unit, 512, is already chosen when grade input opens, so
        // the third book row is its Lesson3.
        LearnRecTeacherSystem* t = openGrades(tp);
        click(tp, "GradeInput_BookContent/Book 3/SelectBook");
        // A failed reply is reported with qWarning, because QVERIFY expands to a plain return and
        // so does not compile in a function that returns a value.
        if (!tp.http.replyTo("getScoresByClass/TP01/C101/512/3", FakeReply::json(kTwoScores)))
            qWarning("no class-score request for lesson 3");
        return t;
    }
    // Reads the visible names through the LearnRecTeachPreb that belongs to each row widget, so
    // the order of the list is checked along with its content.
    static QStringList names(const QList<QWidget*>& rows) {
        QStringList out;
        for (QWidget* r : rows)
            out << LearnRecTeachPreb::of(r)->NameText->text();
        return out;
    }

  private slots:
    // Each row gives a server reply, the four fractions to store and the four labels. Labels drop
    // the decimals and do not round: 39.5 is stored as 0.395 but reads "39%", and 30.5 reads
    // "30%".
    void weights_data() {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QList<float>>("rates");
        QTest::addColumn<QStringList>("labels");
        QTest::newRow("percent texts") << kRates << QList<float>{0.2f, 0.305f, 0.25f, 0.245f}
                                       << QStringList{"20%", "30%", "25%", "24%"};
        // The weights may be JSON numbers, texts or a mixture of both. 20.50 and "10.00" must give
        // 0.205 and 0.1.
        QTest::newRow("numbers with decimals")
            << QByteArray(R"([{"DataResponse":{"LoginResult":"驗證成功",
                "Score01":20.50,"Score02":"10.00","Score03":"30","Score04":"39.5"}}])")
            << QList<float>{0.205f, 0.1f, 0.3f, 0.395f} << QStringList{"20%", "10%", "30%", "39%"};
        // The weights count only when "LoginResult" holds the success text. Here it does not, so
        // even the well-formed "20" is ignored.
        QTest::newRow("not validated keeps 0")
            << QByteArray(R"([{"DataResponse":{"LoginResult":"失敗","Score01":"20"}}])")
            << QList<float>{0, 0, 0, 0} << QStringList{"0%", "0%", "0%", "0%"};
        // The four weights are taken together or not at all. "Score01" is a good 20, yet it must
        // not be stored when "ten" follows it, or the screen would work with half a set.
        QTest::newRow("one weight not a number keeps all")
            << QByteArray(R"([{"DataResponse":{"LoginResult":"驗證成功",
                "Score01":"20","Score02":"ten","Score03":"25","Score04":"24.5"}}])")
            << QList<float>{0, 0, 0, 0} << QStringList{"0%", "0%", "0%", "0%"};
        for (const char* huge : {"1e65", "inf", "nan"})
            QTest::addRow("weight %s keeps all", huge)
                << QByteArray(R"([{"DataResponse":{"LoginResult":"驗證成功",
                "Score01":"20","Score02":")" +
                              QByteArray(huge) + R"(","Score03":"25","Score04":"24.5"}}])")
                << QList<float>{0, 0, 0, 0} << QStringList{"0%", "0%", "0%", "0%"};
    }
    void weights() {
        QFETCH(QByteArray, reply);
        QFETCH(QList<float>, rates);
        QFETCH(QStringList, labels);
        TestPlatform tp;
        // Signing in comes before the load because the screen has to open in its teacher form; the
        // checks below look for the teacher view and for a hidden student view.
        signInTeacher(tp);
        LearnRecTeacherSystem* t = open(tp);
        QVERIFY(t);
        QVERIFY(shown(tp, "TeacherSence"));
        QVERIFY(!shown(tp, "StudentView"));
        QVERIFY(shown(tp, "ToolImage"));
        QVERIFY(tp.http.replyTo("api/appScore/getRate/TP01/C101", FakeReply::json(reply)));
        const float got[4] = {t->HomeWorkRate, t->OLTRate, t->QuizRate, t->TestRate};
        // qFuzzyCompare is a relative comparison and is of no use when one side is 0, which
        // several rows expect. Adding 1 to both sides avoids that: 0 against 0 becomes 1 against
        // 1.
        for (int i = 0; i < 4; ++i)
            QVERIFY2(qFuzzyCompare(1.0f + got[i], 1.0f + rates[i]), qPrintable(QString::number(i)));
        QCOMPARE((QStringList{text(tp, "HomeworkRateText"), text(tp, "HeartingRateText"),
                              text(tp, "QuizRateText"), text(tp, "ExamRateText")}),
                 labels);
        // The failure line must be logged exactly when the reply was refused. The first expected
        // rate serves as the sign of that, so a new row for an accepted reply needs a first weight
        // other than 0.
        QCOMPARE(tp.log.contains(QStringLiteral("取得成績比率失敗")), rates[0] == 0);
    }

    void rosterShapes_data() {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QStringList>("names");
        // A class of one arrives as a bare object under "Student" and not as an array of one. The
        // screen has to make a single row of it.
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
        // The tool menu goes away on the click itself, while the roster request is still open; the
        // record page is checked only after the reply.
        QVERIFY(!shown(tp, "ToolImage"));
        QVERIFY(tp.http.replyTo("getStudentsByClass/TP01/C101", FakeReply::json(reply)));
        QVERIFY(shown(tp, "PresonalRecord_View"));
        QCOMPARE(t->SelectStudentItem.size(), names.size());
        for (int i = 0; i < names.size(); ++i) {
            const LearnRecTeachPreb* p = LearnRecTeachPreb::of(t->SelectStudentItem[i]);
            // Index counts from 0, whereas the widget names count from 1: the row "Student 1" has
            // Index 0. The tests below use both, names for clicks and indexes for direct calls.
            QCOMPARE(p->Index, i);
            QCOMPARE(p->NameText->text(), names[i]);
        }
        // One photo query per student, as a student's photo.
        QCOMPARE(urls(tp, "getPhoto/").size(), names.size());
        if (!names.isEmpty()) QVERIFY(urls(tp, "getPhoto/").first().endsWith("/9"));
        // The placeholder for an empty list has to appear for no students and stay away otherwise,
        // so one comparison covers both directions.
        QCOMPARE(shown(tp, "SelectStudent_Content_Empty"), names.isEmpty());
        QVERIFY(!tp.log.all().contains(QStringLiteral("a&b")));
    }

    // Real touch events on a long roster: a flick that starts on a student's row scrolls on and
    // opens nothing; a tap opens that student's record.
    void rosterByFinger() {
        TestPlatform tp;
        signInTeacher(tp);
        open(tp);
        click(tp, "Tool_PersonalRecord");
        // Thirty students are used so that the list is taller than its viewport; with a short
        // roster there would be nothing to scroll and the flick would prove nothing.
        QByteArray roster = R"({"DataResponse":{"Student":[)";
        // The number for %2 is 1000 + i and fills all its places in one call, so i = 1 gives
        // S1001, R1001 and E1001. The separator %1 is empty for the first student and a comma for
        // the others, which keeps the array valid JSON.
        for (int i = 1; i <= 30; ++i)
            roster +=
                QStringLiteral(R"(%1{"ID":"S%2","PWD":"p","RealName":"R%2","EnglishName":"E%2"})")
                    .arg(i > 1 ? "," : "")
                    .arg(1000 + i)
                    .toUtf8();
        QVERIFY(tp.http.replyTo("getStudentsByClass", FakeReply::json(roster + "]}}")));
        tp.settle();
        QWidget* first = tp.find("Student 1/OpenStudentRecord_Teacher");
        QVERIFY(first);
        QScrollArea* area = nullptr;
        // Climbs from the row to the nearest scroll area around it, so the test needs no name for
        // that area and follows the row if the page is built differently.
        for (QWidget* p = first; p && !area; p = p->parentWidget())
            area = qobject_cast<QScrollArea*>(p);
        QVERIFY(area);
        // The scroll range is set by the layout, which may need a few more turns of the event
        // loop; QTRY_VERIFY waits for it instead of checking once.
        QTRY_VERIFY(area->verticalScrollBar()->maximum() > 0);

        // A short drag that lets go on the row it started on opens nothing.
        Finger::drag(first, first->rect().center(), QPoint(0, -60), 6);
        tp.settle();
        QVERIFY(!tp.http.wasSent("getRecord/"));
        area->verticalScrollBar()->setValue(0); // the drag flicked the list on
        // The starting point is converted from the row's coordinates to the viewport's, so that
        // the flick begins on the row that would open a record if it were taken for a tap.
        Finger::flickScrollsOn(area, first->mapTo(area->viewport(), first->rect().center()));
        // The checks inside the Finger helper return from the helper only. Without this line the
        // test would go on after a failed flick and add misleading failures.
        if (QTest::currentTestFailed()) return;
        QVERIFY(!tp.http.wasSent("getRecord/"));

        // Back to the top first, since the flick has moved the list and the tap has to hit the
        // first row where it can be seen.
        area->verticalScrollBar()->setValue(0);
        Finger::tap(first);
        tp.settle();
        QVERIFY(tp.http.wasSent("getRecord/S1001/"));
    }

    // Opens one student's record, goes back and opens another's while the first one's requests are
    // still unanswered. Everything on show and every new request must then belong to the second
    // student.
    void studentRecordIsThatStudents() {
        TestPlatform tp;
        signInTeacher(tp);
        LearnRecTeacherSystem* t = open(tp);
        click(tp, "Tool_PersonalRecord");
        QVERIFY(tp.http.replyTo("getStudentsByClass", FakeReply::json(kRoster3)));
        click(tp, "Student 1/OpenStudentRecord_Teacher");
        tp.settle();
        // The first student's record really has to be requested, otherwise the late replies
        // further down would have nothing to answer.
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
        // The student's password holds a "#", which has to be sent as %23 in a form body: "p#2"
        // becomes "p%232". Sent raw, it would not be encoded as form data requires.
        QVERIFY(tp.http.wasSent("UserID=S1002&UserPWD=p%232&Identity=S&ClassCode=C101"));
        // The first student's replies come late: they change nothing.
        QVERIFY(
            tp.http.replyTo("getStars/S1001",
                            FakeReply::json(R"([{"earnStars":50,"usedStars":0,"nowStars":50}])")));
        // The line still has its starting wording, "Total" and "Redeemed". The filled line says
        // "Earned" and "Spent", so the two states differ even when all the numbers are zero.
        QCOMPARE(text(tp, "StarInfoText"),
                 QStringLiteral("Total 000 | Redeemed 000 | Remaining 000"));
        QVERIFY(tp.http.replyTo(
            "getStars/S1002", FakeReply::json(R"([{"earnStars":5,"usedStars":-1,"nowStars":4}])")));
        // The numbers are padded to three digits, and the negative "usedStars" is shown without
        // its sign: -1 reads 001.
        QCOMPARE(text(tp, "StarInfoText"),
                 QStringLiteral("Earned 005 | Spent 001 | Remaining 004"));
        // A teacher sees every game row and no star-history button.
        QVERIFY(tp.find("OpenRewardBtn")->isHidden());
        // The game right is taken away before the item is chosen again, so a "Word" row that is
        // still there shows that the right is not applied to a teacher's view. isHidden looks at
        // the widget's own hide state, whatever page it is on.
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
        // The password went out in the request above, so this checks that the request did not
        // leave it readable in the log.
        QVERIFY(!tp.log.all().contains(QStringLiteral("p#2")));
    }

    // The teacher's look at a record has no error branch and no "no scores" line for the
    // listening tests: such replies only add no rows.
    void teachersListeningTestIsQuiet_data() {
        // Each row pairs a reply with the text that must not turn up in the log.
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QString>("unlogged");
        QTest::newRow("error") << QByteArray("<R><ErrorMessage>帳號錯誤</ErrorMessage></R>")
                               << "帳號錯誤";
        QTest::newRow("no tests") << QByteArray("<R><TotalNumber>0</TotalNumber></R>")
                                  << "查無成績";
    }
    void teachersListeningTestIsQuiet() {
        QFETCH(QByteArray, reply);
        QFETCH(QString, unlogged);
        TestPlatform tp;
        signInTeacher(tp);
        open(tp);
        click(tp, "Tool_PersonalRecord");
        QVERIFY(tp.http.replyTo("getStudentsByClass", FakeReply::json(kRoster3)));
        click(tp, "Student 2/OpenStudentRecord_Teacher");
        tp.settle();
        // The listening-test service answers in XML, and its request is recognised by the user id
        // in it, as the request has to be the chosen student's.
        QVERIFY(tp.http.replyTo("UserID=S1002", FakeReply::text(reply)));
        // The record is shown by a LearnRecStudentSystem inside the teacher's screen, and the
        // listening-test rows are held there, not in the teacher's object.
        auto* record = tp.screens->current()->findChild<LearnRecStudentSystem*>();
        QVERIFY(record);
        QCOMPARE(record->AllHearingTest.size(), 0);
        QVERIFY2(!tp.log.contains(unlogged), qPrintable(tp.log.all()));
    }

    // Times are cut to whole minutes and the seconds are dropped. 7384 s is 2 hours and 184 s,
    // which is 3 minutes with 4 s left over; 45296 s is 12 hours and 2096 s, which is 34 minutes.
    // Below one minute the text still has both parts.
    void logTimes_data() {
        QTest::addColumn<int>("seconds");
        QTest::addColumn<QString>("shown");
        QTest::newRow("59 s") << 59 << "0時0分";
        QTest::newRow("one hour") << 3600 << "1時0分";
        QTest::newRow("7384 s") << 7384 << "2時3分";
        QTest::newRow("45296 s") << 45296 << "12時34分";
    }
    void logTimes() {
        QFETCH(int, seconds);
        QFETCH(QString, shown);
        QCOMPARE(logTimeText(seconds), shown);
    }

    // The rows read the same in every language.
    void classLogTimeRows_data() {
        // The language numbers are the ones the sign-in helper takes: 0 English, 1 Traditional and
        // 2 Simplified Chinese.
        QTest::addColumn<int>("language");
        QTest::newRow("English") << 0;
        QTest::newRow("Traditional") << 1;
        QTest::newRow("Simplified") << 2;
    }
    void classLogTimeRows() {
        QFETCH(int, language);
        TestPlatform tp;
        signInTeacher(tp, language);
        LearnRecTeacherSystem* t = open(tp);
        click(tp, "Tool_ClassRecord");
        QStringList rows;
        // Ten rows are needed to see both a padded and a two-digit row number. The day is i % 9 +
        // 1, which keeps it to one digit behind the fixed "0": i = 9 gives day 1 again and not
        // "010".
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
        // The time of day is cut off, leaving the date as the server wrote it. Row 2 is i = 1, so
        // its day is 2.
        QCOMPARE(text(tp, "LogTime 2/LoginLastData"), QStringLiteral("2024-05-02"));
        // Row 5 is i = 4 with 4000 s: one hour and 400 s, which is 6 minutes with 40 s dropped.
        QCOMPARE(text(tp, "LogTime 5/TotalTime"), QStringLiteral("1時6分"));
        // The property goes by the index from 0, so the row named 2 has index 1 and is the odd
        // one. It sets the rows apart in turn.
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
        // The rights are changed after the sign-in, which sets up the session, and before the
        // screen is opened.
        r.record_person = r.record_class = r.record_star = 0;
        open(tp);
        // Opening the screen has already sent requests of its own, so the check compares the count
        // around the click and does not expect zero.
        const int before = tp.http.count();
        click(tp, tool);
        QCOMPARE(tp.http.count(), before);
        QVERIFY(shown(tp, "NoRightPrompt"));
        // The tool menu stays up behind the prompt: a refused tool must not switch pages.
        QVERIFY(shown(tp, "ToolImage"));
    }

    void starListAndRedemption() {
        TestPlatform tp;
        signInTeacher(tp);
        open(tp);
        openStars(tp);
        QVERIFY(shown(tp, "RewardStar_View"));
        QCOMPARE(text(tp, "Stars 1/IndexText"), QStringLiteral("01"));
        // Server and screen differ in sign: "usedStars" is -4, while the row shows 4 redeemed.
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
        // Only the digit survives out of "-3x", so a negative amount cannot be entered from the
        // keyboard.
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
        // The index of the last matching request is negative when there is none; it has to be
        // checked before it is used to look into the list of sent requests.
        QVERIFY(post >= 0);
        QCOMPARE(tp.http.sent()[post].body, QByteArray("userId=S1001&value=10"));
        // The page closes as soon as the request is sent, without waiting for the server.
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
        // After a server error the list must not be reloaded or emptied, and the wait view has to
        // go away; otherwise the teacher would be stuck behind it.
        QVERIFY(tp.http.replyTo("addStarChange", FakeReply::error(500)));
        QCOMPARE(urls(tp, "getStudentsByClass").size(), rosters);
        QCOMPARE(t->RewardStarItem.size(), 3);
        QVERIFY(!shown(tp, "Loading"));
    }

    void redemptionLimits_data() {
        // A null array and an empty one mean different things in this table. For the summary, null
        // stands for a request that fails; for the expected body, emptiness means that nothing may
        // be sent.
        QTest::addColumn<QByteArray>("summary"); // of the first student; null: the request failed
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QByteArray>("sent"); // the form body; empty: nothing reaches the server
        const QByteArray ten = R"([{"earnStars":14,"usedStars":-4,"nowStars":10}])";
        QTest::newRow("above what remains") << ten << "11" << QByteArray();
        QTest::newRow("far above") << ten << "999999" << QByteArray();
        QTest::newRow("all that remains") << ten << "10" << QByteArray("userId=S1001&value=10");
        // The amount goes out as a number and not as the typed text, so "007" is sent as 7. The
        // correction of an older redemption behaves differently: there the text goes out as typed.
        QTest::newRow("leading zeros") << ten << "007" << QByteArray("userId=S1001&value=7");
        QTest::newRow("zero") << ten << "0" << QByteArray();
        QTest::newRow("nothing left")
            << QByteArray(R"([{"earnStars":3,"usedStars":-3,"nowStars":0}])") << "1"
            << QByteArray();
        // With no summary the row has nothing to redeem, so even one star is refused. A failed
        // request must not be taken for an unlimited balance.
        QTest::newRow("summary never came") << QByteArray() << "1" << QByteArray();
    }
    void redemptionLimits() {
        QFETCH(QByteArray, summary);
        QFETCH(QString, typed);
        QFETCH(QByteArray, sent);
        TestPlatform tp;
        signInTeacher(tp);
        open(tp);
        click(tp, "Tool_RewardStar");
        QVERIFY(tp.http.replyTo("getStudentsByClass", FakeReply::json(kRoster3)));
        QVERIFY(tp.http.replyTo("getStars/S1001", summary.isNull() ? FakeReply::error(500)
                                                                   : FakeReply::json(summary)));
        click(tp, "Stars 1/OpenRewadViewBtn");
        auto* input = qobject_cast<QLineEdit*>(tp.find("Reward_InputPoint"));
        // insert changes the text in one step, whereas keyClicks goes digit by digit. The limit
        // therefore has to hold for a whole amount arriving at once, not just for the digit that
        // crosses it.
        input->insert(typed); // pasted: the whole amount at once
        click(tp, "RewardStar_Btn");
        const QList<int> posts = tp.http.find("addStarChange");
        // A refusal keeps the page open and empties the field, so the teacher can type another
        // amount straight away.
        if (sent.isEmpty()) {
            QVERIFY(posts.isEmpty());
            QVERIFY(shown(tp, "Reward_View"));
            QVERIFY(input->text().isEmpty());
            return;
        }
        QCOMPARE(posts.size(), 1);
        QCOMPARE(tp.http.sent()[posts[0]].body, sent);
    }

    // The upper limit of a correction is what remains plus what the redemption took: 6 + 4 = 10.
    // Correcting 4 to 7 leaves 10 - 7 = 3, and correcting it to 10 leaves 0. Both 11 and 0 are
    // refused and leave the 6 as it was.
    void correctingTheLatestRedemption_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("afterTheZero"); // typed behind the "0" the field opens with
        QTest::addColumn<QString>("sent");      // the request's path end, "" for none
        QTest::addColumn<QString>("remaining"); // on the star row afterwards
        QTest::addColumn<bool>("refused");      // the server refuses the correction
        QTest::newRow("7 of 10") << "7" << false << "editStarChange/77/7"
                                 << "3" << false;
        QTest::newRow("all 10") << "10" << false << "editStarChange/77/10"
                                << "0" << false;
        // The field opens with "0", and a 7 typed behind it makes "07". That text goes into the
        // path unchanged, while the count still treats it as 7.
        QTest::newRow("typed after the 0") << "7" << true << "editStarChange/77/07"
                                           << "3" << false;
        QTest::newRow("above the total") << "11" << false << ""
                                         << "6" << false;
        QTest::newRow("zero") << "0" << false << ""
                              << "6" << false;
        QTest::newRow("7 of 10, refused: the count before it is back")
            << "7" << false << "editStarChange/77/7"
            << "3" << true;
    }
    void correctingTheLatestRedemption() {
        QFETCH(QString, typed);
        QFETCH(bool, afterTheZero);
        QFETCH(QString, sent);
        QFETCH(QString, remaining);
        QFETCH(bool, refused);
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
        // The newest entry comes first, and only that one may be corrected, which is why the
        // second row must not have the button. Its "Id", 77, is what the correction request names
        // later.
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
        // Emptying the field is how a user who replaces the zero is imitated; left in place, the
        // digits go behind it.
        if (!afterTheZero) fix->clear();
        QTest::keyClicks(fix, typed);
        const int before = tp.http.count();
        click(tp, "RewardRecord_View/Reward 1/FixConfirm");
        // The row returns to its plain amount after any confirmation, whether the number was
        // accepted or not.
        QVERIFY(shown(tp, "RewardRecord_View/Reward 1/RewardAmountObj"));
        // The star row is changed before the server has answered: with 7 typed it already reads 3
        // here, while the request is still open.
        QCOMPARE(text(tp, "Stars 1/RemainingText"), remaining);
        if (sent.isEmpty()) {
            QCOMPARE(tp.http.count(), before);
            return;
        }
        QCOMPARE(tp.http.count(), before + 1);
        QVERIFY(tp.http.sent().last().url.endsWith("/api/appStudents/" + sent));
        if (refused) {
            QVERIFY(tp.http.replyTo("editStarChange", FakeReply::error(500)));
            // The early change has to be taken back when the server refuses. The 3 becomes the 6
            // from before the correction.
            QCOMPARE(text(tp, "Stars 1/RemainingText"), QStringLiteral("6"));
            // One request is the one that opened the history; a refusal must not ask for it again.
            QCOMPARE(urls(tp, "getStarHistoryById/S1001").size(), 1);
            return;
        }
        // The answer reloads the history, with the new amount left.
        QVERIFY(tp.http.replyTo("editStarChange", FakeReply::text("success")));
        QCOMPARE(text(tp, "RewardRecord_Amount"), remaining);
        QCOMPARE(urls(tp, "getStarHistoryById/S1001").size(), 2);
    }

    void starChangesAnsweredAfterLeaving_data() {
        QTest::addColumn<bool>("correction"); // else a redemption
        QTest::newRow("redemption, then the tool menu") << false;
        QTest::newRow("correction, then the star list") << true;
    }
    // A reply may come when the teacher has already left the page that sent the request. The
    // change is done on the server, but the reply must not bring its old page back.
    void starChangesAnsweredAfterLeaving() {
        QFETCH(bool, correction);
        TestPlatform tp;
        signInTeacher(tp);
        open(tp);
        openStars(tp);
        click(tp, "Stars 1/OpenRewadViewBtn");
        if (!correction) {
            QTest::keyClicks(qobject_cast<QLineEdit*>(tp.find("Reward_InputPoint")), "2");
            click(tp, "RewardStar_Btn");
            QVERIFY(tp.http.wasSent("addStarChange"));
            click(tp, "RewardStar_Back");
            // Counted after leaving, so that a reload started by the late answer would show as a
            // larger number.
            const int rosters = urls(tp, "getStudentsByClass").size();
            QVERIFY(tp.http.replyTo("addStarChange", FakeReply::text("success")));
            // The answer does not pull the star list back over the tool menu.
            QVERIFY(shown(tp, "ToolImage"));
            QVERIFY(!shown(tp, "RewardStar_View"));
            QCOMPARE(urls(tp, "getStudentsByClass").size(), rosters);
            return;
        }
        click(tp, "RewardRecord_Btn");
        QVERIFY(tp.http.replyTo(
            "getStarHistoryById/S1001",
            FakeReply::json(R"([{"date":"2024-05-02T09:00:00","value":-4,"Id":77}])")));
        click(tp, "RewardRecord_View/Reward 1/FixBtn");
        auto* fix = qobject_cast<QLineEdit*>(tp.find("RewardRecord_View/Reward 1/FixInput"));
        fix->clear();
        QTest::keyClicks(fix, "3");
        click(tp, "RewardRecord_View/Reward 1/FixConfirm");
        QVERIFY(tp.http.wasSent("editStarChange/77/3"));
        // Going back from the history asks for the star list again. That roster request stays open
        // while the correction is answered, and is answered itself further down.
        click(tp, "RewardRecord_Back");
        const int histories = urls(tp, "getStarHistoryById").size();
        QVERIFY(tp.http.replyTo("editStarChange", FakeReply::text("success")));
        // The history left is not opened again; the reloaded list comes up as asked.
        QVERIFY(!shown(tp, "RewardRecord_View"));
        QCOMPARE(urls(tp, "getStarHistoryById").size(), histories);
        // The reload the teacher asked for has to survive the late answer: it still opens the star
        // list, and the history stays closed.
        QVERIFY(tp.http.replyTo("getStudentsByClass", FakeReply::json(kRoster3)));
        QVERIFY(shown(tp, "RewardStar_View"));
        QVERIFY(!shown(tp, "RewardRecord_View"));
    }

    void starSummaryOfARowRebuiltIsDropped() {
        TestPlatform tp;
        signInTeacher(tp);
        LearnRecTeacherSystem* t = open(tp);
        click(tp, "Tool_RewardStar");
        QVERIFY(tp.http.replyTo("getStudentsByClass", FakeReply::json(kRoster3)));
        // The index of the old request is kept because the rebuilt row sends one to the same
        // address, and a search by address could not tell the two apart.
        const int first = tp.http.last("getStars/S1001");
        click(tp, "RewardStar_Back");
        click(tp, "Tool_RewardStar");
        QVERIFY(tp.http.replyTo("getStudentsByClass", FakeReply::json(kRoster3)));
        QCOMPARE(t->RewardStarItem.size(), 3);
        // The old row is gone and its summary request with it; the new row waits for its own.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // reply returns false because there is no open request left at that index. An answer of 9
        // stars can therefore not reach the new row, which still shows 0.
        QVERIFY(!tp.http.reply(first, FakeReply::json(R"([{"nowStars":9}])")));
        QCOMPARE(text(tp, "Stars 1/RemainingText"), QStringLiteral("0"));
        QVERIFY(tp.http.replyTo(
            "getStars/S1001", FakeReply::json(R"([{"earnStars":5,"usedStars":-1,"nowStars":4}])")));
        QCOMPARE(text(tp, "Stars 1/RemainingText"), QStringLiteral("4"));
    }

    void historyOfAStudentLeftIsDropped() {
        TestPlatform tp;
        signInTeacher(tp);
        LearnRecTeacherSystem* t = open(tp);
        openStars(tp);
        click(tp, "Stars 1/OpenRewadViewBtn");
        click(tp, "RewardRecord_Btn");
        click(tp, "RewardRecord_Back");
        // Leaving the history reloads the star list, so the roster has to be answered again before
        // there is a second row to click.
        QVERIFY(tp.http.replyTo("getStudentsByClass", FakeReply::json(kRoster3)));
        click(tp, "Stars 2/OpenRewadViewBtn");
        click(tp, "RewardRecord_Btn");
        QVERIFY(tp.http.replyTo(
            "getStarHistoryById/S1001",
            FakeReply::json(R"([{"date":"2024-01-01T00:00:00","value":-9,"Id":5}])")));
        // The first student's entry arrives while the second student's history is open, and must
        // add no row to it.
        QCOMPARE(t->RewardRecordItem.size(), 0);
        QVERIFY(tp.http.replyTo("getStarHistoryById/S1002", FakeReply::json("[]")));
        QVERIFY(shown(tp, "RewardRecord_View/RewardRecord_Content_Empty"));
    }

    // ---- grade input ----------------------------------------------------------------------

    void lessonsOfAUnit() {
        TestPlatform tp;
        signInTeacher(tp);
        LearnRecTeacherSystem* t = openGrades(tp);
        // Grade input looks the course up by its name, "Kids1", whereas the class search uses the
        // course code.
        QVERIFY(tp.http.wasSent("getCourseByCode/Kids1")); // the row's course name
        QVERIFY(shown(tp, "GradeInput_View"));
        // The review unit 519 stands between the two units in the course data and has to be left
        // out. Without that the second row would be the review and each later choice would be off
        // by one.
        QCOMPARE(names(t->GradeInputUnit), (QStringList{"Unit 1", "Unit 2"}));
        QCOMPARE(names(t->GradeInputBook),
                 (QStringList{"Lesson1", "Lesson2", "Lesson3", "Lesson4"}));
        // The lesson rows are made from "lessonCount", 4 for this unit, and their ids count from
        // 1, because the id goes into the request as the lesson number.
        for (int i = 0; i < 4; ++i)
            QCOMPARE(LearnRecTeachPreb::of(t->GradeInputBook[i])->LessonId, i + 1);
        click(tp, "GradeInput_UnitContent/Unit 2/SelectUnit");
        QCOMPARE(text(tp, "NowUnitName"), QStringLiteral("Unit 2"));
        QCOMPARE(names(t->GradeInputBook), (QStringList{"Lesson1", "Lesson2", "Lesson3"}));
        // The chosen unit's button is switched off, which marks the choice and keeps it from being
        // picked twice.
        QVERIFY(!qobject_cast<QPushButton*>(tp.find("GradeInput_UnitContent/Unit 2/SelectUnit"))
                     ->isEnabled());
        // The third lesson of the newly chosen unit has to give 513/3; a 512 here would mean that
        // the lessons were rebuilt but the unit behind them was not changed.
        click(tp, "GradeInput_BookContent/Book 3/SelectBook");
        QVERIFY(
            tp.http.sent().last().url.endsWith("/api/appScore/getScoresByClass/TP01/C101/513/3"));
    }

    // Grade input ends the address with a lesson number, which is 0 for the types that have no
    // lessons. The search leaves that part out altogether and asks for the whole unit. Reviews are
    // listed among the quizzes in grade input but not in the search.
    void gradeTypeRequests_data() {
        QTest::addColumn<bool>("search");
        QTest::addColumn<int>("type");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QString>("request"); // for the first row
        QTest::newRow("listening tests")
            << false << 1 << QStringList{"OLT 2"} << "getScoresByClass/TP01/C101/601/0";
        QTest::newRow("quizzes, reviews too")
            << false << 2 << QStringList{"Quiz A", "Quiz R"} << "getScoresByClass/TP01/C101/701/0";
        QTest::newRow("tests") << false << 3 << QStringList{"Final"}
                               << "getScoresByClass/TP01/C101/801/0";
        QTest::newRow("search: units, never lessons")
            << true << 0 << QStringList{"Unit 1", "Unit 2"} << "getScoresByClass/TP01/C101/512";
        QTest::newRow("search: quizzes without reviews")
            << true << 2 << QStringList{"Quiz A"} << "getScoresByClass/TP01/C101/701";
    }
    void gradeTypeRequests() {
        QFETCH(bool, search);
        QFETCH(int, type);
        QFETCH(QStringList, rows);
        QFETCH(QString, request);
        TestPlatform tp;
        signInTeacher(tp);
        LearnRecTeacherSystem* t = openGrades(tp, search);
        // Grade input asks by the course name, the search by the course code.
        QVERIFY(tp.http.wasSent(search ? "getCourseByCode/EK1" : "getCourseByCode/Kids1"));
        click(tp, QStringLiteral("GradeType%1").arg(type));
        QVERIFY(!shown(tp, "GradeInput_UnitView"));
        QCOMPARE(names(t->GradeInputBook), rows);
        click(tp, "GradeInput_BookContent/Book 1/SelectBook");
        // endsWith pins the end of the address, so a lesson number added to a search request would
        // be caught.
        QVERIFY2(tp.http.sent().last().url.endsWith("/api/appScore/" + request),
                 qPrintable(tp.http.sent().last().url));
        // The latest request is answered by its position, as the address differs from row to row.
        QVERIFY(tp.http.reply(tp.http.count() - 1, FakeReply::json(kTwoScores)));
        QCOMPARE(t->GradeInputItem.size(), 2);
        QCOMPARE(text(tp, "GradeInput_Content/Score 2/Score"), QStringLiteral("95"));
        // The same page serves both tools. Saving and the per-row switches belong to grade input,
        // the title bar to the search.
        QCOMPARE(shown(tp, "GradeInput_SaveBG"), !search);
        QCOMPARE(shown(tp, "GradeInput_SearchTitleBG"), search);
        QCOMPARE(tp.find("GradeInput_Content/Score 1/IsSelectToggle") != nullptr, !search);
    }

    void togglesAndSave() {
        TestPlatform tp;
        signInTeacher(tp);
        LearnRecTeacherSystem* t = openLesson3(tp);
        // The switch is looked up again on each call, because a reload after saving replaces the
        // row widgets and a pointer kept from before would be stale.
        auto toggle = [&](int row) {
            return qobject_cast<QAbstractButton*>(
                       tp.find(
                           QStringLiteral("GradeInput_Content/Score %1/IsSelectToggle").arg(row)))
                ->isChecked();
        };
        // The switch works the other way round from the field: on means "enableCount" 0, off means
        // 1. Keep this in mind for the body checked further down.
        QVERIFY(toggle(1));  // "enableCount" 0: does not count
        QVERIFY(!toggle(2)); // counts
        t->SelectAllMembers();
        QVERIFY(toggle(1) && toggle(2));
        click(tp, "GradeInput_SelectAllBtn");
        QVERIFY(!toggle(1) && !toggle(2)); // twice: all off
        // After this the first row is on and the second off, which has to be saved as
        // "enableCount" 0 and 1.
        click(tp, "GradeInput_Content/Score 1/IsSelectToggle");
        click(tp, "GradeInput_SaveBtn");
        const int post = tp.http.last("api/appScore/setScoreByUserId");
        QVERIFY(post >= 0);
        // The body is compared as exact text, so the order of the keys counts too. The second
        // score came as the text "95" and must leave as the number 95. Unit, lesson and class are
        // repeated in each entry.
        QCOMPARE(
            tp.http.sent()[post].body,
            QByteArray(
                R"({"score":[{"Id":0,"courseDataId":512,"userId":"S1001","scoreData":80,)"
                R"("lesson":3,"enableCount":0,"ClassCode":"C101"},{"Id":0,"courseDataId":512,)"
                R"("userId":"S1002","scoreData":95,"lesson":3,"enableCount":1,"ClassCode":"C101"}]})"));
        QCOMPARE(tp.http.sent()[post].headers.value("Content-Type"),
                 QByteArray("application/json"));
        // Saved: the list is read again from the server.
        const int before = tp.http.find("getScoresByClass/TP01/C101/512/3").size();
        QVERIFY(tp.http.reply(post, FakeReply::text("success")));
        QCOMPARE(tp.http.find("getScoresByClass/TP01/C101/512/3").size(), before + 1);
        // The reload is answered so that the second round starts from fresh rows, with the
        // switches at on and off again.
        QVERIFY(tp.http.replyTo("getScoresByClass/TP01/C101/512/3", FakeReply::json(kTwoScores)));

        // The switch keeps its state over the reload that follows a save: pressed once (all
        // on), saved, reloaded with every row not counting, the next press turns all off.
        click(tp, "GradeInput_SelectAllBtn");
        QVERIFY(toggle(1) && toggle(2));
        click(tp, "GradeInput_SaveBtn");
        QVERIFY(tp.http.reply(tp.http.last("setScoreByUserId"), FakeReply::text("success")));
        QVERIFY(
            tp.http.replyTo("getScoresByClass/TP01/C101/512/3",
                            FakeReply::json(R"([{"userId":"S1001","score":80,"enableCount":0},)"
                                            R"({"userId":"S1002","score":95,"enableCount":0}])")));
        QVERIFY(toggle(1) && toggle(2));
        // All switches are on from the reply, and the remembered state of the button is on as
        // well, so this press means off. If the reload reset that state, the press would turn them
        // on and nothing would change.
        click(tp, "GradeInput_SelectAllBtn");
        QVERIFY(!toggle(1) && !toggle(2));
    }

    void editAScoreAndLeave() {
        TestPlatform tp;
        signInTeacher(tp);
        LearnRecTeacherSystem* t = openLesson3(tp);
        // The photo is slow to come: the editor opens without the wait view over it.
        tp.http.clearRoutes();
        click(tp, "GradeInput_Content/Score 2/SelectStudentEdit");
        QVERIFY(shown(tp, "GradeInputScore_View"));
        QCOMPARE(text(tp, "GradeInputScore_Name"), QStringLiteral("陳美麗"));
        QVERIFY(urls(tp, "getPhoto/").last().endsWith("/api/appLogin/getPhoto/S1002/9"));
        QVERIFY(!shown(tp, "Loading"));
        QVERIFY(tp.http.replyTo("getPhoto/S1002", FakeReply::json("\"no photo\"")));
        QVERIFY(!shown(tp, "Loading"));
        // Letters and signs are dropped while typing, so "8a-7" leaves 87.
        QTest::keyClicks(qobject_cast<QLineEdit*>(tp.find("GradeInputScore_Input")), "8a-7");
        click(tp, "GradeInputScore_OK");
        QVERIFY(!shown(tp, "GradeInputScore_View"));
        QCOMPARE(text(tp, "GradeInput_Content/Score 2/Score"), QStringLiteral("87"));
        // Confirming the editor changes only the row on the screen; the server hears of it when
        // the whole list is saved.
        QVERIFY(!tp.http.wasSent("setScoreByUserId"));
        // Leaving with the edit unsaved asks first; keeping the edit stays on the list.
        QVERIFY(t->hasUnsavedScores());
        click(tp, "GradeType2");
        QVERIFY(shown(tp, "GradeInput_DiscardView"));
        click(tp, "GradeInput_DiscardNo");
        QCOMPARE(t->GradeTypeIndex, 0);
        QCOMPARE(text(tp, "GradeInput_Content/Score 2/Score"), QStringLiteral("87"));
        // The menu bar waits for the answer too.
        click(tp, "Tab_Schedule");
        QVERIFY(shown(tp, "GradeInput_DiscardView"));
        QCOMPARE(tp.screens->current()->objectName(), QStringLiteral("LearningRecord"));
        click(tp, "GradeInput_DiscardNo");
        // The first move was dropped by the "no", so it has to be asked for again. The "yes" then
        // carries it out itself, without another click on the type.
        click(tp, "GradeType2");
        click(tp, "GradeInput_DiscardYes");
        QCOMPARE(t->GradeTypeIndex, 2);
        QCOMPARE(names(t->GradeInputBook), (QStringList{"Quiz A", "Quiz R"}));
    }

    void saveWithABadScoreSendsNothing_data() {
        // The value is pasted into the reply as raw JSON, so a row can hold a number such as 85.5
        // as well as a quoted text.
        QTest::addColumn<QByteArray>("secondScore"); // as sent
        QTest::addColumn<bool>("emptied");           // the editor confirmed empty over it
        QTest::newRow("empty") << QByteArray(R"("")") << false;
        QTest::newRow("fraction") << QByteArray("85.5") << false;
        QTest::newRow("letters") << QByteArray(R"("A+")") << false;
        QTest::newRow("editor confirmed empty") << QByteArray("80") << true;
    }
    void saveWithABadScoreSendsNothing() {
        QFETCH(QByteArray, secondScore);
        QFETCH(bool, emptied);
        TestPlatform tp;
        signInTeacher(tp);
        openGrades(tp);
        click(tp, "GradeInput_BookContent/Book 1/SelectBook");
        QVERIFY(tp.http.replyTo(
            "getScoresByClass",
            FakeReply::json(
                R"([{"userId":"S1001","score":70,"enableCount":1},{"userId":"S1002","score":)" +
                secondScore + R"(,"enableCount":1}])")));
        auto* editor = qobject_cast<QLineEdit*>(tp.find("GradeInputScore_Input"));
        // Here the server's score, 80, is a good one. The editor opens empty, and confirming it
        // that way leaves the row without a score, which has to be held back like the bad values
        // from the server.
        if (emptied) {
            click(tp, "GradeInput_Content/Score 2/SelectStudentEdit");
            QVERIFY(editor->text().isEmpty());
            click(tp, "GradeInputScore_OK");
        }
        QVERIFY(shown(tp, "GradeInput_SaveBG"));
        click(tp, "GradeInput_SaveBtn");
        // One bad row holds back the whole list, including the good first row; a partial save is
        // not made. The mark shows the teacher which row is to blame.
        QVERIFY(!tp.http.wasSent("setScoreByUserId"));
        QCOMPARE(tp.find("GradeInput_Content/Score 2")->property("marked").toBool(), true);
        QCOMPARE(tp.find("GradeInput_Content/Score 1")->property("marked").toBool(), false);
        // A whole number typed over it clears the mark, and the save goes out.
        click(tp, "GradeInput_Content/Score 2/SelectStudentEdit");
        QTest::keyClicks(editor, "81");
        click(tp, "GradeInputScore_OK");
        QCOMPARE(tp.find("GradeInput_Content/Score 2")->property("marked").toBool(), false);
        click(tp, "GradeInput_SaveBtn");
        const int post = tp.http.last("setScoreByUserId");
        QVERIFY(post >= 0);
        // The new score has to be in the body, not just on the screen: 81 replaces whatever the
        // second row held.
        QVERIFY(tp.http.sent()[post].body.contains(R"("userId":"S1002","scoreData":81,)"));
    }

    void anEmptyListIsSavedEmpty() {
        TestPlatform tp;
        signInTeacher(tp);
        openGrades(tp);
        click(tp, "GradeInput_BookContent/Book 3/SelectBook");
        QVERIFY(tp.http.replyTo("getScoresByClass/TP01/C101/512/3", FakeReply::json("[]")));
        QVERIFY(shown(tp, "GradeInput_SaveBG"));
        click(tp, "GradeInput_SaveBtn");
        const int post = tp.http.last("api/appScore/setScoreByUserId");
        QVERIFY(post >= 0);
        // A list without rows still goes through the normal save: an empty array is sent, and the
        // answer reloads the list, which gives the second request counted below.
        QCOMPARE(tp.http.sent()[post].body, QByteArray(R"({"score":[]})"));
        QVERIFY(tp.http.reply(post, FakeReply::text("success")));
        QCOMPARE(tp.http.find("getScoresByClass/TP01/C101/512/3").size(), 2);
    }

    void listeningTestScoresAreLockedButSaved() {
        TestPlatform tp;
        signInTeacher(tp);
        LearnRecTeacherSystem* t = openGrades(tp);
        click(tp, "GradeType1");
        click(tp, "GradeInput_BookContent/Book 1/SelectBook");
        QVERIFY(tp.http.replyTo("getScoresByClass/TP01/C101/601/0", FakeReply::json(kTwoScores)));
        // The type on show is remembered in this text, and a listening test reads "OLT".
        QCOMPARE(t->TempString, QStringLiteral("OLT"));
        // The edit button looks and works as on any list; the tap is refused with a log line.
        auto* edit =
            qobject_cast<QAbstractButton*>(tp.find("GradeInput_Content/Score 1/SelectStudentEdit"));
        QVERIFY(edit && edit->isEnabled());
        // Counted before the tap, because a refused edit must stop before the editor asks for the
        // student's photo.
        const int sent = tp.http.count();
        click(tp, "GradeInput_Content/Score 1/SelectStudentEdit");
        tp.settle();
        QVERIFY(!shown(tp, "GradeInputScore_View"));
        QVERIFY(tp.log.contains(QStringLiteral("不允許變更成績")));
        QCOMPARE(tp.http.count(), sent); // no photo asked for
        // The lock covers the scores only. The list can still be saved, which is how a changed
        // switch reaches the server.
        click(tp, "GradeInput_SaveBtn");
        QVERIFY(tp.http.wasSent("setScoreByUserId"));
    }

    void scoresOfALessonLeftAreDropped() {
        TestPlatform tp;
        signInTeacher(tp);
        LearnRecTeacherSystem* t = openGrades(tp);
        click(tp, "GradeInput_BookContent/Book 1/SelectBook");
        click(tp, "GradeInputNowLesson_Back");
        click(tp, "GradeInput_BookContent/Book 2/SelectBook");
        // The reply for lesson 1 arrives while lesson 2 is open. If its two rows were accepted,
        // the teacher could save them as scores of lesson 2.
        QVERIFY(tp.http.replyTo("getScoresByClass/TP01/C101/512/1", FakeReply::json(kTwoScores)));
        QCOMPARE(t->GradeInputItem.size(), 0);
        QVERIFY(tp.http.replyTo("getScoresByClass/TP01/C101/512/2", FakeReply::json("[]")));
        // The empty placeholder appears only through the reply for the lesson now open.
        QVERIFY(shown(tp, "GradeInput_Content_Empty"));
    }

    void gradeRights_data() {
        QTest::addColumn<QString>("tool");
        QTest::newRow("grade input") << "Tool_GradeInput";
        QTest::newRow("class grades") << "Tool_ClassGrade";
        QTest::newRow("grade reports") << "Tool_PersonalGrade";
    }
    void gradeRights() {
        QFETCH(QString, tool);
        TestPlatform tp;
        signInTeacher(tp);
        Rights& r = tp.session->UserRights;
        // Each tool has a right of its own. All three are taken away, so the same setup serves
        // every row of the table.
        r.score_add = r.score_class = r.score_person = 0;
        open(tp, kGradeCourse);
        const int before = tp.http.count();
        click(tp, tool);
        QCOMPARE(tp.http.count(), before);
        QVERIFY(shown(tp, "NoRightPrompt"));
    }

    void searchReports() {
        TestPlatform tp;
        signInTeacher(tp, 1);
        LearnRecTeacherSystem* t = openGrades(tp, true);
        // The label is checked in Traditional Chinese, where the two tools use different words for
        // the same button; the other word is checked at the end of the test.
        QCOMPARE(qobject_cast<QPushButton*>(tp.find("GradeType4"))->text(),
                 QStringLiteral("總成績"));
        click(tp, "GradeType4");
        QVERIFY(tp.http.replyTo(
            "getCourseReportByCode/Kids1",
            FakeReply::json(
                R"([{"reports":[{"id":71,"title":"Spring"},{"id":72,"title":"Summer"}]}])")));
        QCOMPARE(names(t->GradeInputBook), (QStringList{"Spring", "Summer"}));
        click(tp, "GradeInput_BookContent/Book 2/SelectBook");
        // The second report has the id 72, and that id, not the position in the list, goes into
        // the request.
        QVERIFY(tp.http.replyTo(
            "getReportScoresByClass/TP01/C101/72",
            FakeReply::json(R"([{"userName":"王小明","EnglishName":"Tom","score":82.9}])")));
        QCOMPARE(text(tp, "GradeInput_Content/Score 1/Score"), QStringLiteral("82.9"));
        auto* bar = tp.find("GradeInput_Content/Score 1")->findChild<ScoreBar*>();
        QVERIFY(bar);
        // The bar gets the score as a share of 100, so 82.9 becomes 0.829. A small tolerance is
        // allowed because the value is a floating-point result.
        QVERIFY(qAbs(bar->share() - 0.829) < 1e-9);
        // Grade input names the same button after its semester panel.
        click(tp, "GradeInput_Back");
        click(tp, "Tool_GradeInput");
        tp.settle();
        QCOMPARE(qobject_cast<QPushButton*>(tp.find("GradeType4"))->text(),
                 QStringLiteral("評量表"));
    }

    // ---- personal grade report ------------------------------------------------------------

    void personalLines_data() {
        // For lessons there is a line for every lesson of the unit, and the reply only fills in
        // scores: with lessons 1 and 3 of 3 answered, lesson 2 stays at 0. When a lesson comes
        // twice, the later entry wins, so 50 and then 60 gives 60. For a quiz or test a line
        // exists only if the reply has an element, and it carries the book's title.
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("choice"); // chooser row
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QStringList>("lines"); // "name=score"
        QTest::newRow("lessons 1 and 3 of 3")
            << 0 << 2
            << QByteArray(R"([{"lesson":1,"scoreData":90},{"lesson":3,"scoreData":"77"}])")
            << QStringList{"Lesson 1=90", "Lesson 2=0", "Lesson 3=77"};
        QTest::newRow("a lesson twice: the last")
            << 0 << 2 << QByteArray(R"([{"lesson":2,"scoreData":50},{"lesson":2,"scoreData":60}])")
            << QStringList{"Lesson 1=0", "Lesson 2=60", "Lesson 3=0"};
        QTest::newRow("a book, one element")
            << 2 << 1 << QByteArray(R"([{"lesson":0,"scoreData":88}])") << QStringList{"Quiz A=88"};
        QTest::newRow("a book, empty reply") << 3 << 1 << QByteArray("[]") << QStringList{};
    }
    void personalLines() {
        QFETCH(int, type);
        QFETCH(int, choice);
        QFETCH(QByteArray, reply);
        QFETCH(QStringList, lines);
        TestPlatform tp;
        signInTeacher(tp, 2);
        LearnRecTeacherSystem* t = open(tp, kGradeCourse);
        click(tp, "Tool_PersonalGrade");
        QVERIFY(tp.http.replyTo("getStudentsByClass", FakeReply::json(kRoster3)));
        click(tp, "PersonalGrade_Select_Content/Student 2/PersonalGrade_SelectStudent");
        tp.settle();
        QCOMPARE(text(tp, "PersonalGrade_Name"), QStringLiteral("陳美麗 Amy"));
        // Lessons and the first chooser row are already selected when a student is opened, so only
        // other choices need a step. Each step sends a new request, which is why the last one is
        // answered.
        if (type != 0) click(tp, QStringLiteral("PGType%1").arg(type));
        // Chooser rows count from 1 in the table and from 0 in the call: row 2 is index 1, the
        // unit 513 with three lessons once the review is left out.
        if (choice != 1) t->PersonalGrade_SetCourse(choice - 1);
        const int last = tp.http.count() - 1;
        QVERIFY(tp.http.sent()[last].url.contains("/api/appScore/getScoresByUser/S1002/"));
        QVERIFY(tp.http.sent()[last].url.endsWith("/C101"));
        QVERIFY(tp.http.reply(last, FakeReply::json(reply)));
        QStringList got;
        for (QWidget* r : t->PersonalGradeItem) {
            const LearnRecTeachPreb* p = LearnRecTeachPreb::of(r);
            got << p->GradeText->text() + "=" + p->GradeScore->text();
        }
        QCOMPARE(got, lines);
        // The sign-in used language 2, so the heading has to be in Simplified Chinese. The list is
        // in the order of the type numbers, which lets the type pick its own title.
        QCOMPARE(text(tp, "PersonalGradeMainTitle/NameText"),
                 QStringList({"堂次", "线上听力测验", "小考", "大考"})[type]);
    }

    void personalScoresOfAChoiceLeftAreDropped_data() {
        // An empty request means that the teacher has left the grade page altogether and nothing
        // more is to be answered there.
        QTest::addColumn<QString>("move"); // what the teacher does before the first reply
        QTest::addColumn<QString>("now");  // the request then on show
        QTest::newRow("another student") << "student"
                                         << "getScoresByUser/S1002/512/C101";
        QTest::newRow("another type") << "type"
                                      << "getScoresByUser/S1001/701/C101";
        QTest::newRow("another unit") << "unit"
                                      << "getScoresByUser/S1001/513/C101";
        QTest::newRow("another tool page") << "tool"
                                           << "";
    }
    void personalScoresOfAChoiceLeftAreDropped() {
        QFETCH(QString, move);
        QFETCH(QString, now);
        TestPlatform tp;
        signInTeacher(tp);
        LearnRecTeacherSystem* t = open(tp, kGradeCourse);
        click(tp, "Tool_PersonalGrade");
        QVERIFY(tp.http.replyTo("getStudentsByClass", FakeReply::json(kRoster3)));
        click(tp, "PersonalGrade_Select_Content/Student 1/PersonalGrade_SelectStudent");
        tp.settle();
        // The first request is kept by its index, so that it can be answered after the move, even
        // when newer requests have gone out since.
        const int first = tp.http.last("getScoresByUser/S1001/512/C101");
        QVERIFY(first >= 0);
        if (move == "student") {
            click(tp, "PersonalGrade_MainBack");
            click(tp, "PersonalGrade_Select_Content/Student 2/PersonalGrade_SelectStudent");
            tp.settle();
        } else if (move == "type") {
            click(tp, "PGType2");
        } else if (move == "tool") {
            click(tp, "PersonalGrade_Back");
            click(tp, "Tool_RewardStar");
        } else {
            click(tp, "PersonalGrade_ReportContent/Choice 2/PersonalGrade_SelectCourse");
        }
        // The score 11 belongs to the choice left behind, and the 42 below to the one on show. The
        // different numbers make it plain which reply filled the line.
        QVERIFY(tp.http.reply(first, FakeReply::json(R"([{"lesson":1,"scoreData":11}])")));
        QCOMPARE(t->PersonalGradeItem.size(), 0);
        if (now.isEmpty()) {
            QVERIFY(!shown(tp, "PersonalGrade_Main_View"));
            return;
        }
        QVERIFY(tp.http.replyTo(now, FakeReply::json(R"([{"lesson":1,"scoreData":42}])")));
        QCOMPARE(text(tp, "PersonalGrade_Content/Line 1/GradeScore"), QStringLiteral("42"));
    }

    // reportTitle has words for the types 0 to 3 and the languages 0 to 2 in these rows. The type
    // for reports and an unknown language give an empty text, so the caller needs no check of its
    // own.
    void reportTitles_data() {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("title");
        QTest::newRow("lessons, English") << 0 << 0 << "Lesson";
        QTest::newRow("OLT, Simplified") << 1 << 2 << "线上听力测验";
        QTest::newRow("OLT, Traditional") << 1 << 1 << "線上聽力測驗";
        QTest::newRow("test, English") << 3 << 0 << "Test";
        QTest::newRow("reports have none") << 4 << 0 << QString();
        QTest::newRow("other language") << 2 << 5 << QString();
    }
    void reportTitles() {
        QFETCH(int, type);
        QFETCH(int, language);
        QFETCH(QString, title);
        QCOMPARE(reportTitle(type, language), title);
    }

    void semesterNumbers_data() {
        QTest::addColumn<QByteArray>("allUnit");
        QTest::addColumn<QStringList>("averages"); // homework, listening, quiz, test
        QTest::addColumn<QStringList>("weighted");
        QTest::addColumn<QString>("total");
        QTest::addColumn<int>("language");
        // With weights 0.2, 0.1, 0.3 and 0.4, 85.24 gives 17.048, shown as 17.0, and 72.44 gives
        // 21.732, shown as 21.7. The total adds the rounded figures: 17.0 + 9.0 + 21.7 + 35.2 =
        // 82.9. Adding the unrounded ones would give 82.98 and show 83.0, so the order of rounding
        // and adding matters.
        QTest::newRow("worked example")
            << QByteArray(R"([{"type":"0","units":[{"totalScore":341,"avgScore":"85.24"}]},
                {"type":"1","units":[{"totalScore":90,"avgScore":"90"}]},
                {"type":"2","units":[{"totalScore":145,"avgScore":"72.44"}]},
                {"type":"3","units":[{"totalScore":88,"avgScore":"88"}]}])")
            << QStringList{"85.2", "90.0", "72.4", "88.0"}
            << QStringList{"17.0", "9.0", "21.7", "35.2"} << "82.9" << 1;
        // A zero is written "0" and not "0.0" in the averages and weighted scores. 0.4 times 0.1
        // is 0.04, which rounds to zero and is written the same way. The total keeps its decimal:
        // "0.0".
        QTest::newRow("zero and tiny")
            << QByteArray(R"([{"type":"0","units":[{"totalScore":0,"avgScore":"0"}]},
                {"type":"1","units":[{"totalScore":1,"avgScore":"0.4"}]}])")
            << QStringList{"0", "0.4", "0", "0"} << QStringList{"0", "0", "0", "0"} << "0.0" << 0;
        // An empty category and the unknown type 9 are passed over, and their labels stay at "0".
        // A half rounds up: 60.05 is shown as 60.1, and its weighted score, 0.4 of it, as 24.0.
        QTest::newRow("left out and empty categories")
            << QByteArray(R"([{"type":"2","units":[]},{"type":"9","units":[{"avgScore":"50"}]},
                {"type":"3","units":[{"totalScore":60,"avgScore":"60.05"}]}])")
            << QStringList{"0", "0", "0", "60.1"} << QStringList{"0", "0", "0", "24.0"} << "24.0"
            << 2;
        // The type has to match exactly. "03" and " 2" would turn into 3 and 2 if they were parsed
        // as numbers, so their 60 and 70 must not appear; only 50 times 0.1 = 5.0 is left.
        QTest::newRow("a type written otherwise is skipped")
            << QByteArray(R"([{"type":"03","units":[{"totalScore":60,"avgScore":"60"}]},
                {"type":" 2","units":[{"totalScore":7,"avgScore":"70"}]},
                {"type":"1","units":[{"totalScore":5,"avgScore":"50"}]}])")
            << QStringList{"0", "50.0", "0", "0"} << QStringList{"0", "5.0", "0", "0"} << "5.0"
            << 0;
    }
    void semesterNumbers() {
        QFETCH(QByteArray, allUnit);
        QFETCH(QStringList, averages);
        QFETCH(QStringList, weighted);
        QFETCH(QString, total);
        QFETCH(int, language);
        // The figures read the same in every language, on a device set to decimal commas too.
        const QLocale before;
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        // The default locale belongs to the whole process. The guard puts it back even when a
        // failed check returns early; otherwise the German commas would carry over into the tests
        // that follow.
        const auto restore = qScopeGuard([&] { QLocale::setDefault(before); });
        TestPlatform tp;
        signInTeacher(tp, language);
        LearnRecTeacherSystem* t = open(tp, kGradeCourse);
        // Weights 0.2, 0.1, 0.3, 0.4 as in the worked example.
        QVERIFY(tp.http.replyTo(
            "getRate",
            FakeReply::json(
                R"([{"DataResponse":{"LoginResult":"驗證成功","Score01":"20","Score02":"10","Score03":"30","Score04":"40"}}])")));
        click(tp, "Tool_PersonalGrade");
        QVERIFY(tp.http.replyTo("getStudentsByClass", FakeReply::json(kRoster3)));
        t->OpenPersonalGrade(0);
        tp.settle();
        click(tp, "PGType4");
        QVERIFY(tp.http.replyTo("getCourseReportByCode/Kids1",
                                FakeReply::json(R"([{"reports":[{"id":71,"title":"Spring"}]}])")));
        // The report takes two steps: the course gives the list of reports, and the id of the
        // first one, 71, is then asked for together with the student, the school and the class.
        QVERIFY(tp.http.replyTo("getReportScoreByUserId/S1001/TP01/C101/71",
                                FakeReply::json("[{\"allUnit\":" + allUnit + "}]")));
        QVERIFY(shown(tp, "PersonalGradeSemesterGrade_View"));
        QVERIFY(!shown(tp, "PersonalGradeMainContent_View"));
        // These are the beginnings of the label names, in the order of the category types 0 to 3,
        // so the gathered texts line up with the expected lists.
        const QStringList cats = {"Homework", "Hearting", "Quiz", "Exam"};
        QStringList gotAvg, gotProp;
        for (const QString& c : cats) {
            gotAvg << text(tp, c + "_AverageScore");
            gotProp << text(tp, c + "_PropScore");
        }
        QCOMPARE(gotAvg, averages);
        QCOMPARE(gotProp, weighted);
        QCOMPARE(text(tp, "TotalScore"), total);
    }

    // Each teacher page is named by the screen's one header, with its way back there: no bar
    // of its own under it, and the back button leads back to the tools.
    void teacherPagesUseTheScreensHeader_data() {
        QTest::addColumn<QString>("tool");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("back");
        QTest::newRow("roster") << "Tool_PersonalRecord"
                                << "Learning records"
                                << "PresonalRecord_Back";
        QTest::newRow("sign-in time") << "Tool_ClassRecord"
                                      << "Sign-in time"
                                      << "ClassRecord_Back";
        QTest::newRow("grade input") << "Tool_GradeInput"
                                     << "Grade input"
                                     << "GradeInput_Back";
        QTest::newRow("grade reports") << "Tool_PersonalGrade"
                                       << "Grade reports"
                                       << "PersonalGrade_Back";
        QTest::newRow("reward stars") << "Tool_RewardStar"
                                      << "Reward stars"
                                      << "RewardStar_Back";
    }
    void teacherPagesUseTheScreensHeader() {
        QFETCH(QString, tool);
        QFETCH(QString, title);
        QFETCH(QString, back);
        TestPlatform tp;
        signInTeacher(tp, 0);
        open(tp, kGradeCourse);
        click(tp, tool);
        // The results are ignored on purpose: a tool asks for the roster, for the sign-in times or
        // for neither, so at least one of these two finds no request to answer.
        tp.http.replyTo("getStudentsByClass", FakeReply::json(kRoster3));
        tp.http.replyTo("getLogTimeByClass", FakeReply::json("[]"));
        tp.settle();
        QWidget* screen = tp.screens->current();
        QList<ScreenHeader*> headers;
        // Headers of pages that are not on show may exist in the tree, so only the visible ones
        // are counted.
        for (ScreenHeader* h : screen->findChildren<ScreenHeader*>())
            if (h->isVisible()) headers << h;
        QCOMPARE(headers.size(), 1);
        ScreenHeader* h = headers.first();
        QVERIFY(h->currentTitle());
        QCOMPARE(h->currentTitle()->text(), title);
        QPushButton* b = h->currentBack();
        QVERIFY(b);
        QCOMPARE(b->objectName(), back);
        QVERIFY(h->isAncestorOf(b) && b->isVisible());
        // Nothing else on the screen says where the user is.
        for (QLabel* l : screen->findChildren<QLabel*>())
            if (l->isVisible() && l->text() == title && !h->isAncestorOf(l))
                QFAIL(qPrintable("a second title " + l->objectName()));
        QTest::mouseClick(b, Qt::LeftButton);
        tp.settle();
        QVERIFY(shown(tp, "ToolImage"));
        // The header has to give up the back button with the page; on the tool menu there is no
        // page to go back from.
        QVERIFY(!h->currentBack());
    }

    // A faulty average after another student's report: nothing of that student's report stays,
    // the total included.
    void semesterStopsAtAnAverageThatIsNoNumber() {
        TestPlatform tp;
        signInTeacher(tp);
        LearnRecTeacherSystem* t = open(tp, kGradeCourse);
        QVERIFY(tp.http.replyTo(
            "getRate",
            FakeReply::json(
                R"([{"DataResponse":{"LoginResult":"驗證成功","Score01":"20","Score02":"10","Score03":"30","Score04":"40"}}])")));
        click(tp, "Tool_PersonalGrade");
        QVERIFY(tp.http.replyTo("getStudentsByClass", FakeReply::json(kRoster3)));
        const QByteArray reports = R"([{"reports":[{"id":71,"title":"Spring"}]}])";
        t->OpenPersonalGrade(0);
        tp.settle();
        click(tp, "PGType4");
        QVERIFY(tp.http.replyTo("getCourseReportByCode", FakeReply::json(reports)));
        QVERIFY(tp.http.replyTo(
            "getReportScoreByUserId",
            FakeReply::json(
                R"([{"allUnit":[{"type":"0","units":[{"totalScore":80,"avgScore":"80"}]},
                {"type":"1","units":[{"totalScore":90,"avgScore":"90"}]}]}])")));
        // 80 times 0.2 is 16 and 90 times 0.1 is 9, which makes 25.0. This total has to be there
        // first, so that one left over for the second student would be noticed.
        QCOMPARE(text(tp, "TotalScore"), QStringLiteral("25.0"));
        QVERIFY(!shown(tp, "Loading"));

        // The same screen is used for the second student without going back to the list, so all
        // labels still hold the first student's figures when this report is opened.
        t->OpenPersonalGrade(1);
        tp.settle();
        click(tp, "PGType4");
        QVERIFY(tp.http.replyTo("getCourseReportByCode", FakeReply::json(reports)));
        QVERIFY(tp.http.replyTo(
            "getReportScoreByUserId",
            FakeReply::json(
                R"([{"allUnit":[{"type":"0","units":[{"totalScore":10,"avgScore":"5"}]},
                {"type":"1","units":[{"totalScore":7,"avgScore":"n/a"}]}]}])")));
        // Categories are handled in order: the first is complete at 5.0. In the second, the total
        // score 7 is written before the average is read, so the 7 stands while the average stays
        // at its cleared "0".
        QCOMPARE(text(tp, "Homework_AverageScore"), QStringLiteral("5.0"));
        QCOMPARE(text(tp, "Hearting_TotalScore"), QStringLiteral("7"));
        QCOMPARE(text(tp, "Hearting_AverageScore"), QStringLiteral("0"));
        QVERIFY(tp.log.contains(QStringLiteral("\"avgScore\" is not a decimal number")));
        // The handler ends there, and the wait stays up until its time-out notice; the total is
        // cleared with the labels, not left at the first student's.
        QCOMPARE(text(tp, "TotalScore"), QStringLiteral("0"));
        QVERIFY(shown(tp, "Loading"));
    }
};

// QTEST_MAIN sets up the application object that widgets need and runs all the slots. The class
// with Q_OBJECT is declared in a source file, so its generated .moc file has to be included after
// it.
QTEST_MAIN(TstLearnRecTeacher)
#include "tst_learnrec_teacher.moc"
