#include "ScreenRegistry.h"
#include "profile/ProfileScreens.h"
#include "records/RecordScreens.h"

namespace zuvo {

void registerAllScreens(Screens& screens) {
    Q_UNUSED(screens);
    registerRecordScreens(screens);
    registerProfileScreens(screens);
}

} // namespace zuvo
