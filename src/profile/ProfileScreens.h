#pragma once
#include "platform/Screens.h"

namespace zuvo {

// The personal-info screen ("PersonalInfo"), reached from the menu bar's photo.
void registerProfileScreens(Screens& screens);
QWidget* buildPersonalInfoScreen(QWidget* parent);

} // namespace zuvo
