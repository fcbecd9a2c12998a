#include "ScreenRegistry.h"
#include "shell/ShellScreens.h"

namespace zuvo {

void registerAllScreens(Screens& screens) {
    registerShellScreens(screens);
}

} // namespace zuvo
