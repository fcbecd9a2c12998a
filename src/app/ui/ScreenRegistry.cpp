#include "ScreenRegistry.h"
#include "shell/ShellScreens.h"
#include "messages/MessageScreen.h"

namespace zuvo {

void registerAllScreens(Screens& screens) {
    registerShellScreens(screens);
    registerMessageScreens(screens);
}

} // namespace zuvo
