/*
 * Runs frames and delayed tasks on the caller's stack, against a time that passes only as frames
 * are run. Each frame moves the clocks, ticks the subscribers, runs the tasks that have come due
 * and last the end-of-frame tasks.
 */
#include "ManualClock.h"
#include <algorithm>

namespace zuvo {

ManualClock::ManualClock(QDateTime now) : m_now(std::move(now)) {}

int ManualClock::subscribe(QObject* context, std::function<void(double)> tick) {
    return m_subs.add(context, std::move(tick));
}

void ManualClock::unsubscribe(int id) {
    m_subs.remove(id);
}

int ManualClock::subscriberCount() const {
    return m_subs.liveCount();
}

void ManualClock::after(double seconds, QObject* context, std::function<void()> fn) {
    m_tasks.push_back(
        Task{m_elapsed + seconds, context, context != nullptr, std::move(fn), m_order++});
}

void ManualClock::endOfFrame(QObject* context, std::function<void()> fn) {
    m_endOfFrame.push_back(Task{0, context, context != nullptr, std::move(fn), m_order++});
}

void ManualClock::nextFrame(QObject* context, std::function<void()> fn) {
    // The tiny delay exceeds the 1e-12 tolerance in runDue(), so a task queued from inside a frame
    // waits for the next one.
    after(1e-9, context, std::move(fn));
}

void ManualClock::runDue() {
    for (;;) {
        auto it =
            std::min_element(m_tasks.begin(), m_tasks.end(), [](const Task& a, const Task& b) {
                return a.due < b.due || (a.due == b.due && a.order < b.order);
            });
        if (it == m_tasks.end() || it->due > m_elapsed + 1e-12) break;
        // Moved out and erased before it runs, because fn may call after() and reallocate m_tasks.
        Task t = std::move(*it);
        m_tasks.erase(it);
        if (!t.hasCtx || t.ctx) t.fn();
    }
}

void ManualClock::runFrame(double frame) {
    m_elapsed += frame;
    if (m_inFront) m_foreground += frame;
    m_now = m_now.addMSecs(qint64(frame * 1000));
    m_subs.tick(frame);
    runDue();
    // Tasks added while these run wait for the end of the next frame.
    auto eof = std::move(m_endOfFrame);
    m_endOfFrame.clear();
    for (auto& t : eof)
        if (!t.hasCtx || t.ctx) t.fn();
}

void ManualClock::advance(double seconds, double frame) {
    double left = seconds;
    while (left > 1e-12) {
        // For example, advance(0.04, 0.016) runs frames of 0.016, 0.016 and 0.008.
        const double step = std::min(frame, left);
        runFrame(step);
        left -= step;
    }
}

} // namespace zuvo
