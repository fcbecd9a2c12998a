#pragma once
// The subscribers of a frame clock: each tick reaches every subscriber whose context still
// lives; a subscriber may unsubscribe (itself or others) or subscribe more during a tick.
#include <QObject>
#include <QPointer>
#include <functional>
#include <map>
#include <vector>

namespace zuvo {

class FrameSubscribers {
  public:
    int add(QObject* context, std::function<void(double)> tick) {
        const int id = m_next++;
        m_subs[id] = Sub{context, context != nullptr, std::move(tick)};
        return id;
    }
    void remove(int id) { m_subs.erase(id); }
    bool empty() const { return m_subs.empty(); }
    int liveCount() const {
        int n = 0;
        for (const auto& [id, s] : m_subs)
            if (!s.hasCtx || s.ctx) ++n;
        return n;
    }
    void tick(double seconds) {
        std::vector<int> ids;
        for (const auto& [id, s] : m_subs)
            ids.push_back(id);
        for (int id : ids) {
            auto it = m_subs.find(id);
            if (it == m_subs.end()) continue;
            if (it->second.hasCtx && !it->second.ctx) {
                m_subs.erase(it);
                continue;
            }
            auto fn = it->second.fn; // the call may remove this entry
            fn(seconds);
        }
    }

  private:
    struct Sub {
        QPointer<QObject> ctx;
        bool hasCtx = false;
        std::function<void(double)> fn;
    };
    std::map<int, Sub> m_subs;
    int m_next = 1;
};

} // namespace zuvo
