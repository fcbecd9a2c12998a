/*
 * Hands one shared screen table to the register function of each listed feature in turn; the
 * teacher message setup runs among them as an install call that gets no table.
 */
#include "ScreenRegistry.h"
#include "activities/ActivityScreens.h"
#include "learning/LearningScreens.h"
#include "messages/MessageScreen.h"
#include "profile/ProfileScreens.h"
#include "records/RecordScreens.h"
#include "schedule/ScheduleScreens.h"
#include "shell/ShellScreens.h"
#include "teacher_messages/TeacherMsgManager.h"

namespace zuvo {

void registerAllScreens(Screens& screens) {
    registerShellScreens(screens);
    registerMessageScreens(screens);
    installTeacherMessages();
    registerLearningScreens(screens);
    registerRecordScreens(screens);
    registerProfileScreens(screens);
    registerScheduleScreens(screens);
    registerActivityScreens(screens);
}

} // namespace zuvo
