/*
 * Draws the icons as strokes and dots on a fixed grid and scales them to the requested size.
 * drawIcon prepares a transparent pixmap and a scaled painter, and paint then draws the shape
 * chosen by the switch. The painter is new for each call, so pen and brush changes in one case do
 * not reach another icon.
 */
#include "Icons.h"
#include <QPainter>
#include <QPainterPath>
#include <cmath>

namespace zuvo {

namespace {
// Drawn on a 48 x 48 grid.
void paint(QPainter& p, Icon icon, const QColor& c) {
    // The width is in grid units and shrinks with the icon: at size 24 the stroke is 1.8 units
    // wide.
    QPen pen(c, 3.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    switch (icon) {
    case Icon::Schedule: // a calendar page
        p.drawRoundedRect(QRectF(7, 10, 34, 31), 6, 6);
        p.drawLine(QPointF(7, 19), QPointF(41, 19));
        p.drawLine(QPointF(16, 6), QPointF(16, 13));
        p.drawLine(QPointF(32, 6), QPointF(32, 13));
        // From here on shapes are filled without an outline, so the strokes of the page have to be
        // drawn before this.
        p.setBrush(c);
        p.setPen(Qt::NoPen);
        // Dots at x 15, 24 and 33; the single one after the loop begins a second row.
        for (int i = 0; i < 3; ++i)
            p.drawEllipse(QPointF(15 + i * 9, 28), 2.4, 2.4);
        p.drawEllipse(QPointF(15, 35), 2.4, 2.4);
        break;
    case Icon::Book: { // an open book
        QPainterPath left, right;
        left.moveTo(24, 13);
        left.cubicTo(18, 9, 11, 9, 5, 11);
        left.lineTo(5, 38);
        left.cubicTo(11, 36, 18, 36, 24, 40);
        // The right page mirrors the left about x = 24 (5 becomes 43, 18 becomes 30). Both paths
        // stay open at the spine, which the line below draws.
        right.moveTo(24, 13);
        right.cubicTo(30, 9, 37, 9, 43, 11);
        right.lineTo(43, 38);
        right.cubicTo(37, 36, 30, 36, 24, 40);
        p.drawPath(left);
        p.drawPath(right);
        p.drawLine(QPointF(24, 13), QPointF(24, 40));
        break;
    }
    case Icon::Messages: { // a speech bubble
        QPainterPath b;
        b.addRoundedRect(QRectF(6, 8, 36, 26), 9, 9);
        p.drawPath(b);
        QPainterPath tail;
        tail.moveTo(15, 33);
        tail.lineTo(13, 42);
        tail.lineTo(24, 34);
        p.drawPath(tail);
        p.setBrush(c);
        p.setPen(Qt::NoPen);
        for (int i = 0; i < 3; ++i)
            p.drawEllipse(QPointF(16 + i * 8, 21), 2.4, 2.4);
        break;
    }
    case Icon::Record: { // a star
        QPainterPath s;
        for (int i = 0; i < 10; ++i) {
            // Even points lie on the outer radius and odd ones on the inner, 36 degrees apart.
            // Starting at -90 degrees puts the first tip at the top: i = 0 gives (24, 6.5), as y
            // grows downwards.
            const double r = i % 2 ? 8.5 : 19;
            const double a = -M_PI / 2 + i * M_PI / 5;
            const QPointF pt(24 + r * std::cos(a), 25.5 + r * std::sin(a));
            // The first point has to be a moveTo, or the outline would start from (0, 0).
            i ? s.lineTo(pt) : s.moveTo(pt);
        }
        s.closeSubpath();
        p.drawPath(s);
        break;
    }
    case Icon::Activities: { // a flag on a pole
        p.drawLine(QPointF(11, 6), QPointF(11, 43));
        QPainterPath f;
        f.moveTo(11, 9);
        f.cubicTo(20, 4, 27, 14, 39, 9);
        f.lineTo(39, 27);
        // Ends on the pole at (11, 27), so the pole line closes the flag's open side.
        f.cubicTo(27, 32, 20, 22, 11, 27);
        p.drawPath(f);
        break;
    }
    case Icon::School: { // a school house with a flag
        QPainterPath roof;
        roof.moveTo(5, 22);
        roof.lineTo(24, 10);
        roof.lineTo(43, 22);
        p.drawPath(roof);
        p.drawRect(QRectF(9, 22, 30, 19));
        p.drawRect(QRectF(20, 30, 8, 11));
        p.drawLine(QPointF(24, 10), QPointF(24, 3));
        p.drawLine(QPointF(24, 3), QPointF(31, 5));
        break;
    }
    case Icon::Pin: { // a push pin
        p.setBrush(c);
        p.drawEllipse(QPointF(24, 16), 9, 9);
        p.drawLine(QPointF(24, 25), QPointF(24, 43));
        break;
    }
    }
}
} // namespace

QPixmap drawIcon(Icon icon, const QColor& color, int size, qreal devicePixelRatio) {
    // Allocated in device pixels: size 24 at ratio 2 is 48 x 48. With the ratio set before the
    // painter opens, drawing is in design units, so the scale below uses size alone (24 / 48 =
    // 0.5).
    QPixmap pm(QSize(size, size) * devicePixelRatio);
    pm.setDevicePixelRatio(devicePixelRatio);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(size / 48.0, size / 48.0);
    paint(p, icon, color);
    return pm;
}

} // namespace zuvo
