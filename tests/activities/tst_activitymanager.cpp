// The campus-activity screen: month loading, the grid, the day and month lists, posting.
#include "activities/ActivityManager.h"
#include "activities/ActivityScreens.h"
#include "activities/CalendarPicker.h"
#include "activities/ui/DayCell.h"
#include "app/ui/Widgets.h"
#include "shell/GoSenceTool.h"
#include "testsupport/TestPlatform.h"
#include <QtTest>

using namespace zuvo;

namespace {
// Drives the campus-activity screen on the fake platform, from loading a month to posting an
// activity. A test builds a Fixture for a chosen today, language and rights, routes canned
// replies, then calls open(), which loads the screen and lets the month request be answered.
// Routes therefore have to stand before open(), because the first request goes out while it runs.
// After that the tests click buttons or call the manager, settle the queued work, and compare
// widgets, sent requests and the log. The name below serves both to load the screen and as the
// root of widget paths.
const char* const kScreen = "CampusActivity";

// One run's platform, session and rights. The defaults are English, viewing allowed and posting
// not, so the tests that use the add form pass true for both rights. The session is filled in
// before the screen exists, as open() already sends a request built from the school code.
struct Fixture {
    TestPlatform tp;
    explicit Fixture(QDate today, int language = 0, bool view = true, bool post = false) {
        // Today decides which month the grid opens on and which day starts out selected, so the
        // expected cells in the tests follow from this date.
        tp.clock.setNow(QDateTime(today, QTime(9, 0)));
        tp.session->Language = language;
        tp.session->NowSchoolCode = "TP01";
        tp.session->UserRights.action_view = view ? 1 : 0;
        tp.session->UserRights.action_post = post ? 1 : 0;
        registerActivityScreens(*tp.screens);
    }
    // settle() delivers the routed reply before returning, so callers see the grid with the
    // month's activities already applied, or with the failure already handled.
    ActivityManager* open() {
        tp.screens->load(kScreen);
        tp.settle();
        return ActivityManager::instance();
    }
    // Looks the cell up afresh on each call, so a test can keep using it after the month has
    // changed. value() gives a default entry for an index outside the list instead of asserting.
    DayCell cell(int i) const {
        return dayCellParts(ActivityManager::instance()->DatObjectList.value(i));
    }
    // The grid has 42 cells, six weeks of seven days. A cell's first marker shows on a day with an
    // activity, its second on the selected day; this collects the first kind, in cell order.
    QList<int> markedCells() const {
        QList<int> out;
        for (int i = 0; i < 42; ++i)
            if (!cell(i).first->isHidden()) out << i;
        return out;
    }
    // A name may itself be a path: "Loading/PopOut" is looked up as
    // "CampusActivity/Loading/PopOut".
    QWidget* w(const QString& name) const { return tp.find(QString(kScreen) + "/" + name); }
    // Reads the children present at the moment of the call. After a list is rebuilt or closed,
    // call settle() first so that deferred deletes have run.
    QList<QWidget*> rows(const QString& container) const { return childWidgets(w(container)); }
};

// Builds one JSON object of a getActions reply; callers add the brackets and commas of the array.
// The values go in unescaped, so a backslash or quote must already be written as JSON needs it.
// The four-argument arg() fills all places in one pass, so a percent sign in a value is not taken
// for a place marker.
QByteArray activity(const char* title, const char* content, const char* from, const char* to) {
    return QStringLiteral(R"({"title":"%1","content":"%2","startDate":"%3","endDate":"%4"})")
        .arg(QString::fromUtf8(title), QString::fromUtf8(content), QString::fromUtf8(from),
             QString::fromUtf8(to))
        .toUtf8();
}
} // namespace

// Qt Test runs the private slots in the order declared, and a slot with a _data partner once for
// each row of it. The test functions build their own Fixture, so a row starts with a fresh
// platform and session.
class TestActivityManager : public QObject {
    Q_OBJECT
  private slots:
    void activityDays_data();
    void activityDays();
    void dayListExpandsToContent();
    void daySelection_data();
    void daySelection();
    void withoutViewRightNothingIsSent();
    void failedMonthKeepsPreviousDays();
    void failedMonthIsNotAnEmptyMonth_data();
    void failedMonthIsNotAnEmptyMonth();
    void answeredMonthThatIsNoListIsEmpty_data();
    void answeredMonthThatIsNoListIsEmpty();
    void dateTexts_data();
    void dateTexts();
    void formWithOnlyTitleMarksThreeOutlines();
    void post_data();
    void post();
    void backKeyAndMonthListFollowingTheMonth();
};

void TestActivityManager::activityDays_data() {
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<QList<int>>("marked");     // September 2024 starts on a Sunday: cell = day - 1
    QTest::addColumn<QStringList>("monthDays"); // day numbers of the month list, in order
    // 28 September to 2 October marks cells 27 to 29 only. The grid also shows 1 October, in cell
    // 30, but days outside the displayed month get no mark, while the month list does run on to
    // the 1st and 2nd.
    QTest::newRow("crosses the month end")
        << "[" + activity("Sports day", "x", "2024-09-28T00:00:00", "2024-10-02T00:00:00") + "]"
        << QList<int>{27, 28, 29} << QStringList{"28", "29", "30", "1", "2"};
    // A reversed range is not swapped round: neither the 8th to the 10th nor either end is marked
    // or listed.
    QTest::newRow("end before start covers nothing")
        << "[" + activity("Backwards", "x", "2024-09-10", "2024-09-08") + "]" << QList<int>{}
        << QStringList{};
    QTest::newRow("unreadable dates cover nothing")
        << "[" + activity("Broken", "x", "soon", "") + "]" << QList<int>{} << QStringList{};
    // The reply names the later activity first, so the list has to sort by date. The clock times
    // are ignored: 2 September 08:00 to 3 September 17:00 covers both days whole.
    QTest::newRow("month list in date order")
        << "[" + activity("Late", "x", "2024-09-20", "2024-09-20") + "," +
               activity("Early", "x", "2024-09-02T08:00:00", "2024-09-03T17:00:00") + "]"
        << QList<int>{1, 2, 19} << QStringList{"2", "3", "20"};
    // Longer than a year: only the month on show is listed (not thousands of rows).
    QStringList september;
    QList<int> allCells;
    // September has 30 days, so the expected cells are 0 to 29 and the expected list is "1" to
    // "30".
    for (int d = 1; d <= 30; ++d) {
        september << QString::number(d);
        allCells << d - 1;
    }
    QTest::newRow("over centuries: the month on show")
        << "[" + activity("Forever", "x", "1013-12-30T00:00:00", "2027-01-03T00:00:00") + "]"
        << allCells << september;
}

void TestActivityManager::activityDays() {
    QFETCH(QByteArray, reply);
    QFETCH(QList<int>, marked);
    QFETCH(QStringList, monthDays);
    Fixture f(QDate(2024, 9, 5));
    f.tp.http.route("getActions", FakeReply::json(reply));
    ActivityManager* m = f.open();
    QVERIFY(m);
    // The month goes into the path without a leading zero, after the school code and the year.
    QCOMPARE(f.tp.http.sent().first().url,
             QStringLiteral("https://api.test/api/appAction/getActions/TP01/2024/9"));
    QCOMPARE(f.markedCells(), marked);
    // The item behind a cell must agree with the marker that is drawn, as the two could drift
    // apart.
    for (int i : marked)
        QVERIFY(CalendarDateItem::of(m->DatObjectList[i])->isHightLighted);
    QVERIFY(!f.w("DayContainer")->isHidden());

    // The button opens the month list and swaps its own picture;
    // backKeyAndMonthListFollowingTheMonth checks the picture after closing.
    QTest::mouseClick(qobject_cast<QPushButton*>(f.w("MonthButton")), Qt::LeftButton);
    QVERIFY(!f.w("MonthDetailsPanel")->isHidden());
    QCOMPARE(f.w("MonthButton")->property("sprite").toString(), QStringLiteral("MonthSprite"));
    QStringList days;
    // A row's first child is the date badge, and the first label in that is the day number.
    // dateTexts reads the second label, the weekday.
    for (QWidget* row : f.rows("MonthContainer"))
        days << childWidgets(row)[0]->findChild<QLabel*>()->text();
    QCOMPARE(days, monthDays);
    QCOMPARE(f.w("MonthEmpty")->isHidden(), !monthDays.isEmpty());
    // The same call opens and closes the list. It is open here, so this closes it, and its rows
    // are gone once the deferred deletes have run.
    m->GetMonthDetails();
    QVERIFY(f.w("MonthDetailsPanel")->isHidden());
    f.tp.settle();
    QVERIFY(f.rows("MonthContainer").isEmpty());
}

void TestActivityManager::dayListExpandsToContent() {
    Fixture f(QDate(2024, 9, 5));
    // Four backslashes in the source are two in the JSON text, which decode to one backslash
    // followed by the letter n. The label must then show a real line break in place of those two
    // characters.
    f.tp.http.route(
        "getActions",
        FakeReply::json(
            "[" + activity("Open day", "Bring a parent\\\\nGate B", "2024-09-05", "2024-09-05") +
            "," + activity("Library", "Quiet", "2024-09-01", "2024-09-30") + "]"));
    ActivityManager* m = f.open();
    QList<QWidget*> rows = f.rows("ActivityContainer");
    QCOMPARE(rows.size(), 2);
    // The row is read by child position: 2 is the title bar that takes the tap, 3 the content
    // under it. The bar's child 1 is the expand mark, which shows only while the content is
    // folded. A change in the row's layout has to be followed here.
    QWidget* bar = childWidgets(rows[0])[2];
    auto* content = qobject_cast<QLabel*>(childWidgets(rows[0])[3]);
    QCOMPARE(bar->findChild<QLabel*>()->text(), QStringLiteral("Open day"));
    QCOMPARE(content->text(), QStringLiteral("Bring a parent\nGate B"));
    QVERIFY(content->isHidden());
    QWidget* expand = childWidgets(bar)[1];
    QVERIFY(!expand->isHidden());
    QTest::mouseClick(qobject_cast<QPushButton*>(bar), Qt::LeftButton);
    QVERIFY(!content->isHidden());
    QVERIFY(expand->isHidden());
    QTest::mouseClick(qobject_cast<QPushButton*>(bar), Qt::LeftButton);
    QVERIFY(content->isHidden());

    // Another day: the list is rebuilt with that day's activities only.
    QTest::mouseClick(f.cell(9).button, Qt::LeftButton);
    // The old rows may still be waiting for deletion, so they are let go before counting. Cell 9
    // is 10 September, which the month-long "Library" covers and the one-day "Open day" does not.
    f.tp.settle();
    QCOMPARE(f.rows("ActivityContainer").size(), 1);
    QCOMPARE(m->NowClickedIndex, 9);
    QVERIFY(!f.cell(9).second->isHidden());
    QVERIFY(f.cell(4).second->isHidden());
    QCOMPARE(m->NowDateText->text(), QStringLiteral("September 10 Tuesday"));
}

// Changing the month keeps the selected day number, cut to the new month's last day: the 31st
// becomes the 30th in November. The sign of steps gives the direction, and 0 checks the month as
// first opened.
void TestActivityManager::daySelection_data() {
    QTest::addColumn<QDate>("today");
    QTest::addColumn<int>("steps");
    QTest::addColumn<int>("selectedCell");
    QTest::addColumn<QString>("dateText");
    QTest::addColumn<QString>("url");
    // November 2024 starts on a Friday (lead 5): the 30th is cell 34.
    QTest::newRow("31 October to 30 November")
        << QDate(2024, 10, 31) << 1 << 34 << "November 30 Saturday"
        << "TP01/2024/11";
    // September 2024's next-month cells also hold a 3 (cell 32); the mark stays on the 3rd.
    QTest::newRow("3rd stays in the displayed month")
        << QDate(2024, 9, 3) << 0 << 2 << "September 03 Tuesday"
        << "TP01/2024/9";
    // December 2024 starts on a Sunday, so the 15th is cell 14. The request must carry the year
    // 2024, not only month 12.
    QTest::newRow("back over the year end")
        << QDate(2025, 1, 15) << -1 << 14 << "December 15 Sunday"
        << "TP01/2024/12";
}

void TestActivityManager::daySelection() {
    QFETCH(QDate, today);
    QFETCH(int, steps);
    QFETCH(int, selectedCell);
    QFETCH(QString, dateText);
    QFETCH(QString, url);
    Fixture f(today);
    f.tp.http.route("getActions", FakeReply::json("[]"));
    ActivityManager* m = f.open();
    for (int i = 0; i < qAbs(steps); ++i) {
        QTest::mouseClick(
            qobject_cast<QPushButton*>(f.w(steps > 0 ? "MonthNextBtn" : "MonthPrevBtn")),
            Qt::LeftButton);
        // The month just reached is loaded before the next step, so the last request sent belongs
        // to the month on show.
        f.tp.settle();
    }
    QVERIFY(f.tp.http.sent().last().url.endsWith(url));
    QCOMPARE(m->NowClickedIndex, selectedCell);
    // Checks all 42 cells, so a second selected cell, such as the next month's 3rd, fails the
    // test.
    for (int i = 0; i < 42; ++i)
        QCOMPARE(f.cell(i).second->isHidden(), i != selectedCell);
    QCOMPARE(m->NowDateText->text(), dateText);
}

void TestActivityManager::withoutViewRightNothingIsSent() {
    Fixture f(QDate(2024, 9, 5), 0, false);
    // The route would mark days if a request were sent, so an empty grid means something here.
    // Without the view right the grid is still built and still follows the month buttons.
    f.tp.http.route("getActions",
                    FakeReply::json("[" + activity("A", "x", "2024-09-05", "2024-09-06") + "]"));
    ActivityManager* m = f.open();
    m->MonthNext();
    f.tp.settle();
    QCOMPARE(f.tp.http.count(), 0);
    QVERIFY(f.markedCells().isEmpty());
    QVERIFY(!f.w("DayContainer")->isHidden());
    QCOMPARE(m->_monthNumText->text(), QStringLiteral("Oct"));
    // With neither the view nor the post right, the add button is hidden as well.
    QVERIFY(f.w("AddPanelBtn")->isHidden());
}

void TestActivityManager::failedMonthKeepsPreviousDays() {
    Fixture f(QDate(2024, 9, 5));
    // The trip covers 30 September and 1 October, so it has a day in the month whose own load
    // fails. October 2024 starts on a Tuesday, which puts the 1st in cell 2.
    f.tp.http.route("getActions/TP01/2024/9",
                    FakeReply::json("[" + activity("Trip", "x", "2024-09-30", "2024-10-01") + "]"));
    f.tp.http.route("getActions/TP01/2024/10", FakeReply::error(500));
    ActivityManager* m = f.open();
    m->MonthNext();
    f.tp.settle();
    QVERIFY(f.tp.log.contains("Campus activities could not be loaded"));
    // October is built with September's day tables: the 1st stays marked.
    QCOMPARE(f.markedCells(), QList<int>{2});
    QVERIFY(!f.w("DayContainer")->isHidden());
}

void TestActivityManager::failedMonthIsNotAnEmptyMonth_data() {
    QTest::addColumn<FakeReply>("reply");
    QTest::addColumn<bool>("failed");
    QTest::newRow("server stopped") << FakeReply::noConnection() << true;
    QTest::newRow("server error") << FakeReply::error(500) << true;
    // An empty list is an answer, so this row expects the "empty" lines that the two failures must
    // not show.
    QTest::newRow("no activities") << FakeReply::json("[]") << false;
}

// A month that could not be loaded never says "No activities on this day" (nor the month
// list's empty line): the wait view says the server did not answer, and only that.
void TestActivityManager::failedMonthIsNotAnEmptyMonth() {
    QFETCH(FakeReply, reply);
    QFETCH(bool, failed);
    Fixture f(QDate(2024, 9, 5));
    f.tp.http.route("getActions/TP01/2024/9", reply);
    ActivityManager* m = f.open();
    QWidget* wait = f.w("Loading");
    // QVERIFY leaves the test function on failure, so a missing widget is reported here rather
    // than dereferenced below.
    QVERIFY(wait && f.w("Loading/PopOut") && f.w("Loading/LoadingText"));
    // isVisibleTo() also takes hidden parents up to the screen host into account; isHidden() would
    // tell only about the widget itself.
    QCOMPARE(f.w("ActivityEmpty")->isVisibleTo(f.tp.screens.get()), !failed);
    QCOMPARE(wait->isVisibleTo(f.tp.screens.get()), failed);
    QCOMPARE(f.w("Loading/PopOut")->isVisibleTo(f.tp.screens.get()), failed);
    // The wait view's loading text must be gone in both outcomes: after a failure only the pop-out
    // remains, after an answer nothing of it.
    QVERIFY(!f.w("Loading/LoadingText")->isVisibleTo(f.tp.screens.get()));
    QVERIFY(!f.w("DayContainer")->isHidden()); // the grid itself is still there
    m->GetMonthDetails();
    QCOMPARE(f.w("MonthEmpty")->isVisibleTo(f.tp.screens.get()), !failed);
    // Tapping another day of the failed month says nothing either.
    QTest::mouseClick(f.cell(10).button, Qt::LeftButton);
    QCOMPARE(f.w("ActivityEmpty")->isVisibleTo(f.tp.screens.get()), !failed);
}

// Replies that arrive with success but hold no array. They count as an empty month, unlike the
// error in failedMonthKeepsPreviousDays, which leaves the earlier days standing.
void TestActivityManager::answeredMonthThatIsNoListIsEmpty_data() {
    QTest::addColumn<QByteArray>("body");
    QTest::newRow("null") << QByteArray("null");
    QTest::newRow("object") << QByteArray("{}");
    QTest::newRow("not json") << QByteArray("not json");
}

void TestActivityManager::answeredMonthThatIsNoListIsEmpty() {
    QFETCH(QByteArray, body);
    Fixture f(QDate(2024, 9, 5));
    f.tp.http.route("getActions/TP01/2024/9",
                    FakeReply::json("[" + activity("Trip", "x", "2024-09-30", "2024-10-01") + "]"));
    f.tp.http.route("getActions/TP01/2024/10", FakeReply::json(body));
    ActivityManager* m = f.open();
    m->MonthNext();
    f.tp.settle();
    // September's trip ran into 1 October: none of it may show once October has answered.
    QVERIFY(f.markedCells().isEmpty());
    QVERIFY(m->newDatas.isEmpty());
    QVERIFY(f.tp.log.contains("no activities this month"));
    // The month list is opened only now, and it must show its heading and its empty line without a
    // row left from September.
    m->GetMonthDetails();
    QCOMPARE(m->NowMonthText->text(), QStringLiteral("2024 October"));
    QVERIFY(f.rows("MonthContainer").isEmpty());
    QVERIFY(!f.w("MonthEmpty")->isHidden());
    QVERIFY(!f.w("DayContainer")->isHidden());
}

void TestActivityManager::dateTexts_data() {
    QTest::addColumn<int>("language");
    QTest::addColumn<QStringList>(
        "expected"); // day title, grid year, grid month, month heading, row weekday
    // English pads the day to two digits and shortens the month only in the grid heading. The
    // Chinese texts have no padding and put two spaces before the weekday.
    QTest::newRow("English") << 0
                             << QStringList{"September 05 Thursday", "2024", "Sep",
                                            "2024 September", "Thu"};
    QTest::newRow("Traditional Chinese")
        << 1 << QStringList{"9月5日  星期四", "2024年", "9月", "2024年9月", "周四"};
    QTest::newRow("Simplified Chinese")
        << 2 << QStringList{"9月5日  星期四", "2024年", "9月", "2024年9月", "周四"};
}

void TestActivityManager::dateTexts() {
    QFETCH(int, language);
    QFETCH(QStringList, expected);
    Fixture f(QDate(2024, 9, 5), language);
    f.tp.http.route("getActions",
                    FakeReply::json("[" + activity("A", "x", "2024-09-05", "2024-09-05") + "]"));
    ActivityManager* m = f.open();
    m->GetMonthDetails();
    // The value() calls give null or an empty entry if the list has no row.
    const QList<QLabel*> badge =
        childWidgets(f.rows("MonthContainer").value(0)).value(0)->findChildren<QLabel*>();
    // The extra parentheses keep the commas inside the braces from being read as further arguments
    // of the macro.
    QCOMPARE((QStringList{m->NowDateText->text(), m->_yearNumText->text(), m->_monthNumText->text(),
                          m->NowMonthText->text(), badge.value(1)->text()}),
             expected);
    // Sundays carry red labels; the first of September 2024 is one.
    QCOMPARE(f.cell(0).label->property("tone").toString(), QStringLiteral("red"));
    // Monday 2 September is an ordinary day. Cell 30 lies past the month's 30 days, so it is 1
    // October and grey.
    QCOMPARE(f.cell(1).label->property("tone").toString(), QStringLiteral("black"));
    QCOMPARE(f.cell(30).label->property("tone").toString(), QStringLiteral("grey"));
}

void TestActivityManager::formWithOnlyTitleMarksThreeOutlines() {
    Fixture f(QDate(2024, 9, 5), 0, true, true);
    f.tp.http.route("getActions", FakeReply::json("[]"));
    ActivityManager* m = f.open();
    QTest::mouseClick(qobject_cast<QPushButton*>(f.w("AddPanelBtn")), Qt::LeftButton);
    QVERIFY(!f.w("AddPanel")->isHidden());
    QVERIFY(f.w("ToolBar")->isHidden());
    QTest::keyClicks(m->TitleText, "Book fair");
    // Opening the screen has already sent the month request, so the test compares with this count
    // rather than with zero.
    const int before = f.tp.http.count();
    QTest::mouseClick(qobject_cast<QPushButton*>(f.w("SendBtn")), Qt::LeftButton);
    QCOMPARE(f.tp.http.count(), before);
    // Reads the property anew on each call, which lets the same helper check the outlines again
    // after the form is reopened.
    const auto invalid = [&](const char* name) { return f.w(name)->property("invalid").toBool(); };
    QCOMPARE((QList<bool>{invalid("TitleText"), invalid("ContentText"), invalid("StartField"),
                          invalid("EndField")}),
             (QList<bool>{false, true, true, true}));
    // Beside the outlines, the notice names what is missing.
    QVERIFY(!f.w("AddPanelNotice")->isHidden());
    QCOMPARE(textOf(f.w("AddPanelNotice")),
             QStringLiteral("Please fill in: content, first day, last day."));
    // Opening the form again empties it and clears the outlines and the notice.
    m->CloseAddPanel();
    m->AddActivity();
    QCOMPARE(m->TitleText->text(), QString());
    QVERIFY(!invalid("ContentText") && !invalid("StartField"));
    QVERIFY(f.w("AddPanelNotice")->isHidden());
}

// In both rows the pop-out reports the result; the status decides the text, whether the form stays
// and whether the month is loaded again.
void TestActivityManager::post_data() {
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("notice");
    QTest::addColumn<bool>("formStays");
    QTest::newRow("failed post keeps the form") << 500 << "Sent failed" << true;
    QTest::newRow("sent post closes the form") << 200 << "Activity has been sent" << false;
}

void TestActivityManager::post() {
    QFETCH(int, status);
    QFETCH(QString, notice);
    QFETCH(bool, formStays);
    Fixture f(QDate(2024, 9, 5), 0, true, true);
    f.tp.http.route("getActions", FakeReply::json("[]"));
    ActivityManager* m = f.open();
    m->AddActivity();
    QTest::keyClicks(m->TitleText, "Moon festival");
    // The ampersand would split the field if it were sent unencoded; the content is compared whole
    // further down.
    QTest::keyClicks(m->ContentText, "Lanterns & tea");
    // Both dates come from the picker: today, and the 12th.
    QTest::mouseClick(qobject_cast<QPushButton*>(f.w("StartDateBtn")), Qt::LeftButton);
    QVERIFY(m->calendarPicker->isShown());
    // Confirming without choosing a cell takes today, 5 September. For the end date, cell 11 is
    // the 12th, as September 2024 starts on a Sunday.
    m->calendarPicker->ConfirmCalendarBtn();
    QVERIFY(!m->calendarPicker->isShown());
    QTest::mouseClick(qobject_cast<QPushButton*>(f.w("EndDateBtn")), Qt::LeftButton);
    m->calendarPicker->ChooseCell(11);
    m->calendarPicker->ConfirmCalendarBtn();
    QCOMPARE(m->StartText->text(), QStringLiteral("2024/09/05"));
    QCOMPARE(m->EndText->text(), QStringLiteral("2024/09/12"));
    // The picker serves both fields in turn and must hold no receiver once confirmed. That the
    // start still reads the 5th shows that the second choice reached the end field alone.
    QCOMPARE(m->calendarPicker->receiverCount(), 0);

    // Counted before sending, so that the reload after a successful post shows up as exactly one
    // more month request.
    const int monthLoads = f.tp.http.find("getActions").size();
    f.tp.http.route("addAction", FakeReply{status, status == 200 ? "1" : "error"});
    QTest::mouseClick(qobject_cast<QPushButton*>(f.w("SendBtn")), Qt::LeftButton);
    f.tp.settle();
    // last() gives an index into the sent list, so this picks the post even when a month reload
    // was sent after it.
    const SentRequest& sent = f.tp.http.sent()[f.tp.http.last("addAction")];
    QCOMPARE(sent.url, QStringLiteral("https://api.test/api/appAction/addAction"));
    QCOMPARE(sent.fieldNames(),
             (QStringList{"title", "content", "startDate", "endDate", "BranchCode", "push"}));
    QCOMPARE(sent.field("content"), QStringLiteral("Lanterns & tea"));
    QCOMPARE(sent.field("startDate"), QStringLiteral("2024/09/05"));
    QCOMPARE(sent.field("BranchCode"), QStringLiteral("TP01"));
    QCOMPARE(sent.field("push"), QStringLiteral("0"));

    QVERIFY(!f.w("ConfirmPopOut")->isHidden());
    QCOMPARE(f.tp.find(QString(kScreen) + "/ConfirmText")->property("text").toString(), notice);
    QCOMPARE(m->uploadStatus, !formStays);
    // A sent post reloads the displayed month.
    QCOMPARE(f.tp.http.find("getActions").size(), monthLoads + (formStays ? 0 : 1));
    // The form is checked after the pop-out is dismissed. The tool bar is hidden while the form is
    // up, so the two are expected to be opposite.
    QTest::mouseClick(qobject_cast<QPushButton*>(f.w("ConfirmBtn")), Qt::LeftButton);
    QVERIFY(f.w("ConfirmPopOut")->isHidden());
    QCOMPARE(!f.w("AddPanel")->isHidden(), formStays);
    QCOMPARE(f.w("ToolBar")->isHidden(), formStays);
    // After a failure the typed text must survive, so the user can send again without retyping.
    if (formStays) QCOMPARE(m->TitleText->text(), QStringLiteral("Moon festival"));
}

void TestActivityManager::backKeyAndMonthListFollowingTheMonth() {
    Fixture f(QDate(2024, 9, 5), 0, true, true);
    // Set before open(), so the screen loads as it would on Android, where the back key exists.
    f.tp.device.platformKind = PlatformKind::Android;
    f.tp.http.route("getActions/TP01/2024/9",
                    FakeReply::json("[" + activity("Trip", "x", "2024-09-30", "2024-10-01") + "]"));
    f.tp.http.route("getActions/TP01/2024/10",
                    FakeReply::json("[" + activity("Fair", "x", "2024-10-08", "2024-10-08") + "]"));
    ActivityManager* m = f.open();
    m->GetMonthDetails();
    // The trip gives two rows, 30 September and 1 October. With the list left open, stepping to
    // October must rebuild it with the fair's single day.
    QCOMPARE(f.rows("MonthContainer").size(), 2);
    QTest::mouseClick(qobject_cast<QPushButton*>(f.w("MonthNextBtn")), Qt::LeftButton);
    f.tp.settle();
    QCOMPARE(m->NowMonthText->text(), QStringLiteral("2024 October"));
    QCOMPARE(f.rows("MonthContainer").size(), 1);

    QWidget* screen = f.tp.screens->current();
    // Sends the key release straight to the screen widget, so it does not depend on which widget
    // has focus, then settles whatever the key closed.
    const auto back = [&] {
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_Back, Qt::NoModifier);
        QCoreApplication::sendEvent(screen, &release);
        f.tp.settle();
    };
    // Opens the form while the month list is already open, so one back key must close the form
    // alone and the next one the list.
    m->AddActivity();
    back(); // the form closes first
    QVERIFY(f.w("AddPanel")->isHidden());
    QVERIFY(!f.w("MonthDetailsPanel")->isHidden());
    back();
    QVERIFY(f.w("MonthDetailsPanel")->isHidden());
    QCOMPARE(f.w("MonthButton")->property("sprite").toString(), QStringLiteral("ListSprite"));
}

// Supplies main() with the application object that widgets need. The moc output is included below
// because the Q_OBJECT class is declared in this source file rather than in a header.
QTEST_MAIN(TestActivityManager)
#include "tst_activitymanager.moc"
