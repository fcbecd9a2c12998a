/*
 * Registers the screens of the app's areas with the one registry passed in, by calling each area's
 * own function; main does this before it loads the first screen.
 */
#include "ScreenRegistry.h"
#include "shell/ShellScreens.h"
#include "messages/MessageScreen.h"
#include "learning/LearningScreens.h"
#include "profile/ProfileScreens.h"
#include "records/RecordScreens.h"
#include "activities/ActivityScreens.h"
#include "schedule/ScheduleScreens.h"

namespace zuvo {

void registerAllScreens(Screens& screens) {
    registerShellScreens(screens);
    registerMessageScreens(screens);
    registerLearningScreens(screens);
    registerRecordScreens(screens);
    registerProfileScreens(screens);
    registerScheduleScreens(screens);
    registerActivityScreens(screens);
}

} // namespace zuvo
