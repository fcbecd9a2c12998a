#pragma once
// The app's line icons, drawn in code so they take any palette colour and stay sharp at every
// scale: the five tabs, and the marks of the message entries.
#include <QColor>
#include <QPixmap>

namespace zuvo {

enum class Icon { Schedule, Book, Messages, Record, Activities, School, Pin };

// A `size` x `size` picture of `icon` in `color` (design units; drawn for the screen's scale).
QPixmap drawIcon(Icon icon, const QColor& color, int size, qreal devicePixelRatio = 2.0);

} // namespace zuvo
