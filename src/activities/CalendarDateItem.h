#pragma once
// What a day cell of the activity calendar knows: its place, whether its day has an
// activity, and that day. A tap hands these to ActivityManager::OnDateItemClick.
#include <QDate>
#include <QObject>

class QLabel;
class QWidget;

namespace zuvo {

class CalendarDateItem : public QObject {
    Q_OBJECT
  public:
    explicit CalendarDateItem(QWidget* cell);
    static CalendarDateItem* of(QWidget* cell);

    int DayIndex = 0;
    bool isHightLighted = false;
    QDate Date;

    void Click();

  private:
    QWidget* m_cell;
};

} // namespace zuvo
