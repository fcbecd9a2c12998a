#pragma once
// The messages section screen "Message": the student controller, the shared detail builder,
// and for teachers the teacher side (MessageSeam.h).
#include "platform/Screens.h"

class QWidget;
class QObject;

namespace zuvo {

void registerMessageScreens(Screens& screens);
QWidget* buildMessageScreen(QWidget* parent);

} // namespace zuvo
