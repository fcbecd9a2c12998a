#include "ScreenRegistry.h"
#include "learning/LearningScreens.h"

namespace zuvo {

void registerAllScreens(Screens& screens) {
    Q_UNUSED(screens);
    registerLearningScreens(screens);
}

} // namespace zuvo
