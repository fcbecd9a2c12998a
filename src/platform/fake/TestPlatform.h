#pragma once
// Installs a complete fake platform for one test: fake HTTP, manual clock, in-memory prefs and
// credentials, captured log, scripted device, gallery and media, temp-folder files, and the
// real screen host (offscreen). A fresh session object comes with it.
#include "FakeHttp.h"
#include "Fakes.h"
#include "ManualClock.h"
#include "app/ControllerSystem.h"
#include "app/apiCalling.h"
#include "platform/Platform.h"
#include "platform/qt/QtFiles.h"
#include "platform/qt/ScreenHost.h"
#include <QTemporaryDir>
#include <memory>

namespace zuvo {

class TestPlatform {
  public:
    explicit TestPlatform(bool withSession = true);
    ~TestPlatform();

    FakeHttp http;
    ManualClock clock;
    FakePrefs prefs;
    FakeCredentials credentials;
    FakeLog log;
    FakeDevice device;
    FakeGallery gallery;
    FakeMediaFactory media;
    QTemporaryDir dir;
    std::unique_ptr<QtFiles> files;
    std::unique_ptr<ScreenHost> screens;
    QObject* carrier = nullptr; // carries the session and the shared requester
    ControllerSystem* session = nullptr;
    apiCalling* api = nullptr;

    // Lets queued deliveries run: routed replies, deferred deletes, then one frame.
    void settle(int rounds = 3);
    // Advances the manual clock, delivering routed replies between frames.
    void advance(double seconds);
    // The widget named `path` ("Screen/Child/Grandchild" or a plain name) on the current screen.
    QWidget* find(const QString& path) const;
};

} // namespace zuvo
