/*
 * Paints a score as a partly filled rounded track. showScoreBar finds or makes the bar in a row's
 * slot, turns the score text into a share and passes it to setShare, which schedules the repaint.
 */
#include "ScoreBar.h"
#include <QLayout>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>

namespace zuvo {

ScoreBar::ScoreBar(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("ScoreBar"));
    setAttribute(Qt::WA_OpaquePaintEvent, false);
}

void ScoreBar::setShare(double share) {
    // Negative input is kept as -1, the mark for no score, while a score of 120 arrives as 1.2 and
    // becomes 1.
    m_share = share < 0 ? -1 : std::clamp(share, 0.0, 1.0);
    update();
}

void ScoreBar::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF track = QRectF(rect()).adjusted(0, height() * 0.25, 0, -height() * 0.25);
    const qreal radius = track.height() / 2;
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xF3, 0xE6, 0xD8));
    p.drawRoundedRect(track, radius, radius);
    if (m_share <= 0) return;
    QRectF fill = track;
    // At least as wide as it is high, so the ends stay round: on a track 100 by 10, a share of
    // 0.05 draws 10 wide, not 5.
    fill.setWidth(std::max(track.height(), track.width() * m_share));
    // Weak scores draw in the secondary grey, good ones in the accent.
    p.setBrush(m_share < 0.6 ? QColor(0x65, 0x65, 0x65) : QColor(0xF5, 0x65, 0x11));
    p.drawRoundedRect(fill, radius, radius);
}

ScoreBar* showScoreBar(QWidget* slot, const QString& scoreText) {
    if (!slot) return nullptr;
    auto* bar = slot->findChild<ScoreBar*>();
    // An existing bar is reused, so filling a slot again does not stack bars.
    if (!bar) {
        bar = new ScoreBar(slot);
        if (slot->layout()) slot->layout()->addWidget(bar);
    }
    bool ok = false;
    const double v = scoreText.trimmed().toDouble(&ok);
    bar->setShare(ok ? v / 100.0 : -1);
    return bar;
}

} // namespace zuvo
