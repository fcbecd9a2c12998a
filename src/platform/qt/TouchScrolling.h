#pragma once
// Finger input for the app window. Every scrolling area (lists, the roster, the picker, the
// pages) scrolls by finger with kinetic flicks, through Qt's scroller; everything else gets the
// finger as a mouse press, moves and release, as Qt itself would make them. A tap on a row
// opens it; a finger that drags scrolls and never opens the row it went down on.
//
// The window routes the touches itself, instead of each area grabbing Qt's touch gesture: on a
// phone the screens are drawn in a scaled scene (ScaledWindow), and gestures do not reach the
// widgets inside a scene. The router finds the widget under the finger in the host's own
// coordinates, so one path serves the plain window and the scaled one.
#include "platform/TouchInput.h"
#include <QObject>
#include <QPointF>
#include <QPointer>
#include <functional>

class QAbstractScrollArea;
class QWidget;

namespace zuvo {

class TouchRouter : public QObject {
  public:
    // `receiver` gets the window's touches; `root` holds the screens; `toRoot` maps a point of
    // the receiver to the root's coordinates.
    TouchRouter(QWidget* receiver, QWidget* root, std::function<QPointF(QPointF)> toRoot);

    // A finger that comes in from the left edge of the window and sweeps right is the back
    // gesture: `back` runs, and the finger does nothing else.
    void setBackGesture(std::function<void()> back) { m_back = std::move(back); }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void press(QPointF at);
    void move(QPointF at);
    void release(QPointF at);
    void sendMouse(int type, QPointF rootPos, bool held);
    QPointF inArea(QPointF rootPos) const;

    QWidget* m_receiver;
    QPointer<QWidget> m_root;
    std::function<QPointF(QPointF)> m_toRoot;
    QPointer<QWidget> m_target;           // the widget the finger went down on
    QPointer<QAbstractScrollArea> m_area; // the area it scrolls, if any
    bool m_pressSent = false;             // the target holds a press from this finger
    int m_finger = -1;
    QPointF m_start;
    bool m_fromEdge = false; // went down at the left edge: may become the back gesture
    std::function<void()> m_back;
};

} // namespace zuvo
