// The student view of the learning-record screen against the fake server.
#include "RecordFixtures.h"
#include "app/AppConfig.h"
#include "records/LearnRecStudentSystem.h"
#include "records/RecordScreens.h"
#include "records/RecordTexts.h"
#include "shell/GoSenceTool.h"
#include <QPushButton>
#include <QtTest>

using namespace zuvo;
using namespace zuvo::test;

// Runs the learning-record screen for a signed-in student against fake replies and reads the
// outcome from widgets, log and sent requests. open answers only the course; the screen then
// builds its unit buttons and asks for the first unit's six records, the listening tests, the
// assessment scores and the sound list, which stay pending until a test answers them. The wait
// view goes only when all six record replies of the current unit have been handled, so several
// tests send them as a group through answerRecords. Session values and routes must be set before
// open, because loading sends the requests at once.
class TstLearnRecStudent : public QObject {
    Q_OBJECT

    // Opens the screen; the course answers at once, everything else waits for the test.
    LearnRecStudentSystem* open(TestPlatform& tp, const QByteArray& course = kCourse) {
        tp.http.route(QStringLiteral("getCourseByCode/"), FakeReply::json(course));
        registerRecordScreens(*tp.screens);
        tp.screens->load(QString::fromLatin1(ScreenName::LearningRecord));
        tp.settle();
        // findChild gives null when the current screen holds no such object, so a test that goes
        // on to use the pointer depends on the student view having been built.
        return tp.screens->current()->findChild<LearnRecStudentSystem*>();
    }
    // Reads labels only. "(missing)" keeps an absent label apart from an empty one, which matters
    // because some cases expect an empty text.
    QString text(TestPlatform& tp, const QString& path) {
        auto* l = qobject_cast<QLabel*>(tp.find(path));
        return l ? l->text() : QStringLiteral("(missing)");
    }
    // Takes the parents up to the current screen into account, so a widget inside a closed panel
    // is not visible even when it is not hidden itself. A widget that is not found counts as not
    // visible.
    bool visible(TestPlatform& tp, const QString& name) {
        QWidget* w = tp.find(name);
        return w && w->isVisibleTo(tp.screens->current());
    }
    // Not hidden by the screen itself (its panel may be off-screen behind another tab).
    bool notHidden(TestPlatform& tp, const QString& name) {
        QWidget* w = tp.find(name);
        return w && !w->isHidden();
    }
    // Counts the lit images among row1 to row5, so the result runs from 0 to 5. A missing image
    // has another sprite text and counts as unlit.
    int litStars(TestPlatform& tp, const QString& row) {
        int n = 0;
        for (int i = 1; i <= 5; ++i)
            n += spriteOf(tp.find(row + QString::number(i))) == "StarImage";
        return n;
    }
    // Answers the record kinds from 0 upwards, one for each entry in the list; a list shorter than
    // six leaves the rest pending. At the first request that is not pending, QVERIFY2 records the
    // failure and leaves this helper, but not the calling test.
    void answerRecords(TestPlatform& tp, const QString& unit, const QList<QByteArray>& replies) {
        for (int k = 0; k < replies.size(); ++k)
            QVERIFY2(
                tp.http.replyTo(QStringLiteral("getRecord/S1001/%1/%2").arg(unit).arg(k),
                                FakeReply::json(replies[k])),
                qPrintable(QStringLiteral("no pending record request %1/%2").arg(unit).arg(k)));
    }

  private slots:
    // The server gone before the course arrives: one tab chosen with its panel, no unit bar
    // without units, no list saying it is empty (nothing has answered), and past the time-out
    // the wait view's notice alone, without "Loading…" beside it.
    void failedCourseLeavesATidyEmptyScreen() {
        TestPlatform tp;
        signInStudent(tp);
        // The helper open is not used here because it would answer the course. The route has to
        // stand before load, which sends the request.
        tp.http.route(QStringLiteral("getCourseByCode/"), FakeReply::noConnection());
        registerRecordScreens(*tp.screens);
        tp.screens->load(QString::fromLatin1(ScreenName::LearningRecord));
        tp.settle();
        const QStringList tabs = {"AudiCast",  "Phonics", "Conversation", "Rhythm",
                                  "VideEBook", "Game",    "HearingTest",  "Assessment"};
        // Collects every match instead of testing one tab, so a second underline or panel left
        // open would fail the comparison too. Inside this function the list named open hides the
        // helper of that name.
        QStringList underlined, open;
        for (const QString& t : tabs) {
            if (notHidden(tp, t + "_Image")) underlined << t;
            if (notHidden(tp, t + "_Panel")) open << t;
        }
        QCOMPARE(underlined, QStringList{"AudiCast"});
        QCOMPARE(open, QStringList{"AudiCast"});
        QVERIFY(!notHidden(tp, "ShowUnit_View"));
        QVERIFY(!notHidden(tp, "SelectUnit_View"));
        for (const char* list : {"Book_Content", "Assessment_Content", "HearingTest_Content",
                                 "RewardRecord_Content"}) {
            // The empty notice must exist and be hidden; the check after this one would also pass
            // if the widget were missing.
            QVERIFY2(tp.find(QString::fromLatin1(list) + "_Empty"), list);
            QVERIFY2(!notHidden(tp, QString::fromLatin1(list) + "_Empty"), list);
        }
        QVERIFY(visible(tp, "Loading/LoadingText"));
        tp.advance(11);
        QVERIFY(visible(tp, "Loading/PopOut"));
        QVERIFY(!visible(tp, "Loading/LoadingText"));
    }
    void requestsInOrderWithoutLeakingThePassword() {
        TestPlatform tp;
        signInStudent(tp);
        open(tp);
        QStringList urls;
        // The whole sequence is compared, so an added, dropped or moved request fails here, not
        // just a wrong URL.
        for (const SentRequest& r : tp.http.sent())
            urls << r.url;
        const QString api = QStringLiteral("https://api.test/api/");
        // The password "pw&1 #x" goes into the portal's query as pw%261%20%23x: & becomes %26, the
        // space %20 and # becomes %23. Unescaped, the & would start a new parameter and the #
        // would cut the query off. 511 is the id of the course's first unit, which is opened
        // without a choice by the user.
        const QStringList expected = {
            api + "appCourse/getCourseByCode/EK1",
            api + "appStudents/getStars/S1001",
            api + "appRecord/getRecord/S1001/511/0",
            api + "appRecord/getRecord/S1001/511/1",
            api + "appRecord/getRecord/S1001/511/2",
            api + "appRecord/getRecord/S1001/511/3",
            api + "appRecord/getRecord/S1001/511/4",
            api + "appRecord/getRecord/S1001/511/5",
            testPortalBase() + "/test/Portal.aspx?Command=2&UserID=S1001&UserPWD=pw%261%20%23x"
                               "&Identity=S&ClassCode=C-7",
            api + "appRecord/getOnlineRecord/S1001/EK1",
            api + "appOnlineSound/getSound/511",
        };
        QCOMPARE(urls, expected);
        // 3 regular units shown, the review unit not counted.
        QVERIFY(notHidden(tp, "UnitBtn3"));
        QVERIFY(!notHidden(tp, "UnitBtn4"));
        QCOMPARE(text(tp, "UnitText"), QStringLiteral("Unit 1"));
        // The button of the unit on show is disabled, so it cannot be chosen again.
        QVERIFY(!qobject_cast<QPushButton*>(tp.find("UnitBtn1"))->isEnabled());
        // The portal answers with an error: still nothing of the password in the log.
        tp.http.replyTo(QStringLiteral("Portal.aspx"), FakeReply::error(500));
        // Both the plain and the percent-encoded form are searched for, since a logged URL would
        // carry the second.
        QVERIFY(!tp.log.all().contains(QStringLiteral("pw&1")));
        QVERIFY(!tp.log.all().contains(QStringLiteral("pw%261")));
    }

    void starSummary_data() {
        QTest::addColumn<int>("language");
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QString>("shown");
        // With no totals, whether from [] or [{}], a zero text is shown. In English it also uses
        // other words, Total and Redeemed, where real totals read Earned and Spent.
        QTest::newRow("empty, English")
            << 0 << QByteArray("[]") << "Total 000 | Redeemed 000 | Remaining 000";
        QTest::newRow("empty, Traditional")
            << 1 << QByteArray("[]") << "總累計 000 | 已兌換 000 | 剩餘 000";
        QTest::newRow("empty, Simplified")
            << 2 << QByteArray("[{}]") << "总累计 000 | 已兑换 000 | 剩余 000";
        // Numbers are padded to three digits, and the used count has its sign turned: 12 gives 012
        // and -5 gives 005. A longer number such as 1234 is left as it is.
        QTest::newRow("English") << 0
                                 << QByteArray(R"([{"earnStars":12,"usedStars":-5,"nowStars":7}])")
                                 << "Earned 012 | Spent 005 | Remaining 007";
        QTest::newRow("Traditional")
            << 1 << QByteArray(R"([{"earnStars":12,"usedStars":-5,"nowStars":7}])")
            << "總累計 012 | 已兌換 005 | 剩餘 007";
        QTest::newRow("Simplified, -1234 redeemed")
            << 2 << QByteArray(R"([{"earnStars":1300,"usedStars":-1234,"nowStars":66}])")
            << "总累计 1300 | 已兑换 1234 | 剩余 066";
        // Turning the sign makes a used count of 5 into -5. The padding applies to the digits
        // after the minus sign, hence -005 and, for what remains, -002.
        QTest::newRow("positive used shows negative")
            << 0 << QByteArray(R"([{"earnStars":3,"usedStars":5,"nowStars":-2}])")
            << "Earned 003 | Spent -005 | Remaining -002";
        // One bad field spoils the whole line: the other two values are integers, yet no part of
        // the reply is shown.
        QTest::newRow("not an integer keeps the zero text")
            << 0 << QByteArray(R"([{"earnStars":"many","usedStars":0,"nowStars":1}])")
            << "Total 000 | Redeemed 000 | Remaining 000";
        // The label exists but stays empty, so the expected text is "" and not "(missing)".
        QTest::newRow("other language leaves the label")
            << 3 << QByteArray(R"([{"earnStars":1,"usedStars":0,"nowStars":1}])") << "";
    }
    void starSummary() {
        QFETCH(int, language);
        QFETCH(QByteArray, reply);
        QFETCH(QString, shown);
        TestPlatform tp;
        signInStudent(tp, language);
        open(tp);
        QVERIFY(tp.http.replyTo(QStringLiteral("getStars/S1001"), FakeReply::json(reply)));
        QCOMPARE(text(tp, "StarInfoText"), shown);
    }

    void recordKinds() {
        TestPlatform tp;
        signInStudent(tp, 1);
        open(tp);
        QVERIFY(visible(tp, "Loading"));
        // The kinds in order are the song books, Phonics, Conversation, e-book, Rhythm and games.
        // Rhythm is kind 4, after the e-book, although its tab stands before that one. Only five
        // replies are given here, so that the sixth can be seen to end the wait.
        answerRecords(tp, "511",
                      {
                          R"([{"title":"Textbook","songs":[{"name":"1","title":"Hello","star":1},
                                            {"name":"2","title":"Goodbye","star":"1"}]},
                {"title":"Picture Cards","songs":[{"name":"A","title":"Apple","star":0}]}])",
                          R"({"data1":1})",
                          R"({"data1":"1"})",
                          R"({"data1":9})",
                          R"({"data1":true})",
                      });
        // Five of six replies: the wait stays.
        QVERIFY(visible(tp, "Loading"));
        // data1, data2 and data3 are the pronunciation, word and sentence games in that order. The
        // 7 is capped, like the e-book's 9, and lights five stars.
        QVERIFY(tp.http.replyTo(QStringLiteral("getRecord/S1001/511/5"),
                                FakeReply::json(R"({"data1":2,"data2":0,"data3":7})")));
        QVERIFY(!visible(tp, "Loading"));

        // The object name keeps the title as the server sent it, while the shown title is
        // translated where a translation exists. "Picture Cards" has none in this language and is
        // shown as sent.
        QCOMPARE(text(tp, "Book Textbook/BookTitle"), QStringLiteral("課本"));
        QCOMPARE(text(tp, "Book Picture Cards/BookTitle"), QStringLiteral("Picture Cards"));
        QCOMPARE(text(tp, "Book Textbook/Clip 1/ClipText"), QStringLiteral("1 Hello"));
        QCOMPARE(spriteOf(tp.find("Book Textbook/Clip 1/ClipStar")),
                 QStringLiteral("StarShowImage"));
        // "star" must be the number 1.
        QCOMPARE(spriteOf(tp.find("Book Textbook/Clip 2/ClipStar")), QStringLiteral("NoStarShow"));
        // The last clip of a book has a role of its own; Clip 2 is the last of two.
        QCOMPARE(tp.find("Book Textbook/Clip 2")->property("role").toString(),
                 QStringLiteral("clipLast"));
        QCOMPARE(tp.find("Book Textbook/Clip 1")->property("role").toString(),
                 QStringLiteral("clip"));
        QVERIFY(!visible(tp, "Book_Content_Empty"));

        QCOMPARE(spriteOf(tp.find("Phonics_Star")), QStringLiteral("StarImage"));
        QCOMPARE(spriteOf(tp.find("Conversation_Star")),
                 QStringLiteral("NoStarImage"));                                   // "1" is text
        QCOMPARE(spriteOf(tp.find("Rhythm_Star")), QStringLiteral("NoStarImage")); // true is not 1
        QCOMPARE(litStars(tp, "EBook_Star"), 5); // 9 capped at the five images
        QCOMPARE(litStars(tp, "GamePron_Star"), 2);
        QCOMPARE(litStars(tp, "GameWord_Star"), 0);
        QCOMPARE(litStars(tp, "GameSentence_Star"), 5);
    }

    // A record field that is no integer ends its handler before the wait is hidden: what it set
    // stays and, when it was the last of the six, the wait stays up and its notice follows.
    void brokenRecordKeepsTheWait_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<int>("ebook");
        QTest::addColumn<int>("pron");
        QTest::addColumn<int>("sentence");
        QTest::addColumn<QString>("logged");
        // The three numbers are the stars left on the page. The replies that are not broken would
        // give 3 for the e-book, 2 for pronunciation and 4 for sentences, so here only the e-book
        // count drops to 0.
        QTest::newRow("e-book count as text") << 3 << QByteArray(R"({"data1":"lots"})") << 0 << 2
                                              << 4 << "\"data1\" is not an integer";
        // Fields are applied one after the other: data1 has already lit one pronunciation star
        // when data2 stops the handler, so data3's 4 never reaches the sentence stars.
        QTest::newRow("game count as text, last one")
            << 5 << QByteArray(R"({"data1":1,"data2":"x","data3":4})") << 3 << 1 << 0
            << "\"data2\" is not an integer";
        // 2.5 is a JSON number but no integer. It is the first field read, so none of the game
        // stars light up.
        QTest::newRow("game count a fraction")
            << 5 << QByteArray(R"({"data1":2.5,"data2":0,"data3":4})") << 3 << 0 << 0
            << "\"data1\" is not an integer";
    }
    void brokenRecordKeepsTheWait() {
        QFETCH(int, kind);
        QFETCH(QByteArray, reply);
        QFETCH(int, ebook);
        QFETCH(int, pron);
        QFETCH(int, sentence);
        QFETCH(QString, logged);
        TestPlatform tp;
        signInStudent(tp);
        open(tp);
        QList<QByteArray> replies = {
            "[]", "{}", "{}", R"({"data1":3})", "not json", R"({"data1":2,"data2":0,"data3":4})"};
        // The row's reply replaces the default of its own kind; the other five keep theirs.
        replies[kind] = reply;
        // The broken reply arrives last: its handler would be the one to hide the wait.
        for (int k = 0; k < 6; ++k)
            if (k != kind)
                QVERIFY(tp.http.replyTo(QStringLiteral("getRecord/S1001/511/%1").arg(k),
                                        FakeReply::json(replies[k])));
        QVERIFY(visible(tp, "Loading"));
        QVERIFY(tp.http.replyTo(QStringLiteral("getRecord/S1001/511/%1").arg(kind),
                                FakeReply::json(replies[kind])));
        QVERIFY(visible(tp, "Loading"));
        QCOMPARE(litStars(tp, "EBook_Star"), ebook);
        QCOMPARE(litStars(tp, "GamePron_Star"), pron);
        QCOMPARE(litStars(tp, "GameSentence_Star"), sentence);
        QVERIFY(tp.log.contains(logged));
        // Kind 0 answered with an empty list, so the book list may say that it is empty even while
        // the wait is still up.
        QVERIFY(visible(tp, "Book_Content_Empty"));
        tp.advance(11);
        QVERIFY(visible(tp, "PopOut"));
    }

    void lateReplyOfALeftUnitIsIgnored() {
        TestPlatform tp;
        signInStudent(tp);
        open(tp);
        // Unit 1's requests are still pending at this point. Choosing unit 2 closes the unit list
        // and asks for that unit's records, so replies for both units can arrive from here on.
        QTest::mouseClick(qobject_cast<QPushButton*>(tp.find("ChooseUnitBtn")), Qt::LeftButton);
        QVERIFY(visible(tp, "SelectUnit_View"));
        QTest::mouseClick(qobject_cast<QPushButton*>(tp.find("UnitBtn2")), Qt::LeftButton);
        QCOMPARE(text(tp, "UnitText"), QStringLiteral("Unit 2"));
        QVERIFY(!visible(tp, "SelectUnit_View"));
        // Unit 1's replies arrive now: none of them may touch unit 2's page or its count.
        answerRecords(tp, "511",
                      {R"([{"title":"Textbook","songs":[{"name":"1","title":"Hi","star":1}]}])",
                       R"({"data1":1})", "{}", "{}", "{}", "{}"});
        // The assessment URL names no unit, yet a reply to the request sent for unit 511 is
        // dropped all the same, which is why no "HOT 1" row may appear.
        QVERIFY(tp.http.replyTo(QStringLiteral("getOnlineRecord"),
                                FakeReply::json(R"({"GetScoreData_App4Quorvel":{"DataDetail":
                                    {"PaperName":"Old","TestDate":"20190101","TestScores":"1"}}})")));
        QVERIFY(tp.log.contains(QStringLiteral("Late")));
        QVERIFY(tp.log.contains(QStringLiteral("unit 511")));
        QCOMPARE(spriteOf(tp.find("Phonics_Star")), QStringLiteral("NoStarImage"));
        QVERIFY(!tp.find("Book Textbook"));
        QVERIFY(!tp.find("HOT 1"));
        // If unit 511's six replies had been counted for unit 512, the wait would be gone before
        // any of 512's data had arrived.
        QVERIFY(visible(tp, "Loading"));
        answerRecords(tp, "512", {"[]", R"({"data1":1})", "{}", "{}", "{}", "{}"});
        QCOMPARE(spriteOf(tp.find("Phonics_Star")), QStringLiteral("StarImage"));
        QVERIFY(!visible(tp, "Loading"));
    }

    void unitWithoutTitleKeepsThePreviousUnit() {
        TestPlatform tp;
        signInStudent(tp);
        // Unit 3 is only listed in a later part, so the lookup in the first part misses it.
        auto* sys =
            open(tp, R"([{"datas":[{"type":"0","units":[{"Id":511,"review":0,"title":"Unit 1"},
            {"Id":512,"review":0,"title":"Unit Two"}]},{"type":"0","units":[{"Id":513,"review":0,"title":"Unit 3"}]}]}])");
        QVERIFY(sys);
        // All regular units are counted across the parts: two in the first and one in the second.
        QCOMPARE(sys->UnitAmount, 3);
        const int before = tp.http.count();
        sys->LoadUnit(2);
        // The label is built from the number, not from the course, whose title here is "Unit Two".
        // No title in the first part equals "Unit 2", so the id stays 511.
        QCOMPARE(text(tp, "UnitText"), QStringLiteral("Unit 2"));
        // Six requests from opening the screen and six more from LoadUnit, all with the old id.
        QCOMPARE(tp.http.find(QStringLiteral("getRecord/S1001/511/")).size(), 12);
        // One other request goes out ahead of the records, so the first record request is at
        // before + 1.
        QVERIFY(tp.http.sent()[before + 1].url.endsWith(QStringLiteral("getRecord/S1001/511/0")));
    }

    void courseShapes_data() {
        QTest::addColumn<QByteArray>("course");
        QTest::addColumn<int>("units");
        // A unit counts when its part's type is the text "0" and its review is the number 0. Ids
        // 1, 3, 4, 6 and 7 qualify, which makes 5; ids 2 and 5 have review 1 and 2. A missing
        // title does not matter for the count.
        QTest::newRow("5 regular, 2 review over two parts")
            << QByteArray(
                   R"([{"datas":[{"type":"0","units":[{"Id":1,"review":0,"title":"Unit 1"},{"Id":2,"review":1},
                {"Id":3,"review":0,"title":"Unit 2"}]},{"type":"0","units":[{"Id":4,"review":0},{"Id":5,"review":2},
                {"Id":6,"review":0},{"Id":7,"review":0}]}]}])")
            << 5;
        // Types are compared strictly in both directions: the number 0 is no valid type, and the
        // text "0" in the next row is no valid review.
        QTest::newRow("type as a number counts nothing")
            << QByteArray(
                   R"([{"datas":[{"type":0,"units":[{"Id":1,"review":0,"title":"Unit 1"}]}]}])")
            << 0;
        QTest::newRow("review as text counts nothing")
            << QByteArray(
                   R"([{"datas":[{"type":"0","units":[{"Id":1,"review":"0","title":"Unit 1"}]}]}])")
            << 0;
        QTest::newRow("empty datas") << QByteArray(R"([{"datas":[]}])") << 0;
    }
    void courseShapes() {
        QFETCH(QByteArray, course);
        QFETCH(int, units);
        TestPlatform tp;
        signInStudent(tp);
        auto* sys = open(tp, course);
        QCOMPARE(sys->UnitAmount, units);
        // Goes past the count on purpose: the buttons after the last unit must be hidden, not only
        // the first ones shown.
        for (int k = 1; k <= 15; ++k)
            QCOMPARE(notHidden(tp, QStringLiteral("UnitBtn%1").arg(k)), k <= units);
        if (QTest::currentDataTag() == QByteArray("empty datas")) {
            // No unit is known: the six records and the sound list still go out, with no id.
            for (int k = 0; k < 6; ++k)
                QCOMPARE(tp.http.find(QStringLiteral("getRecord/S1001//%1").arg(k)).size(), 1);
            // With one request found for each kind under the empty id, a total of six means that
            // none went out with another id.
            QCOMPARE(tp.http.find(QStringLiteral("getRecord")).size(), 6);
            QCOMPARE(tp.http.find(QStringLiteral("/api/appOnlineSound/getSound/")).size(), 1);
            QVERIFY(tp.http.sent()[tp.http.last(QStringLiteral("getSound/"))].url.endsWith(
                QStringLiteral("/api/appOnlineSound/getSound/")));
            QVERIFY(visible(tp, "Loading"));
        }
    }

    void listeningTest_data() {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QStringList>("rows"); // "name|test|date|score"
        QTest::addColumn<QString>("logged");
        QTest::addColumn<bool>("empty"); // the list says it is empty: an answer without tests
        // The object name is "OLT " plus the RoundCode. The date loses its time of day and gets no
        // leading zeros, so "2019/3/5 10:20:00" becomes 2019年3月5日. The score is shown as sent, so
        // 88.5 keeps its fraction.
        QTest::newRow("two tests")
            << QByteArray(
                   "<?xml version=\"1.0\" encoding=\"utf-8\"?><Result><TotalNumber>2</TotalNumber>"
                   "<TestItem1><RoundCode>Round A</RoundCode><TestDate>2019/3/5 "
                   "10:20:00</TestDate><TotalScore>95</TotalScore></TestItem1>"
                   "<TestItem2><RoundCode>聽力 "
                   "B</RoundCode><TestDate>2020/11/25</TestDate><TotalScore>88.5</TotalScore></"
                   "TestItem2></Result>")
            << QStringList{"OLT Round A|Round A|2019年3月5日|95",
                           "OLT 聽力 B|聽力 B|2020年11月25日|88.5"}
            << "" << false;
        // TotalNumber must not decide how many rows are built: one TestItem is present, so one row
        // appears whatever the count claims.
        QTest::newRow("count larger than the tests sent")
            << QByteArray(
                   "<R><TotalNumber>99999999</TotalNumber><TestItem1><RoundCode>X</RoundCode>"
                   "<TestDate>2021/1/2</TestDate><TotalScore>7</TotalScore></TestItem1></R>")
            << QStringList{"OLT X|X|2021年1月2日|7"} << "" << false;
        // A gap does not end the list. TestItem2 is absent, items 1 and 3 are shown, and the log
        // says how many are lacking.
        QTest::newRow("a test missing in the middle")
            << QByteArray("<R><TotalNumber>3</TotalNumber>"
                          "<TestItem1><RoundCode>X</RoundCode><TestDate>2021/1/2</TestDate>"
                          "<TotalScore>7</TotalScore></TestItem1>"
                          "<TestItem3><RoundCode>Z</RoundCode><TestDate>2021/3/4</TestDate>"
                          "<TotalScore>9</TotalScore></TestItem3></R>")
            << QStringList{"OLT X|X|2021年1月2日|7", "OLT Z|Z|2021年3月4日|9"}
            << "lacks 1 of tests 1 to 3" << false;
        // A count of zero is a real answer, so the list says that it is empty. A negative count,
        // in the next row, is treated the same way, and the item sent along with it is not shown.
        QTest::newRow("none") << QByteArray("<R><TotalNumber>0</TotalNumber></R>") << QStringList{}
                              << "查無成績" << true;
        QTest::newRow("negative") << QByteArray(
                                         "<R><TotalNumber>-1</TotalNumber><TestItem1><RoundCode>X</"
                                         "RoundCode></TestItem1></R>")
                                  << QStringList{} << "" << true;
        QTest::newRow("error") << QByteArray("<R><ErrorMessage>帳號錯誤</ErrorMessage></R>")
                               << QStringList{} << "帳號錯誤" << false;
        // This HTML is well-formed and even holds a TotalNumber of 1, so parsing alone would let
        // it through. It has to be recognised as a failure page and not as a result.
        QTest::newRow("failure page")
            << QByteArray(
                   "<html><body><audio src='x'></audio><TotalNumber>1</TotalNumber></body></html>")
            << QStringList{} << "OLT回傳錯誤" << false;
        // The TotalNumber element is never closed, so the parser rejects the reply.
        QTest::newRow("not XML") << QByteArray("<R><TotalNumber>1</R>") << QStringList{}
                                 << "not XML" << false;
    }
    void listeningTest() {
        QFETCH(QByteArray, reply);
        QFETCH(QStringList, rows);
        QFETCH(QString, logged);
        QFETCH(bool, empty);
        TestPlatform tp;
        signInStudent(tp);
        auto* sys = open(tp);
        QVERIFY(!notHidden(tp, "HearingTest_Content_Empty")); // not before the answer
        QVERIFY(tp.http.replyTo(QStringLiteral("Portal.aspx"), FakeReply::text(reply)));
        // Turns each row widget into one line, in the order of AllHearingTest, so a single
        // comparison covers the number of rows, their order and their texts. ScroeText is the
        // label's real object name.
        QStringList shown;
        for (QWidget* row : sys->AllHearingTest)
            shown << row->objectName() + "|" + text(tp, row->objectName() + "/NameText") + "|" +
                         text(tp, row->objectName() + "/DateText") + "|" +
                         text(tp, row->objectName() + "/ScroeText");
        QCOMPARE(shown, rows);
        // A failure page, no XML or the portal's error text is no answer about the tests.
        QCOMPARE(notHidden(tp, "HearingTest_Content_Empty"), empty);
        // Prints the whole log when the expected text is not in it, which shows what was logged
        // instead.
        if (!logged.isEmpty()) QVERIFY2(tp.log.contains(logged), qPrintable(tp.log.all()));
    }

    void assessment_data() {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QStringList>("rows");
        // Names, dates and scores are separate lists joined by position: the second name goes with
        // the second date and the second score. Rows are numbered from 1. The date is cut by
        // digits and keeps its zeros, so 20190305 becomes 2019年03月05日, unlike the listening tests'
        // dates. A score may be text or a number.
        QTest::newRow("several")
            << QByteArray(
                   R"({"GetScoreData_App4Quorvel":{"Result":"OK","DataDetail":{"PaperName":["Midterm","Final"],
                "TestDate":["20190305","20191220"],"TestScores":["90",85]}}})")
            << QStringList{"HOT 1|Midterm|2019年03月05日|90", "HOT 2|Final|2019年12月20日|85"};
        // With a single test the lists become bare values, and the date may be a number. That must
        // still give one row, not none.
        QTest::newRow("single values")
            << QByteArray(
                   R"({"GetScoreData_App4Quorvel":{"DataDetail":{"PaperName":"Quiz 3","TestDate":20200102,"TestScores":77}}})")
            << QStringList{"HOT 1|Quiz 3|2020年01月02日|77"};
        // Three different replies from here on end without rows: no DataDetail, empty lists, and
        // text that is no JSON.
        QTest::newRow("no scores")
            << QByteArray(R"({"GetScoreData_App4Quorvel":{"Result":"Error"}})") << QStringList{};
        QTest::newRow("empty lists")
            << QByteArray(
                   R"({"GetScoreData_App4Quorvel":{"DataDetail":{"PaperName":[],"TestDate":[],"TestScores":[]}}})")
            << QStringList{};
        QTest::newRow("malformed") << QByteArray("{oops") << QStringList{};
    }
    void assessment() {
        QFETCH(QByteArray, reply);
        QFETCH(QStringList, rows);
        TestPlatform tp;
        signInStudent(tp);
        auto* sys = open(tp);
        QVERIFY(tp.http.replyTo(QStringLiteral("getOnlineRecord"), FakeReply::json(reply)));
        QStringList shown;
        // As in listeningTest, each row becomes one line in the order of the page's own list, so a
        // wrong order fails as well as a wrong text.
        for (QWidget* row : sys->AllAssessment)
            shown << row->objectName() + "|" + text(tp, row->objectName() + "/NameText") + "|" +
                         text(tp, row->objectName() + "/DateText") + "|" +
                         text(tp, row->objectName() + "/ScroeText");
        QCOMPARE(shown, rows);
    }

    void ebookCover_data() {
        QTest::addColumn<QByteArray>("sounds");
        QTest::addColumn<QString>("sprite");
        QTest::addColumn<QString>("logged");
        // Only the entry titled "Storybook" supplies the cover; the textbook's picture comes first
        // in the reply and must be passed over. "picture" is the sprite text once a downloaded
        // image is set, and "Blank" stands in the rows without one.
        QTest::newRow("storybook cover")
            << QByteArray(
                   R"([{"title":"Textbook","cover":"/c/t.png"},{"title":"Storybook","cover":"/c/s.png"}])")
            << "picture"
            << "";
        QTest::newRow("empty cover")
            << QByteArray(R"([{"title":"Storybook","cover":""}])") << "Blank"
            << "無圖片";
        QTest::newRow("no storybook")
            << QByteArray(R"([{"title":"Textbook","cover":"/c/t.png"}])") << "Blank"
            << "找不到Storybook";
    }
    void ebookCover() {
        QFETCH(QByteArray, sounds);
        QFETCH(QString, sprite);
        QFETCH(QString, logged);
        TestPlatform tp;
        signInStudent(tp);
        // A real, small PNG, so that the downloaded cover can be decoded.
        QImage img(40, 60, QImage::Format_RGB32);
        img.fill(Qt::red);
        QByteArray png;
        QBuffer buf(&png);
        img.save(&buf, "PNG");
        // The pattern matches the storybook's cover alone. json only serves as the carrier for the
        // image bytes here. The route must exist before the sound list is answered, because that
        // reply sets off the download.
        tp.http.route(QStringLiteral("/c/s\\.png$"), FakeReply::json(png));
        open(tp);
        // With all six records answered, nothing but the cover could still hold the wait view up,
        // and the check further down shows that it does not.
        answerRecords(tp, "511", {"[]", "{}", "{}", "{}", "{}", "{}"});
        QVERIFY(tp.http.replyTo(QStringLiteral("getSound/511"), FakeReply::json(sounds)));
        tp.settle();
        QCOMPARE(spriteOf(tp.find("EBookImage")), sprite);
        QVERIFY(!visible(tp, "Loading"));
        if (!logged.isEmpty()) QVERIFY(tp.log.contains(logged));
        if (sprite == "picture")
            QCOMPARE(tp.http.sent().last().url, QStringLiteral("https://api.test/c/s.png"));
    }

    void starHistoryFromPersonalInfo() {
        TestPlatform tp;
        signInStudent(tp);
        // Set before open because the screen reads the flag while loading; afterwards the flag
        // must be cleared.
        tp.session->RecordOpenReward_Bool = true;
        open(tp);
        QVERIFY(!tp.session->RecordOpenReward_Bool);
        QVERIFY(visible(tp, "RewardRecord_Sence"));
        QVERIFY(tp.find("RewardRecord_Content_Empty"));
        QVERIFY(!visible(tp, "RewardRecord_Content_Empty")); // nothing has answered yet
        QVERIFY(
            tp.http.replyTo(QStringLiteral("getStarHistoryById/S1001"),
                            FakeReply::json(R"([{"date":"2024-03-05T10:00:00","value":-5,"Id":3},
                                                    {"date":"2024-02-01T08:00:00","value":2,"Id":2}])")));
        // Rows are numbered in the order of the reply, and the time is cut from the date. The
        // value is shown with its sign turned, so -5 reads as 5 and 2 as -2.
        QCOMPARE(text(tp, "Reward 1/RewardDate"), QStringLiteral("2024-03-05"));
        QCOMPARE(text(tp, "Reward 1/RewardValue"), QStringLiteral("5"));
        QCOMPARE(text(tp, "Reward 2/RewardValue"), QStringLiteral("-2"));
        QVERIFY(!visible(tp, "RewardRecord_Content_Empty"));
        // The star total of the sub-page: as sent, "0" for an empty reply.
        const QList<int> stars = tp.http.find(QStringLiteral("getStars/S1001"));
        // Two requests share this URL: the first is for the summary line, the second for the
        // sub-page's total. The reply therefore goes to index 1, as the pattern alone would not
        // tell them apart.
        QCOMPARE(stars.size(), 2);
        tp.http.reply(stars[1], FakeReply::json("[]"));
        QCOMPARE(text(tp, "StarAmountText"), QStringLiteral("0"));
        // An element without "nowStars" shows its (empty) text, not the "0" of no element.
        auto* page = tp.screens->current()->findChild<LearnRecStudentSystem*>();
        page->DownLoadStars();
        // DownLoadStars has just sent another request to the same URL, and last picks out that
        // newest one.
        QVERIFY(tp.http.reply(tp.http.last(QStringLiteral("getStars/S1001")),
                              FakeReply::json(R"([{"earnStars":3}])")));
        QCOMPARE(text(tp, "StarAmountText"), QString());
        page->DownLoadStars();
        QVERIFY(tp.http.reply(tp.http.last(QStringLiteral("getStars/S1001")),
                              FakeReply::json(R"([{"nowStars":12}])")));
        QCOMPARE(text(tp, "StarAmountText"), QStringLiteral("12"));
        // A failed history request keeps the rows and still hides the wait.
        auto* sys = tp.screens->current()->findChild<LearnRecStudentSystem*>();
        // The unit's records are answered first, so that their wait is over and the one seen after
        // UpdateRewardRecord belongs to the history request alone.
        answerRecords(tp, "511", {"[]", "{}", "{}", "{}", "{}", "{}"});
        sys->UpdateRewardRecord();
        QVERIFY(visible(tp, "Loading"));
        QVERIFY(tp.http.replyTo(QStringLiteral("getStarHistoryById"), FakeReply::noConnection()));
        QVERIFY(!visible(tp, "Loading"));
        // The two rows come from the earlier, successful reply; a failure must not clear them.
        QCOMPARE(sys->AllRewardRecordItem.size(), 2);
        QTest::mouseClick(qobject_cast<QPushButton*>(tp.find("RewardRecord_Close")),
                          Qt::LeftButton);
        QVERIFY(!visible(tp, "RewardRecord_Sence"));
    }

    void tabsByRights() {
        TestPlatform tp;
        signInStudent(tp);
        Rights& r = tp.session->UserRights;
        // The rights are changed before open, as the screen reads them while it is being set up.
        r.onLineSound = 0;
        r.animSpeech = 0;      // hides Phonics only when the course's animation kind is 0
        r.animCoversation = 0; // AnimType is 0: Conversation stays
        r.gameType1 = 0;
        r.gameType3 = 0;
        r.HOT = 0;
        open(tp);
        QStringList shown;
        for (const char* t : {"AudiCast", "Phonics", "Conversation", "Rhythm", "VideEBook", "Game",
                              "HearingTest", "Assessment"})
            if (visible(tp, QString::fromLatin1(t))) shown << QString::fromLatin1(t);
        // AudiCast, Phonics and Assessment are gone with onLineSound, animSpeech and HOT. Game
        // stays because one of its three rights, gameType2, is still 1.
        QCOMPARE(shown,
                 (QStringList{"Conversation", "Rhythm", "VideEBook", "Game", "HearingTest"}));
        QTest::mouseClick(qobject_cast<QPushButton*>(tp.find("Game")), Qt::LeftButton);
        QVERIFY(visible(tp, "Game_Panel"));
        QVERIFY(!visible(tp, "AudiCast_Panel"));
        // Inside the panel each game follows its own right: gameType1 for Pron, gameType2 for Word
        // and gameType3 for Sentence.
        QVERIFY(!visible(tp, "Pron"));
        QVERIFY(visible(tp, "Word"));
        QVERIFY(!visible(tp, "Sentence"));
        QVERIFY(visible(tp, "ShowUnit_View"));
        QTest::mouseClick(qobject_cast<QPushButton*>(tp.find("HearingTest")), Qt::LeftButton);
        QVERIFY(!visible(tp, "ShowUnit_View")); // the tests do not depend on the unit
        // The chosen tab is disabled and carries the underline image, which must have left the tab
        // chosen before it.
        QVERIFY(!qobject_cast<QPushButton*>(tp.find("HearingTest"))->isEnabled());
        QVERIFY(visible(tp, "HearingTest_Image"));
        QVERIFY(!visible(tp, "Game_Image"));
    }

    void teacherGetsTheTeacherView() {
        TestPlatform tp;
        // Starts from the student with every learning right and changes only the status and its
        // id, so the teacher view is chosen by these and not by a lack of rights.
        signInStudent(tp);
        tp.session->Status = QStringLiteral("Teacher");
        tp.session->Status_ID = 2;
        open(tp);
        QVERIFY(visible(tp, "TeacherSence"));
        QVERIFY(!visible(tp, "StudentView"));
        QVERIFY(visible(tp, "MenuBar"));
        // Nothing of the student's own record is asked for; the teacher view loads its weights.
        QCOMPARE(tp.http.count(), 1);
        QVERIFY(tp.http.wasSent(QStringLiteral("api/appScore/getRate/")));
    }
};

QTEST_MAIN(TstLearnRecStudent)
#include "tst_learnrec_student.moc"
