#pragma once
// A finger on the test window: real touch events from a touch screen (QTest::touchEvent), as a
// phone delivers them, not mouse events.
#include <QAbstractScrollArea>
#include <QPointingDevice>
#include <QScrollBar>
#include <QScroller>
#include <QTest>
#include <QWindow>

namespace zuvo {

class Finger {
  public:
    static QPointingDevice* touchScreen() {
        static QPointingDevice* device = QTest::createTouchDevice();
        return device;
    }

    // Down and up at once on `w` at `at` (its centre by default).
    static void tap(QWidget* w, QPoint at = QPoint(-1, -1)) {
        if (at.x() < 0) at = w->rect().center();
        const QPoint p = w->mapTo(w->window(), at);
        send(w->window(), p, QEventPoint::Pressed);
        send(w->window(), p, QEventPoint::Released);
    }

    // Down at `from` on `w`, then `steps` moves of `by / steps` each, a frame apart as a finger
    // moves (a scroller reads the finger's speed from them), then up unless `lift` is false.
    // The finger moves over the window: `w` may scroll away under it.
    static void drag(QWidget* w, QPoint from, QPoint by, int steps = 10, bool lift = true) {
        QWidget* window = w->window();
        const QPoint start = w->mapTo(window, from);
        send(window, start, QEventPoint::Pressed);
        QPoint at = start;
        for (int i = 1; i <= steps; ++i) {
            QTest::qWait(16);
            at = start + by * i / steps;
            send(window, at, QEventPoint::Updated);
        }
        if (lift) send(window, at, QEventPoint::Released);
    }

    // One touch event at `at` (in `w`'s coordinates), sent to its window (the window may reach
    // past the test screen's edge, where a point would find no window of its own).
    static void send(QWidget* w, QPoint at, QEventPoint::State state) {
        QWindow* window = w->window()->windowHandle();
        const QPoint p = w->mapTo(w->window(), at);
        auto seq = QTest::touchEvent(window, touchScreen());
        if (state == QEventPoint::Pressed)
            seq.press(0, p, window);
        else if (state == QEventPoint::Released)
            seq.release(0, p, window);
        else
            seq.move(0, p, window);
    }

    // A flick from `from` (in the list's viewport) up by half the viewport, which must scroll
    // the list on after the finger lets go and then come to rest. Check with
    // QTest::currentTestFailed().
    static void flickScrollsOn(QAbstractScrollArea* list, QPoint from = QPoint(-1, -1)) {
        QWidget* vp = list->viewport();
        if (from.x() < 0) from = QPoint(vp->width() / 2, vp->height() * 3 / 4);
        drag(vp, from, QPoint(0, -vp->height() / 2));
        const int atRelease = list->verticalScrollBar()->value();
        QVERIFY2(atRelease > 0, "the list did not follow the finger");
        QTRY_VERIFY2(list->verticalScrollBar()->value() > atRelease, "no flick after the finger");
        QTRY_COMPARE(QScroller::scroller(vp)->state(), QScroller::Inactive);
    }

    // A slow pull down from near the top of a list's viewport, well past the refresh distance.
    static void pullDown(QAbstractScrollArea* list, int by = 400) {
        QWidget* vp = list->viewport();
        drag(vp, QPoint(vp->width() / 2, 20), QPoint(0, by), 20);
    }
};

} // namespace zuvo
