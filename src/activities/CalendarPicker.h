#pragma once
// The modal month calendar a form opens to pick one day, today or later. Each screen that
// needs it creates its own with create(screen); the picker covers that screen while shown.
//
// Client contract: on a tap of a date field call ShowCalendar(), remember the field and
// addReceiver(fn). The receiver writes year + "/" + month + "/" + date into the field, removes
// itself (removeReceiver with its ticket), hides the picker (Hide()) and forgets the field.
// The exit button removes every receiver and hides the picker; the field keeps its text.
#include <QDateTime>
#include <QLabel>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QWidget>
#include <functional>

namespace zuvo {

class CalendarPicker : public QObject {
    Q_OBJECT
  public:
    // Year as written (2024), month and date with two digits (09, 05).
    using GetSelectedDate =
        std::function<void(const QString& year, const QString& month, const QString& date)>;

    // Builds the picker's layout over `screen` (hidden) and returns its controller, owned by
    // the picker's view.
    static CalendarPicker* create(QWidget* screen);
    static CalendarPicker* instance() { return s_instance.data(); }

    QWidget* view() const { return m_view; }
    bool isShown() const { return m_view && !m_view->isHidden(); }

    // Receivers of the confirmed date. The ticket identifies a receiver for removal.
    int addReceiver(GetSelectedDate receiver);
    void removeReceiver(int ticket);
    int receiverCount() const { return int(getSelectedDate.size()); }

    void ShowCalendar();
    void Hide();
    void MonthPrev();
    void MonthNext();
    void ConfirmCalendarBtn();
    void ExitCalendarBtn();
    // Chooses the day of cell `index`, as a tap on it does (enabled cells only).
    void ChooseCell(int index);

    static QString GetDayofWeek(const QDate& DT);
    static int GetDays(int day) { return day >= 0 && day <= 6 ? day : 0; }

    QDateTime today;
    QDateTime ChosenDate;
    QLabel* _yearNumText = nullptr;
    QLabel* _monthNumText = nullptr;
    QWidget* DayContainer = nullptr;
    QList<QWidget*> DatObjectList;
    QList<QPair<int, GetSelectedDate>> getSelectedDate;
    int NowClickedIndex = 0;
    QLabel* DisplayDay = nullptr;
    QLabel* DisplayYear = nullptr;
    QLabel* DisplayMonth = nullptr;
    QLabel* DisplayDate = nullptr;

  private:
    explicit CalendarPicker(QWidget* view);
    void CreateCalendar();
    void FillHeader(const QDate& day);
    void setMark(int index, bool shown);

    static QPointer<CalendarPicker> s_instance;
    QPointer<QWidget> m_view;
    int m_nextTicket = 1;
};

} // namespace zuvo
