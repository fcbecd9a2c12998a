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
    double foregroundSeconds() const override;
    // Suspended or hidden stops the foreground clock; any other state (an unfocused desktop
    // window is only inactive) keeps it running. Follows the application's state by itself.
    void applicationStateChanged(Qt::ApplicationState state);

  private:
    void frame();
    FrameSubscribers m_subs;
    QTimer m_timer;
    QElapsedTimer m_elapsed;
    QElapsedTimer m_steady;
    double m_away = 0;       // seconds spent suspended or hidden, up to m_awaySince
    double m_awaySince = -1; // steady time the app went away; -1 while in front
};

} // namespace zuvo
