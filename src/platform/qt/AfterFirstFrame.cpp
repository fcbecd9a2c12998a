/*
 * Holds back work until the first paint has finished. afterFirstFrame() queues a function in the
 * FirstFrame singleton, which watches the application for a paint event and runs the queue in
 * order once the event loop has run out of events, or when a fallback timer fires first. After
 * that, drawn stays true and new work runs immediately.
 */
#include "AfterFirstFrame.h"
#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <vector>

namespace zuvo {

namespace {
constexpr int kNoFrameMs = 250;

int noFrameMs() {
#ifdef ZUVO_DEVELOPER_BUILD
    // Tests that watch the first frame of the real app on a loaded machine wait for it longer.
    if (const int ms = qEnvironmentVariableIntValue("ZUVO_NO_FRAME_MS"); ms > 0) return ms;
#endif
    return kNoFrameMs;
}

struct Waiting {
    QPointer<QObject> context;
    bool hasContext = false;
    std::function<void()> fn;
};

class FirstFrame : public QObject {
  public:
    static FirstFrame& get() {
        static FirstFrame* f = new FirstFrame(QCoreApplication::instance());
        return *f;
    }
    bool drawn = false;
    std::vector<Waiting> waiting;

    void arm() {
        if (m_armed) return;
        m_armed = true;
        QCoreApplication::instance()->installEventFilter(this);
        QTimer::singleShot(noFrameMs(), this, [this] { run(); });
    }

    void run() {
        // Both the timer and the paint can lead here; the first to arrive does the work.
        if (drawn) return;
        drawn = true;
        QCoreApplication::instance()->removeEventFilter(this);
        // Taken out of the member, and after drawn is set, so an item that calls afterFirstFrame()
        // runs its function directly and leaves this list unchanged.
        const std::vector<Waiting> w = std::move(waiting);
        waiting.clear();
        for (const Waiting& item : w)
            if (!item.hasContext || item.context) item.fn();
    }

  protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != QEvent::Paint || m_painted) return false;
        m_painted = true;
        // The frame is done when the loop next runs out of events (the window flushed).
        if (auto* d = QAbstractEventDispatcher::instance(thread())) {
            // aboutToBlock fires each time the loop goes to sleep; the shared handle lets the
            // lambda disconnect itself on the first one.
            auto conn = std::make_shared<QMetaObject::Connection>();
            *conn = connect(d, &QAbstractEventDispatcher::aboutToBlock, this, [this, conn] {
                disconnect(*conn);
                QTimer::singleShot(0, this, [this] { run(); });
            });
        } else {
            QTimer::singleShot(0, this, [this] { run(); });
        }
        return false;
    }

  private:
    using QObject::QObject;
    bool m_armed = false;
    bool m_painted = false;
};
} // namespace

void afterFirstFrame(QObject* context, std::function<void()> fn) {
    // Without an application there is no event loop to wait for.
    if (!QCoreApplication::instance()) {
        fn();
        return;
    }
    FirstFrame& f = FirstFrame::get();
    if (f.drawn) {
        fn();
        return;
    }
    f.waiting.push_back({context, context != nullptr, std::move(fn)});
    f.arm();
}

} // namespace zuvo
