#pragma once
// Waiting for real players and the real network at the pace of the screen: one app frame of
// the manual clock and a few milliseconds of real time per step.
#include "testsupport/TestPlatform.h"
#include <QElapsedTimer>
#include <QTest>
#include <functional>

namespace zuvo {

// Runs frames and the event loop until `done` holds or `ms` have passed.
inline bool waitFor(TestPlatform& tp, const std::function<bool()>& done, int ms = 20000) {
    QElapsedTimer t;
    t.start();
    while (!done()) {
        if (t.elapsed() > ms) return false;
        tp.advance(1.0 / 60);
        QTest::qWait(5);
    }
    return true;
}

} // namespace zuvo
