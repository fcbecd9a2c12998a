/*
 * Repeats a step in bursts limited by time, the first inside the call itself and later ones from
 * the frame clock. BurstRun is a child of the context, so deleting the context ends the run and
 * its subscription; `done` can run before runInFrames returns.
 */
#include "FrameBurst.h"
#include "platform/Platform.h"
#include <QElapsedTimer>

namespace zuvo {

namespace {

class BurstRun : public QObject {
  public:
    BurstRun(QObject* context, double budget, std::function<bool()> step,
             std::function<void()> done)
        : QObject(context), m_budgetNs(qint64(budget * 1e9)), m_step(std::move(step)),
          m_done(std::move(done)) {}
    ~BurstRun() override { unsubscribe(); }

    void burst() {
        QElapsedTimer t;
        t.start();
        // One step runs before the clock is checked, so even a zero budget makes progress.
        bool more = m_step();
        while (more && t.nsecsElapsed() < m_budgetNs)
            more = m_step();
        if (more) {
            if (m_ticket < 0 && platform().frames)
                m_ticket = platform().frames->subscribe(this, [this](double) { burst(); });
            return;
        }
        unsubscribe();
        // Moved to a local, so the callback outlives this object if it deletes the context.
        auto done = std::move(m_done);
        deleteLater();
        if (done) done(); // may delete the context, and this run with it
    }

  private:
    void unsubscribe() {
        if (m_ticket >= 0 && platform().frames) platform().frames->unsubscribe(m_ticket);
        m_ticket = -1;
    }
    qint64 m_budgetNs;
    std::function<bool()> m_step;
    std::function<void()> m_done;
    int m_ticket = -1;
};

} // namespace

void runInFrames(QObject* context, double budgetSeconds, std::function<bool()> step,
                 std::function<void()> done) {
    (new BurstRun(context, budgetSeconds, std::move(step), std::move(done)))->burst();
}

} // namespace zuvo
