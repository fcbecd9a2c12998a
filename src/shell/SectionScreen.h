#pragma once
// The frame every section screen shares: the design canvas, the content area above the menu
// bar, the menu bar for the screen's own tab, and the wait view "Loading".
#include "GoSenceTool.h"
#include "ScreenHeader.h"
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
SectionScreen buildSectionScreen(const QString& name, Btn tab, QWidget* parent);
void openMenu(const SectionScreen& frame);

// A plain screen root on the design canvas (screens without the menu bar).
QWidget* buildScreenRoot(const QString& name, QWidget* parent);

// Gives the widgets below `view` that carry a "role" their styled background and attaches the
// localisers of their .ui texts. Safe to call again after adding more widgets.
void prepareView(QWidget* view);
// Puts `view` into the frame's content area, filling it.
void fillContent(const SectionScreen& frame, QWidget* view);

// Puts a new shared header at the top of the frame's content area (after `fillContent` or
// `installContent`), above the screen's layout.
ScreenHeader* addHeader(const SectionScreen& frame);

// Fills the frame's content area with a .ui layout (`Form` is the uic class) and prepares it.
template <class Form> QWidget* installContent(const SectionScreen& frame, Form& form) {
    auto* view = new QWidget(frame.content);
    form.setupUi(view);
    fillContent(frame, view);
    prepareView(view);
    return view;
}

} // namespace zuvo
