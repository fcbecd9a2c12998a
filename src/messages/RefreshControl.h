#pragma once
// Drag scrolling and pull-to-refresh for a scrolling list. A drag on the list scrolls it (a
// finger's drag goes through the list's scroller, which flicks on; see TouchScrolling.h);
// a downward drag while the list is at its top pulls the content down (with resistance) and
// reports the pull as a position in design units. Letting go past `triggerDistance` fires
// `refreshRequested`; the owner calls EndRefreshing() when it is done.
#include <QObject>
#include <QPoint>
#include <QPointer>

class QScrollArea;
class QLabel;

namespace zuvo {

class RefreshControl : public QObject {
    Q_OBJECT
  public:
    RefreshControl(QScrollArea* list, bool pullToRefresh);

    static constexpr double triggerDistance = 90;
    static constexpr double resistance = 0.5;

    bool Dragging() const { return m_dragging; }
    bool isRefreshing() const { return m_refreshing; }
    double position() const { return m_position; }
    void EndRefreshing();
    // Turns the pull on or off (a plain scroller never pulls). Turning it off also ends a
    // refresh in progress, so the control never stays stuck in its refreshing state.
    void setPullEnabled(bool on);

    // Rows that take presses themselves (buttons) hand their drags to the list too.
    void watch(QWidget* row);

    // The same steps a finger makes, in list-viewport coordinates (also used by tests).
    void beginDrag(QPoint at);
    void dragTo(QPoint at);
    void endDrag();

  signals:
    void positionChanged(double position);
    void refreshRequested();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void setPull(double position);
    QPointer<QScrollArea> m_list;
    QLabel* m_hint = nullptr;
    bool m_pullEnabled;
    bool m_pressed = false;
    bool m_dragging = false;
    bool m_refreshing = false;
    bool m_touchPull = false; // a finger drags the list (through its scroller)
    QPoint m_start;
    int m_startValue = 0;
    double m_position = 0;
};

} // namespace zuvo
