#include "QtClock.h"

namespace zuvo {

QtClock::QtClock() {
    m_timer.setInterval(16);
    m_timer.setTimerType(Qt::PreciseTimer);
    QObject::connect(&m_timer, &QTimer::timeout, this, [this] { frame(); });
}

int QtClock::subscribe(QObject* context, std::function<void(double)> tick) {
    const int id = m_next++;
    m_subs[id] = Sub{context, context != nullptr, std::move(tick)};
    if (context)
        QObject::connect(context, &QObject::destroyed, this, [this, id] { unsubscribe(id); });
    if (!m_timer.isActive()) {
        m_elapsed.start();
        m_timer.start();
    }
    return id;
}

void QtClock::unsubscribe(int id) {
    m_subs.erase(id);
    if (m_subs.empty()) m_timer.stop();
}

void QtClock::frame() {
    const double dt = m_elapsed.restart() / 1000.0;
    std::vector<int> ids;
    for (const auto& [id, s] : m_subs)
        ids.push_back(id);
    for (int id : ids) {
        auto it = m_subs.find(id);
        if (it == m_subs.end()) continue;
        if (it->second.hasCtx && !it->second.ctx) {
            m_subs.erase(it);
            continue;
        }
        auto fn = it->second.fn;
        fn(dt);
    }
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
