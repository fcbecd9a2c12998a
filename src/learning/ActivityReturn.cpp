#include "ActivityReturn.h"
#include "app/ControllerSystem.h"
#include "platform/Platform.h"
#include "shell/GoSenceTool.h"

namespace zuvo {

void ReturnFromActivity() {
    ControllerSystem* s = ControllerSystem::instance();
    if (!s) return;
    s->skipUnitSelect = true;
    // Progress_IsReturn is kept: the schedule uses it to rebuild unit, lesson and page.
    const QString target =
        QString::fromLatin1(s->Progress_IsReturn ? ScreenName::Progress : ScreenName::Learning);
    s->SenceName = target;
    if (platform().screens) platform().screens->loadInBackground(target, {});
}

} // namespace zuvo
