#pragma once
#include "platform/Screens.h"

namespace zuvo {

// Registers every screen of the app under its name. Each feature folder has one
// register function; this is the one place that lists them.
void registerAllScreens(Screens& screens);

// The screen the app opens first.
inline const char* firstScreenName() {
    return "Login";
}

} // namespace zuvo
