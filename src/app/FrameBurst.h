#pragma once
// Long work cut into frame-sized bursts, so a long list never stalls the screen.
#include <QObject>
#include <functional>

namespace zuvo {

// Runs `step` at once, and again each frame while it returns true (more to do); each burst
// ends when `budgetSeconds` are used up. `done` runs after the last step. Everything is tied
// to `context`: once it is gone nothing more runs. The frame clock is subscribed only while
// work is left.
void runInFrames(QObject* context, double budgetSeconds, std::function<bool()> step,
                 std::function<void()> done = {});

} // namespace zuvo
