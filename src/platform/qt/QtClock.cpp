/*
 * Drives frame callbacks from a real timer that runs only while there are subscribers, and
 * measures foreground time by subtracting the spells spent suspended or hidden. One-off waits are
 * separate single-shot timers, which Qt drops if their context is destroyed.
 */
#include "QtClock.h"
#include <QGuiApplication>

namespace zuvo {

QtClock::QtClock() {
    m_steady.start();
    m_timer.setInterval(16);
    m_timer.setTimerType(Qt::PreciseTimer);
    QObject::connect(&m_timer, &QTimer::timeout, this, [this] { frame(); });
    if (qGuiApp) {
        // The signal reports only changes, so the state at start is read here.
        applicationStateChanged(qGuiApp->applicationState());
        QObject::connect(qGuiApp, &QGuiApplication::applicationStateChanged, this,
                         [this](Qt::ApplicationState s) { applicationStateChanged(s); });
    }
}

double QtClock::foregroundSeconds() const {
    const double now = m_steady.nsecsElapsed() / 1e9;
    // While away the value stands still: away since 6 s with 2 s lost before gives 4, and
    // returning at 10 s makes m_away 6, again 4.
    return (m_awaySince < 0 ? now : m_awaySince) - m_away;
}

void QtClock::applicationStateChanged(Qt::ApplicationState state) {
    const bool away = state == Qt::ApplicationSuspended || state == Qt::ApplicationHidden;
    const double now = m_steady.nsecsElapsed() / 1e9;
    // Going from hidden to suspended keeps the first start time.
    if (away && m_awaySince < 0) {
        m_awaySince = now;
    } else if (!away && m_awaySince >= 0) {
        m_away += now - m_awaySince;
        m_awaySince = -1;
    }
}

int QtClock::subscribe(QObject* context, std::function<void(double)> tick) {
    const int id = m_subs.add(context, std::move(tick));
    if (context)
        QObject::connect(context, &QObject::destroyed, this, [this, id] { unsubscribe(id); });
    if (!m_timer.isActive()) {
        // Restarted so the first step does not include the time without subscribers.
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
