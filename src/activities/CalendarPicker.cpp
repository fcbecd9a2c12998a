/*
 * Runs a month calendar laid over a screen and hands the chosen day to registered receivers as
 * text. create() builds the hidden view and its controller; a form shows it and adds a receiver,
 * and Confirm passes the day on. Two dates carry the state: today starts as the current moment but
 * paging moves it, so it stands for the month on display, while ChosenDate follows taps.
 * CreateCalendar redraws the grid from both, and ChooseCell relies on the labels and enabled
 * buttons it leaves.
 */
#include "CalendarPicker.h"
#include "CalendarTexts.h"
#include "app/Texts.h"
#include "app/ui/SetLanguage.h"
#include "app/ui/StyleSheet.h"
#include "app/ui/Widgets.h"
#include "platform/Platform.h"
#include "ui/DayCell.h"
#include "ui/ui_CalendarPicker.h"
#include <QEvent>
#include <QPushButton>

namespace zuvo {

QPointer<CalendarPicker> CalendarPicker::s_instance;

namespace {
// Keeps the picker's cover fitted to the screen it lies over.
class CoverFitter : public QObject {
  public:
    CoverFitter(QWidget* screen, QWidget* cover) : QObject(cover), m_cover(cover) {
        screen->installEventFilter(this);
        cover->setGeometry(screen->rect());
    }
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (e->type() == QEvent::Resize && m_cover)
            m_cover->setGeometry(static_cast<QWidget*>(watched)->rect());
        return false;
    }

  private:
    QPointer<QWidget> m_cover;
};

// A day cell's accessible name, in the session's language.
QString spokenDay(const QDate& day, int lang) {
    // 5 September 2024 reads "Thursday 5 September 2024" in English and "2024年9月5日 星期四" otherwise.
    if (lang == 0)
        return englishWeekdayName(day) + QLatin1Char(' ') + QString::number(day.day()) +
               QLatin1Char(' ') + englishMonthName(day.month()) + QLatin1Char(' ') +
               QString::number(day.year());
    return gridYearText(day.year(), lang) + gridMonthText(day.month(), lang) +
           QString::number(day.day()) + QStringLiteral("日 星期") + chineseWeekdayChar(day);
}

// Kept apart from the member today, which paging moves to other months: the real date must decide
// which days are past.
QDate localToday() {
    return platform().clock ? platform().clock->today() : QDate::currentDate();
}
} // namespace

CalendarPicker* CalendarPicker::create(QWidget* screen) {
    auto* view = new QWidget(screen);
    Ui::CalendarPickerView form;
    form.setupUi(view);
    view->setAttribute(Qt::WA_StyledBackground);
    for (QWidget* w : view->findChildren<QWidget*>())
        if (w->property("role").isValid()) w->setAttribute(Qt::WA_StyledBackground);
    // The cells must exist before the controller is made, since its constructor collects them from
    // DayContainer once.
    buildDayCells(form.DayContainer, QStringLiteral("pickMark"), QStringLiteral("pickPlate"));
    attachLocalisers(view);
    // The composers make their picker on first use, after their screen was styled: the
    // picker's own rules (day cells drawn as plain numbers) would never reach it otherwise.
    styleScreen(view);
    new CoverFitter(screen, view);
    view->hide();
    return new CalendarPicker(view);
}

CalendarPicker::CalendarPicker(QWidget* view) : QObject(view), m_view(view) {
    setObjectName(QStringLiteral("CalendarPickerController"));
    s_instance = this;
    _yearNumText = need<QLabel>(view, QStringLiteral("_yearNumText"));
    _monthNumText = need<QLabel>(view, QStringLiteral("_monthNumText"));
    DayContainer = need<QWidget>(view, QStringLiteral("DayContainer"));
    DisplayDay = need<QLabel>(view, QStringLiteral("DisplayDay"));
    DisplayYear = need<QLabel>(view, QStringLiteral("DisplayYear"));
    DisplayMonth = need<QLabel>(view, QStringLiteral("DisplayMonth"));
    DisplayDate = need<QLabel>(view, QStringLiteral("DisplayDate"));
    DatObjectList = childWidgets(DayContainer);
    auto* prev = need<QPushButton>(view, QStringLiteral("MonthPrevBtn"));
    auto* next = need<QPushButton>(view, QStringLiteral("MonthNextBtn"));
    setAccessible(prev, tr3(QStringLiteral("Previous month"), QStringLiteral("上個月"),
                            QStringLiteral("上个月")));
    setAccessible(next, tr3(QStringLiteral("Next month"), QStringLiteral("下個月"),
                            QStringLiteral("下个月")));
    connect(prev, &QPushButton::clicked, this, &CalendarPicker::MonthPrev);
    connect(next, &QPushButton::clicked, this, &CalendarPicker::MonthNext);
    connect(need<QPushButton>(view, QStringLiteral("ConfirmCalendarBtn")), &QPushButton::clicked,
            this, &CalendarPicker::ConfirmCalendarBtn);
    connect(need<QPushButton>(view, QStringLiteral("ExitCalendarBtn")), &QPushButton::clicked, this,
            &CalendarPicker::ExitCalendarBtn);
}

int CalendarPicker::addReceiver(GetSelectedDate receiver) {
    const int ticket = m_nextTicket++;
    getSelectedDate.append({ticket, std::move(receiver)});
    return ticket;
}

void CalendarPicker::removeReceiver(int ticket) {
    getSelectedDate.removeIf([ticket](const auto& r) { return r.first == ticket; });
}

// Each opening starts again at the current day, so Confirm without a tap hands over that day.
// Receivers are left as they are; adding one is up to the form.
void CalendarPicker::ShowCalendar() {
    m_view->show();
    m_view->raise();
    applyLanguage(m_view);
    const QDateTime now = platform().clock ? platform().clock->now() : QDateTime::currentDateTime();
    today = now;
    ChosenDate = now;
    FillHeader(now.date());
    CreateCalendar();
}

void CalendarPicker::Hide() {
    if (m_view) m_view->hide();
}

// Shows the given day in the header. Paging does not call this, so the header keeps the chosen day
// while the grid shows another month.
void CalendarPicker::FillHeader(const QDate& day) {
    const int lang = sessionLanguage();
    DisplayDay->setText(lang == 0 ? englishWeekdayName(day)
                                  : QStringLiteral("星期") + GetDayofWeek(day));
    DisplayMonth->setText(lang == 0 ? englishMonthName(day.month())
                                    : QString::number(day.month()) + QStringLiteral("月"));
    DisplayYear->setText(QString::number(day.year()));
    DisplayDate->setText(QString::number(day.day()));
}

void CalendarPicker::setMark(int index, bool shown) {
    const DayCell c = dayCellParts(DatObjectList.value(index));
    if (c.first) c.first->setVisible(shown);
}

// Redraws the cells for the month of today, Sunday in the first column. For October 2024, whose
// 1st is a Tuesday, lead is 2: cells 0 and 1 show 29 and 30 September, cells 2 to 32 show the 31
// days of October, and the rest count on from 1 November. Only days of the displayed month that
// are not past can be tapped.
void CalendarPicker::CreateCalendar() {
    const int lang = sessionLanguage();
    const QDate anchor = today.date();
    _yearNumText->setText(gridYearText(anchor.year(), lang));
    _monthNumText->setText(gridMonthText(anchor.month(), lang));

    const QDate first(anchor.year(), anchor.month(), 1);
    const int lead = weekdayIndex(first);
    const QDate prevLast = first.addDays(-1);
    const QDate now = localToday();
    const QDate chosen = ChosenDate.date();
    int nextMonthDay = 0;
    for (int index = 0; index < DatObjectList.size(); ++index) {
        const DayCell c = dayCellParts(DatObjectList[index]);
        c.first->hide();
        c.second->show();
        c.button->setEnabled(false);
        // The cells are reused from month to month. Without dropping the old connection, one tap
        // would run ChooseCell once for every redraw that had enabled the cell.
        c.button->disconnect(this);
        if (index < lead) {
            c.label->setText(QString::number(prevLast.day() - (lead - 1 - index)));
            c.second->hide();
            setTone(c.label, "grey");
            setAccessible(c.button, spokenDay(first.addDays(index - lead), lang));
            continue;
        }
        const QDate day = first.addDays(index - lead);
        setTone(c.label, "black");
        // Comparing the month number alone is enough: 42 cells cannot reach the same month of
        // another year.
        if (day.month() == first.month()) {
            c.label->setText(QString::number(day.day()));
            if (day >= now) {
                if (day == chosen) {
                    c.first->show();
                    // ChooseCell hides the mark at this index later. When the chosen day is not on
                    // display the old index stays, which does no harm because the redraw hides
                    // every first mark.
                    NowClickedIndex = index;
                }
                c.button->setEnabled(true);
                connect(c.button, &QPushButton::clicked, this,
                        [this, index] { ChooseCell(index); });
            } else {
                setTone(c.label, "grey");
            }
            setAccessible(c.button, spokenDay(day, lang));
        } else {
            c.label->setText(QString::number(++nextMonthDay));
            c.second->hide();
            setAccessible(c.button, spokenDay(day, lang));
        }
    }
}

// Reads the day number back from the cell's label and joins it to the year and month of today.
// That holds because enabled cells lie in the displayed month; a grey 29 from the month before is
// refused.
void CalendarPicker::ChooseCell(int index) {
    const DayCell c = dayCellParts(DatObjectList.value(index));
    if (!c.button || !c.button->isEnabled()) return;
    const QDate anchor = today.date();
    const int dayNumber = c.label->text().toInt();
    const QDate day(anchor.year(), anchor.month(), dayNumber);
    const int lang = sessionLanguage();
    DisplayDay->setText(lang == 0 ? englishWeekdayName(day)
                                  : QStringLiteral("星期") + GetDayofWeek(day));
    DisplayMonth->setText(lang == 0 ? englishMonthName(day.month()) : _monthNumText->text());
    DisplayYear->setText(QString::number(day.year()));
    DisplayDate->setText(c.label->text());
    ChosenDate = QDateTime(day, ChosenDate.time());
    setMark(NowClickedIndex, false);
    NowClickedIndex = index;
    setMark(index, true);
}

// Qt shortens the day where a month is too short, so 31 March goes back to 28 or 29 February. The
// grid uses just the year and month, so this does not show.
void CalendarPicker::MonthPrev() {
    today = today.addMonths(-1);
    CreateCalendar();
}

void CalendarPicker::MonthNext() {
    today = today.addMonths(1);
    CreateCalendar();
}

// Hands 5 September 2024 over as "2024", "09", "05". With no receiver it does nothing, and it does
// not hide the picker itself: that is left to the receiver.
void CalendarPicker::ConfirmCalendarBtn() {
    if (getSelectedDate.isEmpty()) return;
    const QDate d = ChosenDate.date();
    const QString year = QString::number(d.year());
    const QString month = QStringLiteral("%1").arg(d.month(), 2, 10, QLatin1Char('0'));
    const QString date = QStringLiteral("%1").arg(d.day(), 2, 10, QLatin1Char('0'));
    // Receivers remove themselves while called; call those present at the start that are
    // still registered when their turn comes.
    const auto receivers = getSelectedDate;
    for (const auto& [ticket, fn] : receivers) {
        const bool still = std::any_of(getSelectedDate.begin(), getSelectedDate.end(),
                                       [t = ticket](const auto& r) { return r.first == t; });
        if (still && fn) fn(year, month, date);
    }
}

// Clears the receivers as well, so that a later Confirm cannot write into a field whose picker was
// left this way.
void CalendarPicker::ExitCalendarBtn() {
    getSelectedDate.clear();
    Hide();
}

QString CalendarPicker::GetDayofWeek(const QDate& DT) {
    return chineseWeekdayChar(DT);
}

} // namespace zuvo
