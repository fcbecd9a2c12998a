#pragma once
#include "platform/Screens.h"

namespace zuvo {

// The course-learning screens: the unit hub "Learning", the songs-and-sounds player
// "AudioCast", and the activity screens still to come ("VideoCast", "VideoEBook", "Game"),
// which for now show a short note and a way back.
void registerLearningScreens(Screens& screens);

QWidget* buildLearningScreen();
QWidget* buildAudioCastScreen();
QWidget* buildGameScreen();
QWidget* buildVideoCastScreen();

} // namespace zuvo
