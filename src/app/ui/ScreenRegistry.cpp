#include "ScreenRegistry.h"
#include "messages/MessageScreen.h"

namespace zuvo {

void registerAllScreens(Screens& screens) {
    Q_UNUSED(screens);
    registerMessageScreens(screens);
}

} // namespace zuvo
