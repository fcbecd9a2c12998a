#pragma once
#include "platform/Screens.h"

namespace zuvo {

// The progress schedule screen ("Progress", the first tab).
void registerScheduleScreens(Screens& screens);

} // namespace zuvo
