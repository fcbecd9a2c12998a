#pragma once
#include "platform/Screens.h"

namespace zuvo {

// The course-learning screens: the unit hub "Learning", the songs-and-sounds player
// "AudioCast", the animations "VideoCast", the e-book "VideoEBook" and the quiz games "Game".
void registerLearningScreens(Screens& screens);

QWidget* buildLearningScreen(QWidget* parent);
QWidget* buildAudioCastScreen(QWidget* parent);
QWidget* buildGameScreen(QWidget* parent);
QWidget* buildVideoCastScreen(QWidget* parent);
QWidget* buildVideoEBookScreen(QWidget* parent);

} // namespace zuvo
