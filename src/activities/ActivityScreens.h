#pragma once
#include "platform/Screens.h"

namespace zuvo {

// The campus-activity screen ("CampusActivity", the fifth tab).
void registerActivityScreens(Screens& screens);

} // namespace zuvo
