#pragma once
// Small helpers the detail builder's files share (not for other code).
#include "app/ControllerSystem.h"
#include "platform/Platform.h"

class QWidget;

namespace zuvo::detail_lines {

inline ControllerSystem* session() {
    return ControllerSystem::instance();
}
inline bool isStudent() {
    return session() && session()->Status_ID == 9;
}
inline bool onAndroid() {
    return platform().device && platform().device->kind() == PlatformKind::Android;
}
// Inputs inside the detail list: a drag that starts on one scrolls the list.
void tieToList(QWidget* input, QWidget* Container);

} // namespace zuvo::detail_lines
