#include "RefreshControl.h"
#include "app/Texts.h"
#include "platform/TouchInput.h"
#include <QAbstractButton>
#include <QLabel>
#include <QMouseEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QScroller>

namespace zuvo {

namespace {
constexpr int kDragSlop = 12; // design units before a press counts as a drag
}

RefreshControl::RefreshControl(QScrollArea* list, bool pullToRefresh)
    : QObject(list), m_list(list), m_pullEnabled(pullToRefresh) {
    setObjectName(list->objectName().isEmpty() ? QStringLiteral("RefreshControl")
                                               : list->objectName() + QStringLiteral("_Refresh"));
    list->viewport()->installEventFilter(this);
    // A finger scrolls the list through its scroller, and pulls it down past its top.
    setTouchPullEnabled(list, m_pullEnabled);
    if (QScroller* s = touchScrollerOf(list))
        connect(s, &QScroller::stateChanged, this, [this](QScroller::State state) {
            if (state == QScroller::Dragging) {
                m_touchPull = true;
            } else if (m_touchPull) {
                m_touchPull = false;
                endDrag(); // the finger let go
            }
        });
    if (m_pullEnabled) {
        m_hint = new QLabel(list);
        m_hint->setObjectName(QStringLiteral("RefreshHint"));
        m_hint->setProperty("role", "secondary");
        m_hint->setAlignment(Qt::AlignCenter);
        m_hint->setAttribute(Qt::WA_TransparentForMouseEvents);
        m_hint->hide();
    }
}

// Needed for rows that handle mouse events themselves, since the viewport's filter does not see
// those. Watching a row twice does no harm: Qt keeps one installation of the same filter.
void RefreshControl::watch(QWidget* row) {
    row->installEventFilter(this);
}

bool RefreshControl::eventFilter(QObject* watched, QEvent* event) {
    // Only presses, moves and releases matter; other events also come while the list is being
    // destroyed, when it must not be touched.
    const QEvent::Type type = event->type();
    if (type == QEvent::Scroll && m_list && watched == m_list->viewport() && m_touchPull) {
        // The scroller moves the list past its top itself; the pull is how far.
        const double over = -static_cast<QScrollEvent*>(event)->overshootDistance().y();
        if (m_pullEnabled && !m_refreshing) setPull(std::max(0.0, over));
        return false;
    }
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseMove &&
        type != QEvent::MouseButtonRelease)
        return false;
    // Mouse events made from a finger are taps; the scroller has the finger's drags.
    if (!m_list || madeFromTouch(static_cast<QMouseEvent*>(event))) return false;
    const bool onViewport = watched == m_list->viewport();
    auto at = [this](QEvent* e) {
        return m_list->viewport()
            ->mapFromGlobal(static_cast<QMouseEvent*>(e)->globalPosition())
            .toPoint();
    };
    switch (type) {
    case QEvent::MouseButtonPress:
        if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) beginDrag(at(event));
        return false; // a row still shows its pressed state
    case QEvent::MouseMove:
        if (m_pressed && (static_cast<QMouseEvent*>(event)->buttons() & Qt::LeftButton)) {
            dragTo(at(event));
            // A drag is no tap: the row under the finger lets go of its press.
            if (m_dragging && !onViewport)
                if (auto* b = qobject_cast<QAbstractButton*>(watched)) b->setDown(false);
            return m_dragging;
        }
        return false;
    case QEvent::MouseButtonRelease: {
        const bool wasDragging = m_dragging;
        if (m_pressed) endDrag();
        return wasDragging;
    }
    default:
        return false;
    }
}

void RefreshControl::beginDrag(QPoint at) {
    m_pressed = true;
    m_dragging = false;
    m_start = at;
    // Each move is measured from this value and the press point, so rounding does not add up over
    // a drag.
    m_startValue = m_list ? m_list->verticalScrollBar()->value() : 0;
}

void RefreshControl::dragTo(QPoint at) {
    if (!m_pressed || !m_list) return;
    const int dy = at.y() - m_start.y();
    // From a press at y 100, a move to 108 is ignored and one to 112 starts the drag. After that,
    // smaller distances count too.
    if (!m_dragging && std::abs(dy) < kDragSlop) return;
    m_dragging = true;
    QScrollBar* bar = m_list->verticalScrollBar();
    // Dragging down lowers the value. From 30, a drag of 50 wants -20: with a minimum of 0 the bar
    // stops at 0 and the other 20, times resistance, become the pull.
    const int wanted = m_startValue - dy;
    if (wanted >= bar->minimum() || !m_pullEnabled || m_refreshing) {
        bar->setValue(wanted);
        setPull(0);
    } else {
        bar->setValue(bar->minimum());
        setPull((bar->minimum() - wanted) * resistance);
    }
}

void RefreshControl::endDrag() {
    // Decided before setPull(0) below, which resets m_position.
    const bool fire = m_pullEnabled && !m_refreshing && m_position >= triggerDistance;
    m_pressed = false;
    m_dragging = false;
    setPull(0);
    if (fire) {
        // Set before the signal, so a handler that calls EndRefreshing straight away is not
        // overridden.
        m_refreshing = true;
        if (m_hint) {
            m_hint->setText(tr3(QStringLiteral("Refreshing…"), QStringLiteral("重新整理中…"),
                                QStringLiteral("刷新中…")));
            m_hint->setGeometry(0, 0, m_list->width(), 60);
            m_hint->show();
            m_hint->raise();
        }
        emit refreshRequested();
    }
}

void RefreshControl::setPullEnabled(bool on) {
    m_pullEnabled = on && m_hint;
    if (m_list) setTouchPullEnabled(m_list, m_pullEnabled);
    if (!on) {
        setPull(0);
        EndRefreshing();
    }
}

void RefreshControl::EndRefreshing() {
    m_refreshing = false;
    if (m_hint) m_hint->hide();
}

void RefreshControl::setPull(double position) {
    if (qFuzzyCompare(position + 1, m_position + 1)) return;
    m_position = position;
    // A finger's pull moves the list's viewport already (the scroller's overshoot).
    if (m_list && m_list->widget() && !m_touchPull) m_list->widget()->move(0, int(position));
    if (m_hint && !m_refreshing) {
        if (position > 45) {
            const bool ready = position >= triggerDistance;
            m_hint->setText(
                ready ? tr3(QStringLiteral("Release to refresh"),
                            QStringLiteral("放開即可重新整理"), QStringLiteral("松开即可刷新"))
                      : tr3(QStringLiteral("Pull to refresh"), QStringLiteral("下拉即可重新整理"),
                            QStringLiteral("下拉即可刷新")));
            m_hint->setGeometry(0, 0, m_list->width(), int(position));
            m_hint->show();
            m_hint->raise();
        } else {
            m_hint->hide();
        }
    }
    emit positionChanged(position);
}

} // namespace zuvo
