/*
 * Sorts a left press on a text input into a tap or a drag. The event filter holds the press back,
 * measures the moves that follow against Qt's drag distance, and then either passes the drag to
 * the list or, on release, focuses the input at the pressed spot. Once the input has focus,
 * presses go through untouched.
 */
#include "AdvanceInput.h"
#include "MyScrollView.h"
#include <QAbstractScrollArea>
#include <QApplication>
#include <QLineEdit>
#include <QMouseEvent>

namespace zuvo {

AdvanceInput* AdvanceInput::attach(QWidget* input, MyScrollView* scrollRect) {
    if (!input) return nullptr;
    // A repeated attach reuses the filter already on the input and just changes the list it drags.
    if (AdvanceInput* existing = of(input)) {
        existing->_scrollRect = scrollRect;
        return existing;
    }
    return new AdvanceInput(input, scrollRect);
}

AdvanceInput* AdvanceInput::of(QWidget* input) {
    return input ? input->findChild<AdvanceInput*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

AdvanceInput::AdvanceInput(QWidget* input, MyScrollView* scrollRect)
    : QObject(input), _scrollRect(scrollRect), _input(input) {
    setObjectName(QStringLiteral("AdvanceInput"));
    // A press must not start typing by itself (Qt gives focus on press before any filter runs);
    // the keyboard can still reach the input with Tab.
    input->setFocusPolicy(Qt::TabFocus);
    input->installEventFilter(this);
    // Multi-line inputs get their mouse events on the viewport.
    if (auto* area = qobject_cast<QAbstractScrollArea*>(input))
        area->viewport()->installEventFilter(this);
    // An input that had focus before the attach loses it, so its next tap also goes through the
    // filter.
    deactivate();
}

bool AdvanceInput::isActive() const {
    return _input && _input->hasFocus();
}

void AdvanceInput::deactivate() {
    if (_input && _input->hasFocus()) _input->clearFocus();
}

void AdvanceInput::activate(const QPoint& localPos) {
    if (!_input) return;
    _input->setFocus(Qt::MouseFocusReason);
    // Focus alone leaves the text cursor where it was; a QLineEdit also gets it moved to the
    // tapped character.
    if (auto* line = qobject_cast<QLineEdit*>(_input.data()))
        line->setCursorPosition(line->cursorPositionAt(localPos));
}

bool AdvanceInput::eventFilter(QObject*, QEvent* event) {
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto* e = static_cast<QMouseEvent*>(event);
        if (e->button() != Qt::LeftButton) return false;
        if (isActive()) return false; // already typing: presses place the cursor as usual
        m_pressed = true;
        m_pressGlobal = e->globalPosition().toPoint();
        // Mapped from global coordinates because the event may come from the viewport, whose
        // origin can differ from the input's.
        m_pressLocal = _input->mapFromGlobal(m_pressGlobal);
        return true;
    }
    case QEvent::MouseMove: {
        if (!m_pressed) return false;
        auto* e = static_cast<QMouseEvent*>(event);
        const QPoint g = e->globalPosition().toPoint();
        if (!_isDragging &&
            (g - m_pressGlobal).manhattanLength() >= QApplication::startDragDistance()) {
            _isDragging = true;
            deactivate();
            // The drag starts at the press point, so the dragTo below makes up for the distance
            // spent reaching the threshold: pressed at y 300 and now at 285, the list moves 15 at
            // once.
            if (_scrollRect) _scrollRect->beginDrag(m_pressGlobal);
        }
        if (_isDragging && _scrollRect) _scrollRect->dragTo(g);
        return true;
    }
    case QEvent::MouseButtonRelease: {
        if (!m_pressed) return false;
        m_pressed = false;
        if (_isDragging) {
            _isDragging = false;
            if (_scrollRect) _scrollRect->endDrag();
        } else {
            activate(m_pressLocal);
        }
        return true;
    }
    default:
        return false;
    }
}

} // namespace zuvo
