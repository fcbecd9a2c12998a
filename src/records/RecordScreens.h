#pragma once
#include "platform/Screens.h"

namespace zuvo {

// The learning-record screen ("LearningRecord").
void registerRecordScreens(Screens& screens);
QWidget* buildLearningRecordScreen(QWidget* parent);

} // namespace zuvo
