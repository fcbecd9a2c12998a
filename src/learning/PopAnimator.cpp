/*
 * Plays a short grow effect by resizing the view on each frame. SetTrigger records the full
 * geometry and subscribes to the frame clock; step resizes until the time is up, then
 * unsubscribes.
 */
#include "PopAnimator.h"
#include "platform/Log.h"
#include "platform/Platform.h"

namespace zuvo {

PopAnimator::PopAnimator(QWidget* view) : QObject(view), m_view(view) {}

PopAnimator::~PopAnimator() {
    stop();
}

void PopAnimator::SetTrigger(const QString& name) {
    if (name != QLatin1String("Start")) {
        logWarning(QStringLiteral("No animation for the trigger ") + name);
        return;
    }
    // During a run the view is shrunk, so a restart keeps the size recorded earlier.
    if (!isRunning()) m_full = m_view->geometry();
    m_elapsed = 0;
    if (!isRunning() && platform().frames)
        m_ticket = platform().frames->subscribe(this, [this](double s) { step(s); });
    step(0);
}

void PopAnimator::step(double frameSeconds) {
    // Halfway, at 0.125 s, t is 0.5, eased is 0.75 and the scale 0.875.
    m_elapsed += frameSeconds;
    const double t = std::min(1.0, m_elapsed / Seconds);
    const double eased = 1 - (1 - t) * (1 - t);
    const double scale = 0.5 + 0.5 * eased;
    const QSize size(qRound(m_full.width() * scale), qRound(m_full.height() * scale));
    QRect r(QPoint(0, 0), size);
    r.moveCenter(m_full.center());
    m_view->setGeometry(r);
    if (t >= 1) stop();
}

void PopAnimator::stop() {
    if (m_ticket >= 0 && platform().frames) platform().frames->unsubscribe(m_ticket);
    m_ticket = -1;
}

} // namespace zuvo
