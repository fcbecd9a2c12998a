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

// Runs events and app frames until `done` holds or `ms` pass; true when it holds. The limit is
// only a backstop for a state that never comes: it is generous because a loaded machine (a
// parallel build, CI) can take many seconds over a TLS upload of tens of megabytes.
inline bool waitUntil(const std::function<bool()>& done, TestPlatform* tp = nullptr,
                      int ms = 60000) {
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
// The adapter's own transfer time-out ends a stalled request long before the backstop.
inline Reply run(Http& http, const Request& req) {
    std::optional<Reply> out;
    QObject ctx;
    http.send(req, &ctx, [&](const Reply& r) { out = r; });
    if (!waitUntil([&] { return out.has_value(); }, nullptr, 180000)) {
        Reply none;
        none.failed = true;
        none.status = -1;
        none.error = QStringLiteral("no reply within 180 s");
        return none;
    }
    return *out;
}

} // namespace zuvo
