#include "ScreenRegistry.h"
#include "activities/ActivityScreens.h"
#include "schedule/ScheduleScreens.h"

namespace zuvo {

void registerAllScreens(Screens& screens) {
    registerScheduleScreens(screens);
    registerActivityScreens(screens);
}

} // namespace zuvo
