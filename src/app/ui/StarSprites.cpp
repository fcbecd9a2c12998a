/*
 * Paints the star pictures as vector paths on transparent pixmaps and puts them, or a given image,
 * on labels. showSprite takes a size from the label's box, has spritePixmap paint at that size,
 * then records the sprite's name in the "sprite" property. showPicture follows the same path for a
 * ready image and records "picture" instead. Pixmaps are painted afresh on each call.
 */
#include "StarSprites.h"
#include "app/Texts.h"
#include <QPainter>
#include <QPainterPath>
#include <QtMath>

namespace zuvo {

namespace {
// Ten points, 36 degrees apart, alternate between the outer and inner radius; the first lies
// straight up because y grows downwards. The centre sits 3% low since a five-pointed star reaches
// further above its centre than below. For size 100 the centre is (50, 53) and the tip (50, 5).
QPainterPath starPath(double size) {
    QPainterPath path;
    const QPointF c(size / 2, size / 2 + size * 0.03);
    const double outer = size * 0.48, inner = size * 0.2;
    for (int i = 0; i < 10; ++i) {
        const double r = (i % 2) ? inner : outer;
        const double a = -M_PI / 2 + i * M_PI / 5;
        const QPointF p(c.x() + r * std::cos(a), c.y() + r * std::sin(a));
        if (i == 0)
            path.moveTo(p);
        else
            path.lineTo(p);
    }
    path.closeSubpath();
    return path;
}
} // namespace

QString spriteName(Sprite s) {
    switch (s) {
    case Sprite::StarImage:
        return QStringLiteral("StarImage");
    case Sprite::NoStarImage:
        return QStringLiteral("NoStarImage");
    case Sprite::StarShowImage:
        return QStringLiteral("StarShowImage");
    case Sprite::NoStarShow:
        return QStringLiteral("NoStarShow");
    case Sprite::Blank:
        return QStringLiteral("Blank");
    }
    return {};
}

QPixmap spritePixmap(Sprite s, int size) {
    QPixmap pm(size, size);
    pm.fill(Qt::transparent);
    if (s == Sprite::Blank) return pm;
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const QPainterPath star = starPath(size);
    const bool earned = s == Sprite::StarImage || s == Sprite::StarShowImage;
    if (earned) {
        p.setPen(QPen(QColor(0xE0, 0x8A, 0x00), size * 0.05, Qt::SolidLine, Qt::RoundCap,
                      Qt::RoundJoin));
        p.setBrush(QColor(0xFF, 0xC1, 0x07));
    } else {
        p.setPen(QPen(QColor(0xC8, 0xC8, 0xC8), size * 0.05, Qt::SolidLine, Qt::RoundCap,
                      Qt::RoundJoin));
        p.setBrush(QColor(0xEE, 0xEE, 0xEE));
    }
    p.drawPath(star);
    return pm;
}

void showSprite(QLabel* label, Sprite s) {
    if (!label) return;
    // A usable minimum size wins over the current size, which may not be final before the label is
    // laid out.
    const QSize box = label->minimumSize().isEmpty() ? label->size() : label->minimumSize();
    if (s == Sprite::Blank) {
        // As large as the picture it stands for.
        QPixmap blank(box.expandedTo(QSize(1, 1)));
        // A new pixmap's pixels are undefined until filled.
        blank.fill(Qt::transparent);
        label->setPixmap(blank);
    } else {
        // The shorter side decides, so a 60 by 24 label gets a 24 pixel star. The floor of 8 keeps
        // a label without a size from asking for a null pixmap, which cannot be painted on.
        label->setPixmap(spritePixmap(s, std::max(8, std::min(box.width(), box.height()))));
    }
    label->setProperty("sprite", spriteName(s));
    if (s == Sprite::StarImage || s == Sprite::StarShowImage)
        label->setAccessibleName(tr3(QStringLiteral("Star earned"), QStringLiteral("已獲得星星"),
                                     QStringLiteral("已获得星星")));
    else if (s == Sprite::Blank)
        label->setAccessibleName(tr3(QStringLiteral("No picture"), QStringLiteral("沒有圖片"),
                                     QStringLiteral("没有图片")));
    else
        label->setAccessibleName(tr3(QStringLiteral("No star yet"), QStringLiteral("尚未獲得星星"),
                                     QStringLiteral("尚未获得星星")));
}

void showPicture(QLabel* label, const QImage& picture) {
    if (!label) return;
    const QSize box = label->minimumSize().isValid() && !label->minimumSize().isEmpty()
                          ? label->minimumSize()
                          : label->size();
    // The whole picture stays visible: 200 by 100 in a 50 by 50 box becomes 50 by 25.
    label->setPixmap(
        QPixmap::fromImage(picture.scaled(box, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
    label->setProperty("sprite", QStringLiteral("picture"));
}

} // namespace zuvo
