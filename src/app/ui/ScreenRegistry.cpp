#include "ScreenRegistry.h"
#include "shell/ShellScreens.h"
#include "messages/MessageScreen.h"
#include "learning/LearningScreens.h"

namespace zuvo {

void registerAllScreens(Screens& screens) {
    registerShellScreens(screens);
    registerMessageScreens(screens);
    registerLearningScreens(screens);
}

} // namespace zuvo
