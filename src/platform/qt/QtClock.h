#pragma once
#include "platform/Clock.h"
#include "platform/FrameSubscribers.h"
#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>
#include <map>

namespace zuvo {

// ~60 Hz frames from a QTimer that runs only while someone subscribes.
class QtClock : public QObject, public FrameClock, public Scheduler, public Clock {
  public:
    QtClock();
    int subscribe(QObject* context, std::function<void(double)> tick) override;
    void unsubscribe(int id) override;
    int subscriberCount() const override { return m_subs.liveCount(); }
    void after(double seconds, QObject* context, std::function<void()> fn) override;
    void endOfFrame(QObject* context, std::function<void()> fn) override;
    void nextFrame(QObject* context, std::function<void()> fn) override;
    QDateTime now() const override { return QDateTime::currentDateTime(); }
    double steadySeconds() const override { return m_steady.nsecsElapsed() / 1e9; }

  private:
    void frame();
    FrameSubscribers m_subs;
    QTimer m_timer;
    QElapsedTimer m_elapsed;
    QElapsedTimer m_steady;
};

} // namespace zuvo
