#pragma once
#include <QImage>
#include <QPixmap>

namespace zuvo {

// A profile photo as every screen shows it: cut to a circle of `size`.
QPixmap roundPhoto(const QImage& picture, int size);

} // namespace zuvo
