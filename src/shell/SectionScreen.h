#pragma once
// The frame every section screen shares: the design canvas, the content area above the menu
// bar, the menu bar for the screen's own tab, and the wait view "Loading".
#include "GoSenceTool.h"
#include <QWidget>

namespace zuvo {

class LoadingStatus;

struct SectionScreen {
    QWidget* root = nullptr;    // the screen (objectName = screen name)
    QWidget* content = nullptr; // fill this: it spans the canvas above the menu bar
    GoSenceTool* menu = nullptr;
    LoadingStatus* wait = nullptr; // its view is the sibling "Loading" of the bar
};

// Builds the frame. Call `openMenu(frame)` once the screen's own widgets and controllers exist.
SectionScreen buildSectionScreen(const QString& name, Btn tab);
void openMenu(const SectionScreen& frame);

// A plain screen root on the design canvas (screens without the menu bar).
QWidget* buildScreenRoot(const QString& name);

} // namespace zuvo
