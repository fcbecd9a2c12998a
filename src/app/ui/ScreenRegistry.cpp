#include "ScreenRegistry.h"
#include "shell/ShellScreens.h"
#include "messages/MessageScreen.h"
#include "learning/LearningScreens.h"
#include "profile/ProfileScreens.h"
#include "records/RecordScreens.h"

namespace zuvo {

void registerAllScreens(Screens& screens) {
    registerShellScreens(screens);
    registerMessageScreens(screens);
    registerLearningScreens(screens);
    registerRecordScreens(screens);
    registerProfileScreens(screens);
}

} // namespace zuvo
