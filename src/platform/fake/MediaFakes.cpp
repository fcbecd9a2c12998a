/*
 * Loads a gallery image from disk through QImageReader, scaling it down to fit maxSize while
 * keeping its proportions.
 */
#include "MediaFakes.h"
#include <QImageReader>

namespace zuvo {

QImage FakeGallery::loadImage(const QString& path, int maxSize) {
    QImageReader r(path);
    const QSize s = r.size();
    if (s.isValid() && maxSize > 0 && (s.width() > maxSize || s.height() > maxSize))
        r.setScaledSize(s.scaled(maxSize, maxSize, Qt::KeepAspectRatio));
    return r.read();
}

} // namespace zuvo
