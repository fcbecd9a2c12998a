#pragma once
// Finger input on the screens' scrolling areas (made in platform/qt/TouchScrolling.cpp; the
// app window routes touches to them, see TouchScrolling.h there).
class QAbstractScrollArea;
class QMouseEvent;
class QScroller;

namespace zuvo {

// The scroller that moves `area` by finger (made on first use, with the app's settings), or
// nullptr for areas that take drags themselves (text inputs).
QScroller* touchScrollerOf(QAbstractScrollArea* area);

// Whether a mouse event was made from a finger (the touch router makes them so): mouse-drag
// code leaves those to the scroller.
bool madeFromTouch(const QMouseEvent* e);

// Pull-to-refresh lists let the finger pull past the top even when they are too short to
// scroll.
void setTouchPullEnabled(QAbstractScrollArea* area, bool on);

} // namespace zuvo
