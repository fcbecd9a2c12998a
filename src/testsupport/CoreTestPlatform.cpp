/*
 * Installs test services as the global platform for the lifetime of one object and lets a test
 * push replies, events and time forward by hand. settle runs a number of rounds, while advance
 * covers a span of seconds in frames.
 */
#include "CoreTestPlatform.h"
#include <QCoreApplication>
#include <QEvent>

namespace zuvo {

CoreTestPlatform::CoreTestPlatform(bool withSession) {
    // Must exist before services() runs, which copies the raw pointer.
    files = std::make_unique<QtFiles>(dir.path() + QStringLiteral("/device"));
    installPlatform(services());
    ControllerSystem::SetApiBases(QStringLiteral("https://api.test"),
                                  QStringLiteral("https://testapi.test/"));
    carrier = new QObject;
    if (withSession) session = ControllerSystem::Create(carrier);
    api = new apiCalling(carrier);
}

CoreTestPlatform::~CoreTestPlatform() {
    // Objects on the carrier go while the services are still installed, then deferred deletions
    // run, and only then is the platform emptied so that it keeps no pointers to these members.
    delete carrier;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    installPlatform(Platform{});
}

Platform CoreTestPlatform::services() {
    Platform p;
    p.http = &http;
    p.frames = &clock;
    p.scheduler = &clock;
    p.clock = &clock;
    p.prefs = &prefs;
    p.credentials = &credentials;
    p.log = &log;
    p.device = &device;
    p.files = files.get();
    return p;
}

void CoreTestPlatform::settle(int rounds) {
    for (int i = 0; i < rounds; ++i) {
        http.flush();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
        clock.runFrame();
        http.flush();
    }
}

void CoreTestPlatform::advance(double seconds) {
    const double frame = 1.0 / 60;
    double left = seconds;
    // The tolerance stops a rounding remainder from causing an extra frame. advance(0.04) runs two
    // frames of 1/60 and one of about 0.0067.
    while (left > 1e-12) {
        const double step = std::min(frame, left);
        http.flush();
        clock.runFrame(step);
        left -= step;
    }
    http.flush();
}

} // namespace zuvo
