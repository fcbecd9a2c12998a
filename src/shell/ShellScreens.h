#pragma once
#include "platform/Screens.h"

namespace zuvo {

// Registers the shell's screens: "Login", "SelectSubject" and "LodingSence".
void registerShellScreens(Screens& screens);

} // namespace zuvo
