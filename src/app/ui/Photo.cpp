#include "Photo.h"
#include <QPainter>
#include <QPainterPath>

namespace zuvo {

QPixmap roundPhoto(const QImage& picture, int size) {
    QPixmap out(size, size);
    out.fill(Qt::transparent);
    if (picture.isNull()) return out;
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

} // namespace zuvo
