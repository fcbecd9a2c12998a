#pragma once
// What screen readers (and AT-SPI automation) are told about the app's widgets, beyond Qt's
// own defaults:
// - a pop-up drawn over a screen hides what is behind it: a widget that a tap cannot reach
//   (every point of it lies under something drawn above it) is left out of the tree;
// - the current tab of a tab row (the app marks it by disabling its button) is reported
//   selected, not unavailable;
// - in a window that shows the canvas scaled down, buttons and containers report where
//   they are drawn, at the drawn size;
// - keyboard focus stays out of what a pop-up covers: Tab and Shift+Tab skip it, and a key
//   pressed while the focus is still behind a pop-up that has just opened first moves the
//   focus into the pop-up.
class QWidget;
class QRect;

namespace zuvo {

// Installs the app's accessibility interfaces and the focus rule above (once; later calls do
// nothing).
void installAccessibility();

// True when a tap anywhere on `w` would land on something drawn over it.
bool hiddenUnderOther(const QWidget* w);

// True when `w` or one of its parents lies wholly under a pop-up (a control scrolled out of
// view behind a pop-up is behind it too).
bool behindPopUp(const QWidget* w);

// The rectangle `w` covers on the screen as the person sees it (a scaled window included).
QRect shownScreenRect(const QWidget* w);

// Tab-row buttons whose current one is shown by being disabled: the "role" they carry.
bool isTabButton(const QWidget* w);

} // namespace zuvo
