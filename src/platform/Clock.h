#pragma once
// Time: per-frame ticks, short waits, and the local date and time.
#include <QDateTime>
#include <QObject>
#include <functional>

namespace zuvo {

class FrameClock {
  public:
    virtual ~FrameClock() = default;
    // Calls `tick(frameSeconds)` every frame until unsubscribed or `context` dies.
    // The clock runs only while it has subscribers.
    virtual int subscribe(QObject* context, std::function<void(double)> tick) = 0;
    virtual void unsubscribe(int id) = 0;
    virtual int subscriberCount() const = 0;
};

class Scheduler {
  public:
    virtual ~Scheduler() = default;
    virtual void after(double seconds, QObject* context, std::function<void()> fn) = 0;
    virtual void endOfFrame(QObject* context, std::function<void()> fn) = 0;
    virtual void nextFrame(QObject* context, std::function<void()> fn) = 0;
};

class Clock {
  public:
    virtual ~Clock() = default;
    virtual QDateTime now() const = 0;
    QDate today() const { return now().date(); }
    // Seconds on a steady clock (never set back) that stand still while the app is suspended
    // or hidden, as a phone runs no frames then: the time the user has the app in front.
    virtual double foregroundSeconds() const = 0;
};

} // namespace zuvo
