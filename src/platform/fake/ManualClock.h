#pragma once
// Test time: advance(seconds) runs the frames and the due waits synchronously.
#include "platform/Clock.h"
#include "platform/FrameSubscribers.h"
#include "platform/fake/TestDay.h"
#include <QPointer>
#include <map>
#include <vector>

namespace zuvo {

class ManualClock : public FrameClock, public Scheduler, public Clock {
  public:
    explicit ManualClock(QDateTime now = testStartTime());
    int subscribe(QObject* context, std::function<void(double)> tick) override;
    void unsubscribe(int id) override;
    int subscriberCount() const override;
    void after(double seconds, QObject* context, std::function<void()> fn) override;
    void endOfFrame(QObject* context, std::function<void()> fn) override;
    void nextFrame(QObject* context, std::function<void()> fn) override;
    QDateTime now() const override { return m_now; }
    double foregroundSeconds() const override { return m_foreground; }

    void setNow(const QDateTime& t) { m_now = t; }
    // Runs frames of `frame` seconds until `seconds` have passed (the last may be shorter).
    void advance(double seconds, double frame = 1.0 / 60);
    void runFrame(double frame = 1.0 / 60);
    double elapsed() const { return m_elapsed; }
    // The app suspended or hidden (false) or back in front (true): time advanced while it is
    // away does not count as foreground time.
    void setInFront(bool inFront) { m_inFront = inFront; }

  private:
    struct Task {
        double due;
        QPointer<QObject> ctx;
        bool hasCtx;
        std::function<void()> fn;
        int order;
    };
    void runDue();
    QDateTime m_now;
    double m_elapsed = 0;
    double m_foreground = 0;
    bool m_inFront = true;
    FrameSubscribers m_subs;
    std::vector<Task> m_tasks;
    std::vector<Task> m_endOfFrame;
    int m_order = 0;
};

} // namespace zuvo
