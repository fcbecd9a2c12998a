#pragma once
// Work the first screen does not need in order to be drawn (loading the TLS back end for the
// first request, opening the credential store) waits until the first frame is on screen: the
// event loop has painted something and then gone idle. A process that paints nothing (no
// window) goes ahead a quarter of a second after it was first asked. Afterwards everything
// runs at once; until then it runs in the order it was asked for.
#include <QObject>
#include <functional>

namespace zuvo {

// Runs `fn` once the first frame has been drawn (at once if it has), unless `context` (when
// given) is destroyed first.
void afterFirstFrame(QObject* context, std::function<void()> fn);

} // namespace zuvo
