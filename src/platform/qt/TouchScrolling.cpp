#include "TouchScrolling.h"
#include <QAbstractScrollArea>
#include <QAbstractSlider>
#include <QApplication>
#include <QElapsedTimer>
#include <QGraphicsView>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QScroller>
#include <QTextEdit>
#include <QTouchEvent>

namespace zuvo {

namespace {
constexpr char kScrollerMade[] = "zuvoTouchScroller";
constexpr char kPullEnabled[] = "zuvoTouchPull";
// Design units a finger may wander before its press is no tap, even where nothing scrolls.
constexpr double kTapSlop = 24;
// The back gesture: down within this many design units of the left edge, then this far right.
constexpr double kEdge = 24;
constexpr double kBackSweep = 150;

bool takesDragsItself(const QAbstractScrollArea* area) {
    return qobject_cast<const QTextEdit*>(area) || qobject_cast<const QPlainTextEdit*>(area) ||
           qobject_cast<const QGraphicsView*>(area);
}

void setOvershoot(QScroller* s, bool pull) {
    QScrollerProperties p = s->scrollerProperties();
    p.setScrollMetric(QScrollerProperties::HorizontalOvershootPolicy,
                      QVariant::fromValue(QScrollerProperties::OvershootAlwaysOff));
    p.setScrollMetric(QScrollerProperties::VerticalOvershootPolicy,
                      QVariant::fromValue(pull ? QScrollerProperties::OvershootAlwaysOn
                                               : QScrollerProperties::OvershootWhenScrollable));
    s->setScrollerProperties(p);
}

bool canScroll(const QAbstractScrollArea* a) {
    return a->verticalScrollBar()->maximum() > a->verticalScrollBar()->minimum() ||
           a->horizontalScrollBar()->maximum() > a->horizontalScrollBar()->minimum() ||
           a->viewport()->property(kPullEnabled).toBool();
}

// The mouse the router's events come from. Not the touch screen itself: a mouse press of the
// touch screen would take the finger's grab from the window, and Qt would then make mouse
// events of its own from the finger.
const QPointingDevice* fingerMouse() {
    static const QPointingDevice device(
        QStringLiteral("zuvo finger"), 0x7a75766f, QInputDevice::DeviceType::Mouse,
        QPointingDevice::PointerType::Finger, QInputDevice::Capability::Position, 1, 1);
    return &device;
}

qint64 now() {
    static QElapsedTimer clock;
    if (!clock.isValid()) clock.start();
    return clock.elapsed();
}
} // namespace

QScroller* touchScrollerOf(QAbstractScrollArea* area) {
    if (!area || takesDragsItself(area)) return nullptr;
    QWidget* vp = area->viewport();
    QScroller* s = QScroller::scroller(vp);
    if (!vp->property(kScrollerMade).toBool()) {
        vp->setProperty(kScrollerMade, true);
        setOvershoot(s, vp->property(kPullEnabled).toBool());
    }
    return s;
}

void setTouchPullEnabled(QAbstractScrollArea* area, bool on) {
    area->viewport()->setProperty(kPullEnabled, on);
    if (QScroller* s = touchScrollerOf(area)) setOvershoot(s, on);
}

bool madeFromTouch(const QMouseEvent* e) {
    return e->pointingDevice() == fingerMouse();
}

TouchRouter::TouchRouter(QWidget* receiver, QWidget* root, std::function<QPointF(QPointF)> toRoot)
    : QObject(receiver), m_receiver(receiver), m_root(root), m_toRoot(std::move(toRoot)) {
    receiver->setAttribute(Qt::WA_AcceptTouchEvents);
    receiver->installEventFilter(this);
}

bool TouchRouter::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (watched != m_receiver || (type != QEvent::TouchBegin && type != QEvent::TouchUpdate &&
                                  type != QEvent::TouchEnd && type != QEvent::TouchCancel))
        return false;
    auto* te = static_cast<QTouchEvent*>(event);
    te->accept();
    if (!m_root) return true;
    if (type == QEvent::TouchCancel) {
        if (m_finger >= 0) release({-1e6, -1e6});
        return true;
    }
    // One finger drives; others are ignored until it lifts.
    for (const QEventPoint& p : te->points()) {
        if (type == QEvent::TouchBegin || m_finger < 0) {
            if (p.state() != QEventPoint::Pressed) continue;
            m_finger = p.id();
        }
        if (p.id() != m_finger) continue;
        const QPointF at = m_toRoot(m_receiver->mapFromGlobal(p.globalPosition()));
        if (p.state() == QEventPoint::Pressed)
            press(at);
        else if (p.state() == QEventPoint::Released)
            release(at);
        else
            move(at);
        break;
    }
    return true;
}

void TouchRouter::press(QPointF at) {
    QWidget* w = m_root->childAt(at.toPoint());
    if (!w) w = m_root;
    m_target = w;
    m_start = at;
    m_fromEdge = m_back && at.x() <= kEdge;
    m_area = nullptr;
    // Sliders take the finger as a mouse (a seek by finger); so do text inputs.
    bool ownDrag = false;
    QAbstractScrollArea* innermost = nullptr;
    for (QWidget* p = w; p && p != m_root->parentWidget(); p = p->parentWidget()) {
        if (qobject_cast<QAbstractSlider*>(p)) ownDrag = true;
        auto* area = qobject_cast<QAbstractScrollArea*>(p);
        if (!area || !(area->viewport() == w || area->viewport()->isAncestorOf(w))) continue;
        if (takesDragsItself(area)) {
            ownDrag = ownDrag || !innermost;
            continue;
        }
        if (!innermost) innermost = area;
        if (canScroll(area)) {
            m_area = area;
            break;
        }
    }
    if (ownDrag)
        m_area = nullptr;
    else if (!m_area)
        m_area = innermost;
    QScroller* s = touchScrollerOf(m_area);
    // A finger that stops a flick is no tap on the row under it.
    const bool stopsFlick = s && s->state() == QScroller::Scrolling;
    if (s) s->handleInput(QScroller::InputPress, inArea(at), now());
    m_pressSent = !stopsFlick;
    if (m_pressSent) sendMouse(QEvent::MouseButtonPress, at, true);
}

void TouchRouter::move(QPointF at) {
    if (m_fromEdge) {
        const QPointF d = at - m_start;
        if (d.x() >= kBackSweep && std::abs(d.y()) < d.x() / 2) {
            // The back gesture: the finger lets go of everything it held, then goes back.
            if (m_pressSent) sendMouse(QEvent::MouseButtonRelease, {-1e6, -1e6}, false);
            if (QScroller* s = touchScrollerOf(m_area)) s->stop();
            m_pressSent = false;
            m_fromEdge = false;
            m_area = nullptr;
            m_target = nullptr;
            const auto back = m_back;
            back();
            return;
        }
    }
    QScroller* s = touchScrollerOf(m_area);
    if (!s) {
        if (m_pressSent) sendMouse(QEvent::MouseMove, at, true);
        return;
    }
    s->handleInput(QScroller::InputMove, inArea(at), now());
    const bool wandered = QLineF(at, m_start).length() > kTapSlop;
    if (m_pressSent && (s->state() == QScroller::Dragging || wandered)) {
        // A drag is no tap: the row under the finger lets go of its press, away from itself.
        sendMouse(QEvent::MouseButtonRelease, {-1e6, -1e6}, false);
        m_pressSent = false;
    }
}

void TouchRouter::release(QPointF at) {
    if (QScroller* s = touchScrollerOf(m_area))
        s->handleInput(QScroller::InputRelease, inArea(at), now());
    if (m_pressSent) {
        // A tap gives focus as a click does (an input under the finger takes the keyboard).
        for (QWidget* f = m_target; f; f = f->parentWidget()) {
            if (f->isEnabled() && (f->focusPolicy() & Qt::ClickFocus)) {
                f->setFocus(Qt::MouseFocusReason);
                break;
            }
            if (f == m_root) break;
        }
        sendMouse(QEvent::MouseButtonRelease, at, false);
    }
    m_pressSent = false;
    m_finger = -1;
    m_target = nullptr;
    m_area = nullptr;
}

QPointF TouchRouter::inArea(QPointF rootPos) const {
    return m_area ? m_area->viewport()->mapFrom(m_root.data(), rootPos) : rootPos;
}

void TouchRouter::sendMouse(int type, QPointF rootPos, bool held) {
    if (!m_target || !m_root) return;
    const QPointF local = m_target->mapFrom(m_root.data(), rootPos);
    const QPointF global = m_target->mapToGlobal(local);
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent e(QEvent::Type(type), local, local, global, button,
                  held ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier, fingerMouse());
    QApplication::sendEvent(m_target, &e);
}

} // namespace zuvo
