/*
 * Loads one month of campus activities, draws it as a day grid with a list for the chosen day and
 * one for the whole month, and posts new activities. Open() collects the day cells and calls
 * GetHighLight(), whose answer goes through OnMonthReply() into the day tables and then through
 * CreateCalendar(), OnDateItemClick() and GetDetails() to the screen. The member today starts as
 * the clock's date, but the month buttons move it, so it stands for the month on show and its
 * selected day. The form takes its dates from the picker one at a time, and a successful post
 * loads the month on show again.
 */
#include "ActivityManager.h"
#include "CalendarPicker.h"
#include "CalendarTexts.h"
#include "app/ControllerSystem.h"
#include "app/RequestLayer.h"
#include "app/Texts.h"
#include "app/ui/LoadingStatus.h"
#include "app/ui/Photo.h"
#include "app/ui/SetLanguage.h"
#include "app/ui/Widgets.h"
#include "platform/Platform.h"
#include "ui/ActivityRows.h"
#include "ui/DayCell.h"
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLayout>
#include <QLocale>
#include <algorithm>

namespace zuvo {

// Set by Open(), not by the constructor: a screen that was built but not opened is not the
// instance.
QPointer<ActivityManager> ActivityManager::s_instance;

namespace {
// A hostile reply could name an activity over centuries. One spanning more days than this keeps
// only its days in the month on show (with a log line), and the day tables hold at most
// kMaxDayEntries entries in all: every entry is a row of the month list.
constexpr int kMaxCoveredDays = 366;
// Counted over all activities of one answer together, not for each activity.
constexpr int kMaxDayEntries = 1000;

// Gives "2024-09-05". The day tables use this text as their key: equal text means the same day,
// and sorting the text sorts the days.
QString isoDay(const QDate& d) {
    return d.toString(Qt::ISODate);
}

// Anything that does not read as yyyy-MM-dd gives an invalid QDate, which the caller has to test
// for.
QDate readDay(const JsonNode& n) {
    return QDate::fromString(datePart(n.text()).trimmed(), Qt::ISODate);
}

// Turns the two characters backslash and n, as they stand in the activity's text, into a real line
// break. The text is taken by value, so the stored activity keeps its form.
QString withLineBreaks(QString text) {
    return text.replace(QStringLiteral("\\n"), QStringLiteral("\n"));
}

// Only 1 grants a right; every other number counts as a refusal.
bool granted(int right) {
    return right == 1;
}
} // namespace

// Looks up the widgets, sets the closed state and connects the buttons; nothing is loaded before
// Open(). The screen is the QObject parent and so deletes this object with itself.
ActivityManager::ActivityManager(QWidget* screen, QWidget* layout)
    : QObject(screen), m_screen(screen) {
    setObjectName(QStringLiteral("ActivityManager"));
    DayContainer = need<QWidget>(layout, QStringLiteral("DayContainer"));
    _yearNumText = need<QLabel>(layout, QStringLiteral("_yearNumText"));
    _monthNumText = need<QLabel>(layout, QStringLiteral("_monthNumText"));
    NowDateText = need<QLabel>(layout, QStringLiteral("NowDateText"));
    ActivityContainer = need<QWidget>(layout, QStringLiteral("ActivityContainer"));
    m_activityEmpty = need<QWidget>(layout, QStringLiteral("ActivityEmpty"));
    MonthDetailsPanel = need<QWidget>(layout, QStringLiteral("MonthDetailsPanel"));
    MonthContainer = need<QWidget>(layout, QStringLiteral("MonthContainer"));
    m_monthEmpty = need<QWidget>(layout, QStringLiteral("MonthEmpty"));
    NowMonthText = need<QLabel>(layout, QStringLiteral("NowMonthText"));
    MonthButton = need<QPushButton>(layout, QStringLiteral("MonthButton"));
    // The bar and its add button are the screen's header, above the layout.
    ToolBar = need<QWidget>(screen, QStringLiteral("ToolBar"));
    ProfilePic = need<QLabel>(layout, QStringLiteral("ProfilePic"));
    AddPanel = need<QWidget>(layout, QStringLiteral("AddPanel"));
    AddPanelBtn = {need<QWidget>(screen, QStringLiteral("AddPanelBtn"))};
    TitleText = need<QLineEdit>(layout, QStringLiteral("TitleText"));
    ContentText = need<QPlainTextEdit>(layout, QStringLiteral("ContentText"));
    StartText = need<QLabel>(layout, QStringLiteral("StartText"));
    EndText = need<QLabel>(layout, QStringLiteral("EndText"));
    ConfirmPopOut = need<QWidget>(layout, QStringLiteral("ConfirmPopOut"));
    m_sendBtn = need<QPushButton>(layout, QStringLiteral("SendBtn"));
    m_notice = need<QLabel>(layout, QStringLiteral("AddPanelNotice"));

    // Attached before SetMonthButtonSprite(), which finds it with SetLanguage::of() and would
    // otherwise leave the button without its texts.
    new SetLanguage(MonthButton, {}, {}, {});
    SetMonthButtonSprite(false);
    // The add button stays hidden until Open() has seen the right to post.
    for (QWidget* b : AddPanelBtn)
        b->hide();
    AddPanel->hide();
    ConfirmPopOut->hide();
    MonthDetailsPanel->hide();

    // Searches from the screen rather than the layout, because AddPanelBtn sits in the header
    // outside the layout.
    const auto click = [this, screen](const char* name, void (ActivityManager::*op)()) {
        connect(need<QPushButton>(screen, QString::fromLatin1(name)), &QPushButton::clicked, this,
                op);
    };
    click("MonthPrevBtn", &ActivityManager::MonthPrev);
    click("MonthNextBtn", &ActivityManager::MonthNext);
    click("MonthButton", &ActivityManager::GetMonthDetails);
    click("AddPanelBtn", &ActivityManager::AddActivity);
    click("CloseAddBtn", &ActivityManager::CloseAddPanel);
    click("SendBtn", &ActivityManager::Send);
    click("ConfirmBtn", &ActivityManager::CfmBtn);
    // Both date buttons share one handler; the label handed over decides which of the two dates
    // the picker will fill.
    connect(need<QPushButton>(layout, QStringLiteral("StartDateBtn")), &QPushButton::clicked, this,
            [this] { DateBtnPressed(StartText); });
    connect(need<QPushButton>(layout, QStringLiteral("EndDateBtn")), &QPushButton::clicked, this,
            [this] { DateBtnPressed(EndText); });

    const auto name = [layout](const char* widget, const char* en, const char* tw, const char* cn) {
        setAccessible(need<QWidget>(layout, QString::fromLatin1(widget)),
                      tr3(QString::fromUtf8(en), QString::fromUtf8(tw), QString::fromUtf8(cn)));
    };
    name("MonthPrevBtn", "Previous month", "上個月", "上个月");
    name("MonthNextBtn", "Next month", "下個月", "下个月");
    name("StartDateBtn", "Choose the first day", "選擇開始日期", "选择开始日期");
    name("EndDateBtn", "Choose the last day", "選擇結束日期", "选择结束日期");
    calendarPicker = CalendarPicker::create(screen);
    // The back key arrives as a key event on the screen, so eventFilter() has to watch it there.
    screen->installEventFilter(this);
}

// Another screen may have been opened since and taken the place of the instance, so only an entry
// for this object is cleared.
ActivityManager::~ActivityManager() {
    if (s_instance == this) s_instance = nullptr;
}

// The cells must be collected and today set before GetHighLight(): without the right to view it
// goes straight on to CreateCalendar(), which needs both.
void ActivityManager::Open() {
    s_instance = this;
    ControllerSystem* s = ControllerSystem::instance();
    if (s) {
        const QImage& photo = s->HeadShot.isNull() ? s->DefalutImage : s->HeadShot;
        ProfilePic->setPixmap(roundPhoto(photo, ProfilePic->maximumWidth()));
        if (granted(s->UserRights.action_post))
            for (QWidget* b : AddPanelBtn)
                b->show();
    }
    // DatObjectList and DateItems run in step: the same index means the same cell in both. An item
    // already attached to a cell is used again, so a second Open() does not add another.
    DatObjectList = childWidgets(DayContainer);
    DateItems.clear();
    for (QWidget* cell : DatObjectList) {
        CalendarDateItem* item = CalendarDateItem::of(cell);
        DateItems << (item ? item : new CalendarDateItem(cell));
    }
    today = platform().clock->today();
    NowDateText->setText(DayTitle(today, sessionLanguage()));
    GetHighLight(today.year(), today.month());
}

// Language 0 is English, every other value Chinese. The English month name comes from a fixed
// locale, so the device's own language does not show through. The English day is padded to two
// digits, the Chinese one is not.
QString ActivityManager::DayTitle(const QDate& day, int language) {
    if (language == 0)
        return QLocale(QLocale::English, QLocale::UnitedStates)
                   .toString(day, QStringLiteral("MMMM dd")) +
               QLatin1Char(' ') + englishWeekdayName(day);
    return QString::number(day.month()) + QStringLiteral("月") + QString::number(day.day()) +
           QStringLiteral("日  星期") + chineseWeekdayChar(day);
}

// Starts the load of a month. The grid is hidden until CreateCalendar() has refilled it, so
// half-built cells are not seen. Without a session or the right to view no request is sent and the
// grid is drawn at once. The URL uses the arguments but the grid is drawn from today, so callers
// pass today's own year and month.
void ActivityManager::GetHighLight(int year, int month) {
    DayContainer->hide();
    activityDatas.clear();
    ControllerSystem* s = ControllerSystem::instance();
    if (!s || !granted(s->UserRights.action_view)) {
        CreateCalendar();
        return;
    }
    // The month has no leading zero: September 2024 ends the path with /2024/9.
    const QString url = s->GetApiPath() + QStringLiteral("/api/appAction/getActions/") +
                        s->NowSchoolCode + QLatin1Char('/') + QString::number(year) +
                        QLatin1Char('/') + QString::number(month);
    if (auto* wait =
            m_screen->findChild<QWidget*>(QStringLiteral("Loading"), Qt::FindDirectChildrenOnly))
        wait->show();
    httpGet(url, this, [this](const Reply& reply) {
        // A month that could not be loaded is not a month without activities: no "nothing
        // on this day" for it, and the wait view says the server did not answer.
        m_monthKnown = !reply.failed;
        // The order matters: CreateCalendar() marks days from the tables filled here, and the day
        // it selects reads m_monthKnown to decide on the "nothing on this day" note.
        OnMonthReply(reply);
        CreateCalendar();
        if (auto* wait = m_screen->findChild<QWidget*>(QStringLiteral("Loading"),
                                                       Qt::FindDirectChildrenOnly)) {
            // After a failure the wait view stays up with its message. Without a LoadingStatus on
            // it there is nothing to show, so it is hidden as after a success.
            LoadingStatus* status = LoadingStatus::of(wait);
            if (reply.failed && status)
                status->showFailure();
            else
                wait->hide();
        }
    });
}

// Fills three tables from one answer: activityDatas with the activities as sent, newDatas with one
// entry for each covered day, and sortDatas with those entries in day order. A failed request
// returns before newDatas and sortDatas are touched.
void ActivityManager::OnMonthReply(const Reply& reply) {
    if (reply.failed) {
        logWarning(QStringLiteral("Campus activities could not be loaded: ") + reply.error);
        return;
    }
    const JsonNode list = readReply(reply, QStringLiteral("campus activities"));
    // The server answered: whatever it sent is this month's list, and anything that is not a
    // list holds no activities.
    if (!list.isArray())
        logWarning(
            QStringLiteral("Campus activities reply is not a list; no activities this month"));
    // Only the day tables need clearing here; GetHighLight() emptied activityDatas when it sent
    // the request.
    newDatas.clear();
    sortDatas.clear();
    for (int i = 0; i < list.count(); ++i) {
        const JsonNode a = list[i];
        ActivityDatas act{a["title"].text(), a["content"].text(), datePart(a["startDate"].text()),
                          datePart(a["endDate"].text())};
        // Added before the dates are checked, so an activity with unreadable dates is still in
        // this table, though it gets no day in the calendar.
        activityDatas << act;
        const QDate from = readDay(a["startDate"]);
        const QDate to = readDay(a["endDate"]);
        if (!from.isValid() || !to.isValid()) {
            logWarning(QStringLiteral("Campus activity %1 has dates that cannot be read").arg(i));
            continue;
        }
        // September 3 to 5 gives three entries, for the 3rd, 4th and 5th. With an end before the
        // start the loop below does not run and the activity covers no day.
        QDate first = from, last = to;
        // daysTo() is one less than the number of days covered. January 1 to December 31, 2024
        // gives 365 for 366 days and is still kept whole; one day more is cut to the month.
        if (from.daysTo(to) >= kMaxCoveredDays) {
            logWarning(QStringLiteral("Campus activity %1 spans more than %2 days; only its days "
                                      "in the month on show are kept")
                           .arg(i)
                           .arg(kMaxCoveredDays));
            // With September 2024 on show, an activity from 2000 to 2100 is cut to September 1 to
            // 30. If it does not touch the month, first ends up after last and no entry is made.
            const QDate monthStart(today.year(), today.month(), 1);
            first = std::max(from, monthStart);
            last = std::min(to, monthStart.addMonths(1).addDays(-1));
        }
        bool full = false;
        for (QDate d = first; d <= last && !full; d = d.addDays(1)) {
            // Tested before adding, so full means that a day was really left out. Exactly 1000
            // entries fit without a warning; the 1001st sets the flag and ends the loop.
            full = newDatas.size() >= kMaxDayEntries;
            if (!full) newDatas << ActivityDatas{act.act_title, act.act_content, isoDay(d), {}};
        }
        if (full) {
            logWarning(QStringLiteral("Campus activities cover more than %1 days; the rest is left "
                                      "out")
                           .arg(kMaxDayEntries));
            // Ends the outer loop too: later activities are not read at all.
            break;
        }
    }
    // newDatas keeps the server's order for the day list. The sort is stable, so activities on the
    // same day keep that order in the month list as well.
    sortDatas = newDatas;
    std::stable_sort(
        sortDatas.begin(), sortDatas.end(),
        [](const ActivityDatas& a, const ActivityDatas& b) { return a.act_date < b.act_date; });
    hasSortDatas = true;
}

// Redraws the grid for today's month: the last days of the month before, the month itself, then
// the first days of the next one in the cells left over. It ends by selecting today's day, and
// reloads the month list if that is open.
void ActivityManager::CreateCalendar() {
    const int lang = sessionLanguage();
    NowSelectedYear = QString::number(today.year());
    NowSelectedMonth = QString::number(today.month());
    _yearNumText->setText(gridYearText(today.year(), lang));
    _monthNumText->setText(gridMonthText(today.month(), lang));

    const QDate first(today.year(), today.month(), 1);
    // The number of cells before the 1st, which puts day n at index lead + n - 1.
    const int lead = weekdayIndex(first);
    const QDate prevLast = first.addDays(-1);
    QSet<QString> marked;
    for (const ActivityDatas& d : newDatas)
        marked.insert(d.act_date);
    int nextMonthDay = 0;
    for (int index = 0; index < DatObjectList.size(); ++index) {
        const DayCell c = dayCellParts(DatObjectList[index]);
        CalendarDateItem* item = DateItems.value(index);
        // Cells are used again for each month, so every one is first set back to a disabled,
        // unmarked day. The two branches for neighbouring months leave it that way.
        c.button->setEnabled(false);
        c.first->hide();
        c.second->hide();
        item->isHightLighted = false;
        item->Date = QDate();
        if (index < lead) {
            // With lead 4 after a month of 31 days, index 0 shows 31 - 3 = 28 and index 3 shows
            // 31.
            c.label->setText(QString::number(prevLast.day() - (lead - 1 - index)));
            setTone(c.label, "grey");
            // Named too: a screen reader reads the day out, as unavailable.
            setAccessible(c.button, DayTitle(first.addDays(index - lead), lang));
            continue;
        }
        const QDate day = first.addDays(index - lead);
        setTone(c.label, "black");
        // Past the end of the month the date runs on into the next one, and the counter restarts
        // the day numbers at 1.
        if (day.month() != first.month()) {
            c.label->setText(QString::number(++nextMonthDay));
            setTone(c.label, "grey");
            setAccessible(c.button, DayTitle(day, lang));
            continue;
        }
        // After a month button today is a day in the month on show, not the clock's date, so each
        // month has one cell that matches.
        if (day == today) {
            NowClickedIndex = index;
            c.second->show();
        }
        c.button->setEnabled(true);
        c.label->setText(QString::number(day.day()));
        item->DayIndex = index;
        if (marked.contains(isoDay(day))) {
            // Only days with an activity get a date; on the others it stays invalid from the reset
            // above.
            item->Date = day;
            c.first->show();
            item->isHightLighted = true;
        }
        // Comes after the black tone set above, which it replaces for weekday index 0.
        if (weekdayIndex(day) == 0) setTone(c.label, "red");
        setAccessible(c.button, DayTitle(day, lang));
    }
    // With lead 4 and the 5th selected the index is 4 + 5 - 1 = 8. Passing true makes GetDetails()
    // run even when the day has no activity; it then finds no entry and settles the empty note.
    const int selDay = std::min(today.day(), first.daysInMonth());
    OnDateItemClick(QString::number(selDay), lead + selDay - 1, true,
                    QDate(today.year(), today.month(), selDay));
    DayContainer->show();
    // The month buttons stay in reach while the month list is open: it follows the month shown.
    if (m_monthListOpen) {
        // The call toggles: the first one closes the list and drops the old rows, the second opens
        // it again with the new month's title and rows.
        GetMonthDetails();
        GetMonthDetails();
    }
}

// Selects a day: drops the old rows, moves the selection mark and sets the title. Only a
// highlighted day goes on to GetDetails(); for any other the empty note set here stands.
void ActivityManager::OnDateItemClick(const QString& DayText, int DayIndex, bool isHighLighted,
                                      const QDate& Date) {
    ClearRows(ActivityContainer);
    m_activityEmpty->setVisible(m_monthKnown);
    // The old mark is hidden before the new one is shown, so choosing the same cell again leaves
    // it marked.
    if (QWidget* old = dayCellParts(DatObjectList.value(NowClickedIndex)).second) old->hide();
    if (QWidget* now = dayCellParts(DatObjectList.value(DayIndex)).second) now->show();
    NowClickedIndex = DayIndex;
    // Year and month come from the texts CreateCalendar() stored, so the grid has to be drawn
    // before a day can be selected.
    const QDate day(NowSelectedYear.toInt(), NowSelectedMonth.toInt(), DayText.toInt());
    NowDateText->setText(DayTitle(day, sessionLanguage()));
    if (isHighLighted) GetDetails(Date);
}

// Appends a row for each entry of that day and does not clear first; OnDateItemClick() has already
// done so. The container is hidden while it fills and laid out before it is shown, so the rows
// appear in place.
void ActivityManager::GetDetails(const QDate& Date) {
    ActivityContainer->hide();
    const QString key = isoDay(Date);
    for (const ActivityDatas& d : newDatas)
        if (d.act_date == key) AddRow(ActivityContainer, buildActivityBox(ActivityContainer), d);
    m_activityEmpty->setVisible(m_monthKnown && childWidgets(ActivityContainer).isEmpty());
    ActivityContainer->layout()->activate();
    ActivityContainer->show();
}

// Finds the parts of a row by position: child 2 is the title bar, whose child 1 is the expand
// sign, and child 3 is the content. Day rows and month rows both pass through here, so both
// builders must keep this order.
QWidget* ActivityManager::AddRow(QWidget* container, QWidget* row, const ActivityDatas& d) {
    const QList<QWidget*> parts = childWidgets(row);
    QWidget* bar = parts.value(2);
    auto* title = bar->findChild<QLabel*>();
    QWidget* expand = childWidgets(bar).value(1);
    auto* content = qobject_cast<QLabel*>(parts.value(3));
    title->setText(d.act_title);
    content->setText(withLineBreaks(d.act_content));
    setAccessible(bar, d.act_title);
    // Starts collapsed; the title bar opens and closes the content.
    content->hide();
    expand->show();
    // The row is the context of the connection, so the connection ends with the row and the
    // captured widgets are not used after it.
    if (auto* b = qobject_cast<QPushButton*>(bar))
        connect(b, &QPushButton::clicked, row, [content, expand] {
            // isHidden() tells the widget's own state, while isVisible() would also be false
            // whenever a parent is hidden. The second line reads the state just changed, so the
            // sign shows exactly when the content is closed.
            content->setVisible(content->isHidden());
            expand->setVisible(content->isHidden());
        });
    container->layout()->addWidget(row);
    return row;
}

// Taking the row out of its parent makes childWidgets() stop counting it at once, which the tests
// for an empty list rely on. The deletion itself waits for the event loop, so a row may be cleared
// while one of its signals is still running.
void ActivityManager::ClearRows(QWidget* container) {
    for (QWidget* row : childWidgets(container)) {
        row->hide();
        row->setParent(nullptr);
        row->deleteLater();
    }
}

// The button's text names what a tap leads to, not what is on show: "Calendar" while the list is
// open.
void ActivityManager::SetMonthButtonSprite(bool listOpen) {
    // ListSprite while the list is closed, MonthSprite while it is open.
    MonthButton->setProperty("sprite", listOpen ? "MonthSprite" : "ListSprite");
    if (auto* loc = SetLanguage::of(MonthButton)) {
        if (listOpen)
            loc->setTexts(QStringLiteral("Calendar"), QStringLiteral("月曆"),
                          QStringLiteral("月历"));
        else
            loc->setTexts(QStringLiteral("Month list"), QStringLiteral("本月列表"),
                          QStringLiteral("本月列表"));
    }
}

// Opens the month list, or closes it when it is open. Closing drops the rows, so each opening
// builds them anew from sortDatas.
void ActivityManager::GetMonthDetails() {
    if (m_monthListOpen) {
        ClearRows(MonthContainer);
        MonthDetailsPanel->hide();
        SetMonthButtonSprite(false);
        m_monthListOpen = false;
        return;
    }
    m_monthListOpen = true;
    MonthDetailsPanel->show();
    SetMonthButtonSprite(true);
    const int lang = sessionLanguage();
    NowMonthText->setText(
        lang == 0
            ? NowSelectedYear + QLatin1Char(' ') + englishMonthName(NowSelectedMonth.toInt())
            : NowSelectedYear + QStringLiteral("年") + NowSelectedMonth + QStringLiteral("月"));
    // False until a first answer has filled the tables; before that the list opens without rows.
    if (hasSortDatas) {
        // One row for each covered day, so an activity of three days is listed three times.
        for (const ActivityDatas& d : sortDatas) {
            QWidget* row = AddRow(MonthContainer, buildMonthBox(MonthContainer), d);
            const QDate day = QDate::fromString(d.act_date, Qt::ISODate);
            // Child 0 of a month row is the badge with two labels, the day number and the short
            // weekday: "Thursday" is cut to "Thu" in English.
            const QList<QLabel*> badge = childWidgets(row).value(0)->findChildren<QLabel*>();
            badge.value(0)->setText(QString::number(day.day()));
            badge.value(1)->setText(lang == 0 ? englishWeekdayName(day).left(3)
                                              : QStringLiteral("周") + chineseWeekdayChar(day));
        }
    }
    m_monthEmpty->setVisible(m_monthKnown && childWidgets(MonthContainer).isEmpty());
}

// addMonths() lowers the day when the month is too short: March 31, 2024 goes to February 29, and
// the next step forward gives March 29. The year changes along with the month.
void ActivityManager::MonthPrev() {
    today = today.addMonths(-1);
    GetHighLight(today.year(), today.month());
}

void ActivityManager::MonthNext() {
    today = today.addMonths(1);
    GetHighLight(today.year(), today.month());
}

// Opens an empty form: text, dates, outlines and notice of an earlier try are all cleared. The
// tool bar belongs to the header outside the panel, so it is hidden separately.
void ActivityManager::AddActivity() {
    TitleText->clear();
    ContentText->clear();
    StartText->clear();
    EndText->clear();
    ClearOutlines();
    showMissingFields(m_notice, {});
    ToolBar->hide();
    AddPanel->show();
    AddPanel->raise();
}

// Leaves the fields as they are; the next AddActivity() clears them.
void ActivityManager::CloseAddPanel() {
    ToolBar->show();
    AddPanel->hide();
}

// Remembers which label waits for the date. The receiver of an earlier opening is removed first;
// if the picker was left without a choice it would still be registered, and GetDate() would run
// twice.
void ActivityManager::DateBtnPressed(QLabel* NowText) {
    calendarPicker->ShowCalendar();
    SelectedDateText = NowText;
    calendarPicker->removeReceiver(m_pickerTicket);
    m_pickerTicket = calendarPicker->addReceiver(
        [this](const QString& y, const QString& m, const QString& d) { GetDate(y, m, d); });
}

// Takes one date and then lets go of the picker, so each choice needs a new tap on a date button.
// The text written here is also the value Send() posts.
void ActivityManager::GetDate(const QString& year, const QString& month, const QString& date) {
    if (SelectedDateText)
        SelectedDateText->setText(year + QLatin1Char('/') + month + QLatin1Char('/') + date);
    calendarPicker->removeReceiver(m_pickerTicket);
    calendarPicker->Hide();
    SelectedDateText = nullptr;
}

// The date labels have their outline on the frame around them, so the property is set on the
// parent; Send() uses the same widgets.
void ActivityManager::ClearOutlines() {
    for (QWidget* w : {static_cast<QWidget*>(TitleText), static_cast<QWidget*>(ContentText),
                       StartText->parentWidget(), EndText->parentWidget()})
        setStyleProperty(w, "invalid", false);
}

void ActivityManager::Send() {
    ClearOutlines();
    // The name goes to the log in English, while shown is the same field in the user's language
    // for the notice.
    struct Check {
        bool empty;
        QWidget* outline;
        const char* name;
        QString shown;
    };
    const Check checks[] = {
        {TitleText->text().isEmpty(), TitleText, "title",
         tr3(QStringLiteral("title"), QStringLiteral("標題"), QStringLiteral("标题"))},
        {ContentText->toPlainText().isEmpty(), ContentText, "content",
         tr3(QStringLiteral("content"), QStringLiteral("內容"), QStringLiteral("内容"))},
        {StartText->text().isEmpty(), StartText->parentWidget(), "first day",
         tr3(QStringLiteral("first day"), QStringLiteral("開始日期"), QStringLiteral("开始日期"))},
        {EndText->text().isEmpty(), EndText->parentWidget(), "last day",
         tr3(QStringLiteral("last day"), QStringLiteral("結束日期"), QStringLiteral("结束日期"))},
    };
    // All four fields are checked before stopping, so the user sees every gap at once.
    QStringList missing;
    for (const Check& c : checks) {
        if (!c.empty) continue;
        setStyleProperty(c.outline, "invalid", true);
        logInfo(QStringLiteral("Activity form: the %1 is empty").arg(QLatin1String(c.name)));
        missing << c.shown;
    }
    showMissingFields(m_notice, missing);
    if (!missing.isEmpty()) return;
    ControllerSystem* s = ControllerSystem::instance();
    // Returns before the send button is disabled, so the form does not get stuck without a
    // session.
    if (!s) return;
    const Form form = Form()
                          .add(QStringLiteral("title"), TitleText->text())
                          .add(QStringLiteral("content"), ContentText->toPlainText())
                          .add(QStringLiteral("startDate"), StartText->text())
                          .add(QStringLiteral("endDate"), EndText->text())
                          .add(QStringLiteral("BranchCode"), s->NowSchoolCode)
                          .add(QStringLiteral("push"), QStringLiteral("0"));
    // One post per tap: the send control waits for the answer.
    m_sendBtn->setEnabled(false);
    formPost(s->GetApiPath() + QStringLiteral("/api/appAction/addAction"), form, this,
             [this](const Reply& r) {
                 // Enabled again after a failure as well, so the same text can be sent once more.
                 m_sendBtn->setEnabled(true);
                 // Kept for CfmBtn(), which runs later, when the user closes the message.
                 uploadStatus = !r.failed;
                 if (r.failed) {
                     logWarning(QStringLiteral("Campus activity was not posted: ") + r.error);
                     ConfirmLabel()->setText(tr3(QStringLiteral("Sent failed"),
                                                 QStringLiteral("傳送失敗"),
                                                 QStringLiteral("传送失败")));
                 } else {
                     ConfirmLabel()->setText(tr3(QStringLiteral("Activity has been sent"),
                                                 QStringLiteral("校園活動已送出"),
                                                 QStringLiteral("校园活动已送出")));
                     if (StartText->text() ==
                         platform().clock->today().toString(QStringLiteral("yyyy/MM/dd")))
                         ClearRows(ActivityContainer);
                     // Loads the month again, so the new activity comes from the server's list and
                     // is not added by hand.
                     GetHighLight(today.year(), today.month());
                 }
                 ConfirmPopOut->show();
                 ConfirmPopOut->raise();
             });
}

// Goes by position: the first child of the pop-out is the card, and the card's first child is the
// label.
QLabel* ActivityManager::ConfirmLabel() const {
    QWidget* card = childWidgets(ConfirmPopOut).value(0);
    return qobject_cast<QLabel*>(childWidgets(card).value(0));
}

// After a failed post only the message goes away; the form stays open with its text for another
// try.
void ActivityManager::CfmBtn() {
    ConfirmPopOut->hide();
    if (uploadStatus) CloseAddPanel();
}

// Closes one layer for each key press, the form before the list. With neither open it does
// nothing.
void ActivityManager::BackKey() {
    if (!AddPanel->isHidden())
        CloseAddPanel();
    else if (m_monthListOpen)
        GetMonthDetails();
}

// Acts on the release of the key, and only on a device that has a back key. It returns false in
// every case, so the event still reaches the screen.
bool ActivityManager::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_screen && event->type() == QEvent::KeyRelease &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Back && platform().device &&
        platform().device->hasBackKey())
        BackKey();
    return false;
}

} // namespace zuvo
