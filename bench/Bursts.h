#pragma once
// Times the UI thread's work as a user meets it: every top-level event the application
// delivers (timers, posted layout and paint, input, network) is timed, and events that follow
// each other with no idle gap form one burst. The longest burst is the longest time the
// screen could not answer.
#include <QApplication>
#include <QElapsedTimer>
#include <QThread>
#include <algorithm>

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
        if (start - m_lastEnd > kGapNs) m_burstStart = start; // the thread was idle in between
        const bool r = QApplication::notify(receiver, e);
        --m_depth;
        m_lastEnd = m_clock.nsecsElapsed();
        m_busyNs += m_lastEnd - start;
        m_longestNs = std::max(m_longestNs, m_lastEnd - m_burstStart);
        return r;
    }
    void startMeasuring() {
        m_clock.start();
        m_on = true;
        m_longestNs = m_busyNs = 0;
        m_lastEnd = -kGapNs - 1;
    }
    void stopMeasuring() { m_on = false; }
    // The benchmark's own probe is not the app's work.
    void ignore(QObject* receiver) { m_ignored = receiver; }
    double longestMs() const { return m_longestNs / 1e6; }
    double busyMs() const { return m_busyNs / 1e6; }

  private:
    static constexpr qint64 kGapNs = 300'000; // 0.3 ms without an event counts as idle
    QElapsedTimer m_clock;
    bool m_on = false;
    QObject* m_ignored = nullptr;
    int m_depth = 0;
    qint64 m_burstStart = 0, m_lastEnd = 0, m_longestNs = 0, m_busyNs = 0;
};

} // namespace bench
