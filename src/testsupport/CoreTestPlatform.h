#pragma once
// The core half of the test platform: fake HTTP, manual clock, in-memory prefs and
// credentials, captured log, scripted device and temp-folder files, with a fresh session.
// Core tests (requests, JSON, session) use it and link no widgets.
#include "app/ControllerSystem.h"
#include "app/apiCalling.h"
#include "platform/Platform.h"
#include "platform/fake/CoreFakes.h"
#include "platform/fake/FakeHttp.h"
#include "platform/fake/ManualClock.h"
#include "platform/qt/QtFiles.h"
#include <QTemporaryDir>
#include <memory>

namespace zuvo {

class CoreTestPlatform {
  public:
    explicit CoreTestPlatform(bool withSession = true);
    virtual ~CoreTestPlatform();
    CoreTestPlatform(const CoreTestPlatform&) = delete;
    CoreTestPlatform& operator=(const CoreTestPlatform&) = delete;

    FakeHttp http;
    ManualClock clock;
    FakePrefs prefs;
    FakeCredentials credentials;
    FakeLog log;
    FakeDevice device;
    QTemporaryDir dir;
    std::unique_ptr<QtFiles> files;
    QObject* carrier = nullptr; // carries the session and the shared requester
    ControllerSystem* session = nullptr;
    apiCalling* api = nullptr;

    // Lets queued deliveries run: routed replies, deferred deletes, then one frame.
    void settle(int rounds = 3);
    // Advances the manual clock, delivering routed replies between frames.
    void advance(double seconds);

  protected:
    // The services installed for the run; the full test platform adds the screen side.
    Platform services();
};

} // namespace zuvo
