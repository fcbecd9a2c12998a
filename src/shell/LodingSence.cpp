/*
 * Runs the background load of the session's next screen and draws its progress. The loader's
 * callback stores the latest figure and nothing more; a frame subscription hands it to
 * showProgress(), which clamps it and updates both label and bar. Resizing the track reapplies the
 * last scale, so the bar stays in proportion between reports.
 */
#include "LodingSence.h"
#include "app/ControllerSystem.h"
#include "app/ui/SetLanguage.h"
#include "app/ui/Widgets.h"
#include "platform/Platform.h"
#include <QEvent>
#include <QPointer>

namespace zuvo {

LodingSence::LodingSence(QWidget* screen) : QObject(screen) {
    setObjectName(QStringLiteral("LodingSence"));
    loadText = need<QLabel>(screen, QStringLiteral("loadText"));
    loadImage = need<QWidget>(screen, QStringLiteral("loadImage"));
    m_track = loadImage->parentWidget();
    m_track->installEventFilter(this);
    attachLocalisers(screen);
    showProgress(0);
}

LodingSence::~LodingSence() {
    // The ticket stays -1 until open() subscribes, so a screen that never began loading has
    // nothing to cancel.
    if (m_ticket >= 0 && platform().frames) platform().frames->unsubscribe(m_ticket);
}

void LodingSence::open() {
    ControllerSystem* s = ControllerSystem::instance();
    if (!s || s->SenceName.isEmpty() || !platform().screens) {
        logError(QStringLiteral("Loading screen opened with no screen to load"));
        return;
    }
    // The host reports progress as it goes; the labels follow once a frame while loading.
    QPointer<LodingSence> self(this);
    platform().screens->loadInBackground(s->SenceName, [self](double p) {
        if (self) self->m_progress = p;
    });
    if (platform().frames)
        m_ticket = platform().frames->subscribe(this, [this](double) { showProgress(m_progress); });
}

void LodingSence::showProgress(double progress) {
    m_progress = qBound(0.0, progress, 1.0);
    loadText->setText(QString::number(m_progress * 100) + QLatin1Char('%'));
    m_scaleX = m_progress;
    applyScale();
}

// Adding 0.5 rounds to the nearest pixel: a track 301 wide at scale 0.5 gives 150.5 + 0.5, so 151.
void LodingSence::applyScale() {
    // Horizontal scale only: the bar keeps its height.
    loadImage->setGeometry(0, 0, int(m_track->width() * m_scaleX + 0.5), m_track->height());
}

bool LodingSence::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_track && event->type() == QEvent::Resize) applyScale();
    return false;
}

} // namespace zuvo
