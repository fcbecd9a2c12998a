#pragma once
// Waiting for the real network while the app's manual clock keeps its frames going.
#include "platform/Http.h"
#include "platform/qt/QtHttp.h"
#include "testsupport/TestPlatform.h"
#include <QElapsedTimer>
#include <QTest>
#include <functional>
#include <optional>

namespace zuvo {

// Runs events and app frames until `done` holds or `ms` pass; true when it holds.
inline bool waitUntil(const std::function<bool()>& done, TestPlatform* tp = nullptr,
                      int ms = 15000) {
    QElapsedTimer t;
    t.start();
    while (!done()) {
        if (t.elapsed() > ms) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        if (tp)
            tp->advance(0.02);
        else
            QTest::qWait(5);
    }
    return true;
}

// One request through the real adapter; a reply that never comes reads as failed, status -1.
inline Reply run(Http& http, const Request& req) {
    std::optional<Reply> out;
    QObject ctx;
    http.send(req, &ctx, [&](const Reply& r) { out = r; });
    if (!waitUntil([&] { return out.has_value(); })) {
        Reply none;
        none.failed = true;
        none.status = -1;
        return none;
    }
    return *out;
}

} // namespace zuvo
