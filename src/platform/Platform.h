#pragma once
// The services the logic calls. main() installs the real adapters; tests install fakes.
#include "Clock.h"
#include "Credentials.h"
#include "Device.h"
#include "Files.h"
#include "Gallery.h"
#include "Http.h"
#include "Log.h"
#include "Prefs.h"
#include "Screens.h"

namespace zuvo {

class MediaFactory; // platform/Media.h (widgets)

struct Platform {
    Http* http = nullptr;
    FrameClock* frames = nullptr;
    Scheduler* scheduler = nullptr;
    Clock* clock = nullptr;
    Prefs* prefs = nullptr;
    Credentials* credentials = nullptr;
    Log* log = nullptr;
    Device* device = nullptr;
    Files* files = nullptr;
    Gallery* gallery = nullptr;
    MediaFactory* media = nullptr;
    Screens* screens = nullptr;
};

Platform& platform();
void installPlatform(const Platform& p);

} // namespace zuvo
