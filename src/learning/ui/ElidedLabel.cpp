/*
 * Leaves the width to the layout: both size hints ask for no more than the ellipsis and the
 * margins, and each repaint cuts the text afresh to the room at hand.
 */
#include "ElidedLabel.h"
#include <QPainter>
#include <QStyle>

namespace zuvo {

ElidedLabel::ElidedLabel(QWidget* parent) : QLabel(parent) {
    // elidedText() measures and cuts raw characters, so markup would be cut like any other text.
    setTextFormat(Qt::PlainText);
}

QSize ElidedLabel::minimumSizeHint() const {
    const QSize full = QLabel::minimumSizeHint();
    const QMargins m = contentsMargins();
    return {fontMetrics().horizontalAdvance(QStringLiteral("…")) + m.left() + m.right(),
            full.height()};
}

QSize ElidedLabel::sizeHint() const {
    // Takes the width it is given: asking for the whole text would widen the layout.
    return {minimumSizeHint().width(), QLabel::sizeHint().height()};
}

void ElidedLabel::paintEvent(QPaintEvent* event) {
    const QRect room = contentsRect();
    const QString shown = fontMetrics().elidedText(text(), Qt::ElideRight, room.width());
    // Text that fits comes back unchanged and takes QLabel's usual painting.
    if (shown == text()) {
        QLabel::paintEvent(event);
        return;
    }
    QPainter p(this);
    style()->drawItemText(&p, room, int(alignment()), palette(), isEnabled(), shown,
                          foregroundRole());
}

} // namespace zuvo
