#pragma once
#include <QImage>
#include <QPixmap>

namespace zuvo {

// A profile photo as every screen shows it: cut to a circle of `size`. The same photo at the
// same size gives the same pixmap (the last few are kept), so what Qt derives from it and keeps
// in its pixmap cache (an icon's scaled or disabled forms) is found again by the next screen
// instead of piling up there screen after screen.
QPixmap roundPhoto(const QImage& picture, int size);

} // namespace zuvo
