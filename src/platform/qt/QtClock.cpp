#include "QtClock.h"

namespace zuvo {

QtClock::QtClock() {
    m_steady.start();
    m_timer.setInterval(16);
    m_timer.setTimerType(Qt::PreciseTimer);
    QObject::connect(&m_timer, &QTimer::timeout, this, [this] { frame(); });
}

int QtClock::subscribe(QObject* context, std::function<void(double)> tick) {
    const int id = m_subs.add(context, std::move(tick));
    if (context)
        QObject::connect(context, &QObject::destroyed, this, [this, id] { unsubscribe(id); });
    if (!m_timer.isActive()) {
        m_elapsed.start();
        m_timer.start();
    }
    return id;
}

void QtClock::unsubscribe(int id) {
    m_subs.remove(id);
    if (m_subs.empty()) m_timer.stop();
}

void QtClock::frame() {
    const double dt = m_elapsed.restart() / 1000.0;
    m_subs.tick(dt);
    if (m_subs.empty()) m_timer.stop();
}

void QtClock::after(double seconds, QObject* context, std::function<void()> fn) {
    QTimer::singleShot(int(seconds * 1000), context ? context : this, std::move(fn));
}

void QtClock::endOfFrame(QObject* context, std::function<void()> fn) {
    QTimer::singleShot(0, context ? context : this, std::move(fn));
}

void QtClock::nextFrame(QObject* context, std::function<void()> fn) {
    QTimer::singleShot(16, context ? context : this, std::move(fn));
}

} // namespace zuvo
