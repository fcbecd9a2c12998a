#pragma once
// The messages section screen "Message": the student controller, the shared detail builder,
// and (for teachers) the teacher controller that a later part of the app adds.
#include "platform/Screens.h"
#include <functional>

class QWidget;
class QObject;

namespace zuvo {

void registerMessageScreens(Screens& screens);
QWidget* buildMessageScreen();

// The teacher side plugs in here: the factory builds its controller on the screen (objectName
// "teacherManager", with invokable Init() and GetDetails(type, id, status)).
using TeacherMsgFactory = std::function<QObject*(QWidget* screenRoot)>;
void setTeacherMsgFactory(TeacherMsgFactory factory);

} // namespace zuvo
