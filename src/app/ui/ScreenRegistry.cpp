#include "ScreenRegistry.h"

namespace zuvo {

void registerAllScreens(Screens& screens) {
    Q_UNUSED(screens);
}

} // namespace zuvo
