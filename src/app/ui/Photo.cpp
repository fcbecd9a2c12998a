/*
 * Cuts pictures to circles and keeps recent results in a cache of 32, keyed by the image's cache
 * key and the size.
 */
#include "Photo.h"
#include <QCache>
#include <QCoreApplication>
#include <QPainter>
#include <QPainterPath>

namespace zuvo {

namespace {
QPixmap cutToCircle(const QImage& picture, int size) {
    QPixmap out(size, size);
    out.fill(Qt::transparent);
    if (picture.isNull()) return out;
    // Fills the square and lets the longer side stick out: 200 x 100 at size 50 becomes 100 x 50,
    // drawn at x = -25 to keep the middle.
    const QImage cut =
        picture.scaled(size, size, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
    QPainter p(&out);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath circle;
    circle.addEllipse(0, 0, size, size);
    p.setClipPath(circle);
    p.drawImage(QPoint((size - cut.width()) / 2, (size - cut.height()) / 2), cut);
    return out;
}
} // namespace

QPixmap roundPhoto(const QImage& picture, int size) {
    using Recent = QCache<QPair<qint64, int>, QPixmap>;
    // Emptied while the application object still lives: pixmaps go before it does.
    static Recent* recent = [] {
        auto* r = new Recent(32);
        qAddPostRoutine([] { recent->clear(); });
        return r;
    }();
    const QPair<qint64, int> key(picture.isNull() ? 0 : picture.cacheKey(), size);
    if (const QPixmap* kept = recent->object(key)) return *kept;
    const QPixmap out = cutToCircle(picture, size);
    // The cache owns this copy and may delete it later, so the caller gets the local one.
    recent->insert(key, new QPixmap(out));
    return out;
}

} // namespace zuvo
