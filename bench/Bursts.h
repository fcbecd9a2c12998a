#pragma once
// Times the UI thread's work as a user meets it: every top-level event the application
// delivers (timers, posted layout and paint, input, network) is timed, and events that follow
// each other with no idle gap form one burst. The longest burst is the longest time the
// screen could not answer. Each burst's CPU time on the UI thread is kept too: on a loaded
// machine a burst also holds the time the other processes ran, and its CPU time is the app's
// own cost in it.
#include <QApplication>
#include <QElapsedTimer>
#include <QThread>
#include <algorithm>
#include <ctime>

namespace bench {

class BurstApp : public QApplication {
  public:
    using QApplication::QApplication;
    bool notify(QObject* receiver, QEvent* e) override {
        // Other threads (a player's decoders) deliver their events through here too: only the
        // UI thread's are timed, and only it touches the counters.
        if (QThread::currentThread() != thread()) return QApplication::notify(receiver, e);
        if (m_depth++ > 0 || !m_on || receiver == m_ignored) {
            const bool r = QApplication::notify(receiver, e);
            --m_depth;
            return r;
        }
        const qint64 start = m_clock.nsecsElapsed();
        if (start - m_lastEnd > kGapNs) { // the thread was idle in between
            m_burstStart = start;
            m_burstCpuStart = threadCpuNs();
        }
        const bool r = QApplication::notify(receiver, e);
        --m_depth;
        m_lastEnd = m_clock.nsecsElapsed();
        m_busyNs += m_lastEnd - start;
        if (m_lastEnd - m_burstStart > m_longestNs) {
            m_longestNs = m_lastEnd - m_burstStart;
            m_longestAtNs = m_burstStart;
        }
        m_longestCpuNs = std::max(m_longestCpuNs, threadCpuNs() - m_burstCpuStart);
        return r;
    }
    void startMeasuring() {
        m_clock.start();
        m_on = true;
        m_longestNs = m_busyNs = m_longestCpuNs = m_longestAtNs = 0;
        m_lastEnd = -kGapNs - 1;
    }
    void stopMeasuring() { m_on = false; }
    // The benchmark's own probe is not the app's work.
    void ignore(QObject* receiver) { m_ignored = receiver; }
    double longestMs() const { return m_longestNs / 1e6; }
    // When the longest burst began, from the start of measuring.
    double longestAtMs() const { return m_longestAtNs / 1e6; }
    // The UI thread's CPU time in its costliest burst.
    double longestCpuMs() const { return m_longestCpuNs / 1e6; }
    double busyMs() const { return m_busyNs / 1e6; }

  private:
    static qint64 threadCpuNs() {
        timespec t{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        return qint64(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
    }
    static constexpr qint64 kGapNs = 300'000; // 0.3 ms without an event counts as idle
    QElapsedTimer m_clock;
    bool m_on = false;
    QObject* m_ignored = nullptr;
    int m_depth = 0;
    qint64 m_burstStart = 0, m_lastEnd = 0, m_longestNs = 0, m_busyNs = 0;
    qint64 m_burstCpuStart = 0, m_longestCpuNs = 0, m_longestAtNs = 0;
};

} // namespace bench
