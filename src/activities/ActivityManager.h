#pragma once
// The campus-activity screen: the school's activities on a month calendar, the day's and the
// month's lists, and the posting form whose dates come from the date picker.
#include "CalendarDateItem.h"
#include "app/JsonNode.h"
#include <QDate>
#include <QLabel>
#include <QLineEdit>
#include <QList>
#include <QObject>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QWidget>

namespace zuvo {

class CalendarPicker;
class LoadingStatus;

// One activity (reply table) or one covered day of an activity (day tables).
struct ActivityDatas {
    QString act_title;
    QString act_content;
    QString act_date;
    QString act_endDate;
};

class ActivityManager : public QObject {
    Q_OBJECT
  public:
    // `layout` holds the screen's widgets (CampusActivity.ui); `screen` is what the picker
    // and the back key attach to.
    ActivityManager(QWidget* screen, QWidget* layout);
    ~ActivityManager() override;
    static ActivityManager* instance() { return s_instance.data(); }

    void Open();
    void GetHighLight(int year, int month);
    void CreateCalendar();
    void OnDateItemClick(const QString& DayText, int DayIndex, bool isHighLighted,
                         const QDate& Date);
    void GetDetails(const QDate& Date);
    void GetMonthDetails();
    void MonthPrev();
    void MonthNext();
    void AddActivity();
    void CloseAddPanel();
    void DateBtnPressed(QLabel* NowText);
    void GetDate(const QString& year, const QString& month, const QString& date);
    void Send();
    void CfmBtn();

    // "September 05 Thursday" / "9月5日  星期四".
    static QString DayTitle(const QDate& day, int language);

    QList<ActivityDatas> activityDatas;
    QList<ActivityDatas> newDatas;
    QList<ActivityDatas> sortDatas;
    bool hasSortDatas = false;
    QDate today;
    QString NowSelectedYear;
    QString NowSelectedMonth;
    int NowClickedIndex = 0;
    QWidget* DayContainer = nullptr;
    QList<QWidget*> DatObjectList;
    QList<CalendarDateItem*> DateItems;
    QLabel* _yearNumText = nullptr;
    QLabel* _monthNumText = nullptr;
    QLabel* NowDateText = nullptr;
    QWidget* ActivityContainer = nullptr;
    QWidget* MonthDetailsPanel = nullptr;
    QWidget* MonthContainer = nullptr;
    QLabel* NowMonthText = nullptr;
    QPushButton* MonthButton = nullptr;
    QWidget* ToolBar = nullptr;
    QLabel* ProfilePic = nullptr;
    QWidget* AddPanel = nullptr;
    QList<QWidget*> AddPanelBtn;
    QLineEdit* TitleText = nullptr;
    QPlainTextEdit* ContentText = nullptr;
    QLabel* StartText = nullptr;
    QLabel* EndText = nullptr;
    CalendarPicker* calendarPicker = nullptr;
    QPointer<QLabel> SelectedDateText;
    QWidget* ConfirmPopOut = nullptr;
    bool uploadStatus = false;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    // The Android back key: closes the form, else the month list.
    void BackKey();
    void OnMonthReply(const struct Reply& reply);
    void SetMonthButtonSprite(bool listOpen);
    QWidget* AddRow(QWidget* container, QWidget* row, const ActivityDatas& d);
    void ClearRows(QWidget* container);
    void ClearOutlines();
    QLabel* ConfirmLabel() const;

    static QPointer<ActivityManager> s_instance;
    QWidget* m_screen;
    QWidget* m_activityEmpty = nullptr;
    QWidget* m_monthEmpty = nullptr;
    QPushButton* m_sendBtn = nullptr;
    QLabel* m_notice = nullptr; // names the empty fields
    int m_pickerTicket = 0;
    // The month on show came from an answer (or needed none): its empty days may say so.
    bool m_monthKnown = true;
    bool m_monthListOpen = false;
};

} // namespace zuvo
