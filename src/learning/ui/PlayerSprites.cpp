#include "PlayerSprites.h"
#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace zuvo {

namespace {

// The app palette (the style sheet's): white on the orange round buttons, grey tools that
// turn orange when on.
const QColor kOnAccent(0xFF, 0xFF, 0xFF);
const QColor kTool(0x65, 0x65, 0x65);
const QColor kAccent(0xF5, 0x65, 0x11);

// The coordinates below are pixels of this square, whose centre is 64, 64; changing the size alone
// would leave the shapes off centre or clipped.
constexpr int Size = 128;

void drawRepeat(QPainter& p, const QColor& c, bool one) {
    QPen pen(c, 10, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    // Two rounded halves of a loop with an arrow head on each.
    QPainterPath top;
    top.moveTo(30, 70);
    top.lineTo(30, 52);
    top.quadTo(30, 40, 42, 40);
    top.lineTo(92, 40);
    p.drawPath(top);
    QPainterPath bottom;
    bottom.moveTo(98, 58);
    bottom.lineTo(98, 76);
    bottom.quadTo(98, 88, 86, 88);
    bottom.lineTo(36, 88);
    p.drawPath(bottom);
    // The heads are filled without a pen, as the loop's 10 pixel pen would swell them by 5 all
    // round. The digit needs the pen again, so it is set anew there.
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    p.drawPolygon(QPolygonF({QPointF(88, 24), QPointF(108, 40), QPointF(88, 56)}));
    p.drawPolygon(QPolygonF({QPointF(40, 72), QPointF(20, 88), QPointF(40, 104)}));
    if (one) {
        QFont f;
        f.setPixelSize(40);
        f.setBold(true);
        p.setFont(f);
        p.setPen(c);
        p.drawText(QRectF(44, 42, 40, 46), Qt::AlignCenter, QStringLiteral("1"));
    }
}

const QColor kToolOnDark(0xF0, 0xF0, 0xF0);

QPixmap draw(PlayerSprite s, PlayerSurface surface) {
    const bool dark = surface == PlayerSurface::Dark;
    const QColor tool = dark ? kToolOnDark : kTool;
    const QColor on = dark ? kOnAccent : kAccent;
    QPixmap pm(Size, Size);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    switch (s) {
    case PlayerSprite::Play:
        p.setBrush(kOnAccent);
        p.drawPolygon(QPolygonF({QPointF(46, 30), QPointF(102, 64), QPointF(46, 98)}));
        break;
    case PlayerSprite::Pause:
        p.setBrush(kOnAccent);
        p.drawRoundedRect(QRectF(38, 30, 18, 68), 5, 5);
        p.drawRoundedRect(QRectF(72, 30, 18, 68), 5, 5);
        break;
    case PlayerSprite::Previous:
        p.setBrush(tool);
        p.drawRoundedRect(QRectF(28, 34, 12, 60), 4, 4);
        p.drawPolygon(QPolygonF({QPointF(100, 34), QPointF(46, 64), QPointF(100, 94)}));
        break;
    case PlayerSprite::Next:
        p.setBrush(tool);
        p.drawRoundedRect(QRectF(88, 34, 12, 60), 4, 4);
        p.drawPolygon(QPolygonF({QPointF(28, 34), QPointF(82, 64), QPointF(28, 94)}));
        break;
    case PlayerSprite::Repeat:
        drawRepeat(p, tool, false);
        break;
    case PlayerSprite::RepeatPressed:
        drawRepeat(p, on, false);
        break;
    case PlayerSprite::RepeatOne:
        drawRepeat(p, tool, true);
        break;
    case PlayerSprite::RepeatOnePressed:
        drawRepeat(p, on, true);
        break;
    case PlayerSprite::Speaker: {
        p.setBrush(kOnAccent);
        p.drawPolygon(QPolygonF({QPointF(22, 50), QPointF(44, 50), QPointF(70, 26),
                                 QPointF(70, 102), QPointF(44, 78), QPointF(22, 78)}));
        QPen wave(kOnAccent, 9, Qt::SolidLine, Qt::RoundCap);
        p.setPen(wave);
        p.setBrush(Qt::NoBrush);
        p.drawArc(QRectF(62, 44, 32, 40), -50 * 16, 100 * 16);
        p.drawArc(QRectF(60, 28, 52, 72), -50 * 16, 100 * 16);
        break;
    }
    }
    return pm;
}

} // namespace

QIcon playerSprite(PlayerSprite sprite, PlayerSurface surface) {
    // One icon per sprite for the whole run: the pixmaps Qt scales from an icon are cached
    // under the icon's key, so an icon drawn anew for every opened player would leave another
    // set of scaled copies in that cache each time.
    static QHash<int, QIcon> drawn;
    const int key = int(sprite) * 16 + int(surface);
    auto it = drawn.constFind(key);
    if (it == drawn.constEnd()) it = drawn.insert(key, QIcon(draw(sprite, surface)));
    return *it;
}

} // namespace zuvo
