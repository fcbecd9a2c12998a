/*
 * Scrolls the list by the distance the mouse moves with the left button held. A press only arms
 * the view; past the application's drag distance beginDrag starts the drag, dragTo turns each move
 * into scroll-bar changes, and endDrag closes it on release.
 */
#include "MyScrollView.h"
#include "platform/TouchInput.h"
#include <QApplication>
#include <QMouseEvent>
#include <QScrollBar>

namespace zuvo {

MyScrollView::MyScrollView(QWidget* parent) : QScrollArea(parent) {
    setWidgetResizable(true);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

// A second call during a drag only moves the anchor; dragStarted is not sent again.
void MyScrollView::beginDrag(const QPoint& globalPos) {
    m_last = globalPos;
    if (_Dragging) return;
    _Dragging = true;
    emit dragStarted();
}

void MyScrollView::dragTo(const QPoint& globalPos) {
    if (!_Dragging) return;
    const QPoint d = globalPos - m_last;
    m_last = globalPos;
    verticalScrollBar()->setValue(verticalScrollBar()->value() - d.y());
    horizontalScrollBar()->setValue(horizontalScrollBar()->value() - d.x());
}

void MyScrollView::endDrag() {
    if (!_Dragging) return;
    _Dragging = false;
    emit dragEnded();
}

void MyScrollView::mousePressEvent(QMouseEvent* e) {
    // A finger scrolls the view through its scroller; only a mouse drags it here.
    if (e->button() != Qt::LeftButton || madeFromTouch(e)) return QScrollArea::mousePressEvent(e);
    m_pressed = true;
    m_pressGlobal = e->globalPosition().toPoint();
    e->accept();
}

void MyScrollView::mouseMoveEvent(QMouseEvent* e) {
    if (!m_pressed) return QScrollArea::mouseMoveEvent(e);
    const QPoint g = e->globalPosition().toPoint();
    // Anchored at the press point, so the distance spent reaching the threshold scrolls too:
    // pressed at y 100 and started at 112, the list moves 12 at once.
    if (!_Dragging && (g - m_pressGlobal).manhattanLength() >= QApplication::startDragDistance())
        beginDrag(m_pressGlobal);
    dragTo(g);
    e->accept();
}

void MyScrollView::mouseReleaseEvent(QMouseEvent* e) {
    if (!m_pressed) return QScrollArea::mouseReleaseEvent(e);
    m_pressed = false;
    endDrag();
    e->accept();
}

} // namespace zuvo
