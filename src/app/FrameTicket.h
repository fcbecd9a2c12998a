#pragma once
// One subscription to the frame clock that is held only while something moves (a sound or a
// video playing): the clock runs only while it has subscribers, so an idle screen never wakes.
#include "platform/Clock.h"
#include "platform/Platform.h"
#include <QObject>
#include <functional>

namespace zuvo {

class FrameTicket {
  public:
    FrameTicket() = default;
    FrameTicket(const FrameTicket&) = delete;
    FrameTicket& operator=(const FrameTicket&) = delete;
    ~FrameTicket() { stop(); }

    // Subscribes `tick` (tied to `context`) when `on` and not yet subscribed; unsubscribes
    // when not `on`.
    void follow(bool on, QObject* context, std::function<void(double)> tick) {
        FrameClock* frames = platform().frames;
        if (!frames) return;
        if (on && m_id < 0)
            m_id = frames->subscribe(context, std::move(tick));
        else if (!on)
            stop();
    }
    void stop() {
        if (m_id >= 0 && platform().frames) platform().frames->unsubscribe(m_id);
        m_id = -1;
    }
    bool active() const { return m_id >= 0; }

  private:
    int m_id = -1;
};

} // namespace zuvo
