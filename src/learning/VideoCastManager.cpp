/*
 * Plays one animation video and keeps its controls in step with it. Open picks the server path
 * from the session's animation kind, LoadVideo asks for the file and hands it to the player, and
 * the player's signals all arrive in OnVideoEvent. The switch methods set isPlay and start or stop
 * the frame clock, whose Tick moves the seek bar and hides the control panel. While the user drags
 * the bar, isControl keeps Tick away from it; isEnd marks the rewind after the last frame.
 */
#include "VideoCastManager.h"
#include "LearningRecordUpload.h"
#include "app/ControllerSystem.h"
#include "app/JsonNode.h"
#include "app/RemoteVideo.h"
#include "app/RequestLayer.h"
#include "app/ServerPaths.h"
#include "app/Texts.h"
#include "app/ui/Widgets.h"
#include "platform/Media.h"
#include "platform/Platform.h"
#include "shell/GoSenceTool.h"
#include "ui/PlayerSprites.h"
#include <QGridLayout>
#include <QKeyEvent>
#include <cmath>

namespace zuvo {

QString videoTimeText(double ms) {
    // Written as a negated comparison so that NaN also becomes 0, as every comparison with NaN is
    // false; converting NaN to an integer would be undefined.
    if (!(ms > 0)) ms = 0;
    // Part seconds are cut off, not rounded: 59 999 ms shows as "00:59".
    const qint64 whole = qint64(std::floor(ms));
    return QStringLiteral("%1:%2")
        .arg(whole / 60000, 2, 10, QLatin1Char('0'))
        .arg((whole / 1000) % 60, 2, 10, QLatin1Char('0'));
}

bool animationPath(int animType, QString* pathPart, QString* uploadSession) {
    static const char* const parts[3] = {"/getSpeech", "/getConversation", "/getDancing"};
    RecordKind kind;
    // Checked before the table is indexed, so an unknown kind neither reads past the three parts
    // nor touches the outputs. Kind 2 gives "/getDancing" and "4", because record kinds are
    // numbered differently from animation kinds.
    if (!animationRecordKind(animType, &kind)) return false;
    *pathPart = QString::fromLatin1(parts[animType]);
    *uploadSession = QString::number(int(kind));
    return true;
}

VideoCastManager::VideoCastManager(QWidget* screen, QWidget* wait)
    : QObject(screen), Loading(wait), m_screen(screen) {
    setObjectName(QStringLiteral("VideoCastManager"));
    // The animation turns the phone (and the desktop window) to landscape.
    if (platform().device) platform().device->setOrientation(Orientation::Landscape);
    _mediaDisplay = need<QWidget>(screen, QStringLiteral("VideoDisplay"));
    ControllerPanel = need<QWidget>(screen, QStringLiteral("ControllerPanel"));
    progressbar = need<QSlider>(screen, QStringLiteral("progressbar"));
    playBtn = need<QPushButton>(screen, QStringLiteral("playBtn"));
    pauseBtn = need<QPushButton>(screen, QStringLiteral("pauseBtn"));
    CurTimeText = need<QLabel>(screen, QStringLiteral("CurTimeText"));
    TotalTimeText = need<QLabel>(screen, QStringLiteral("TotalTimeText"));
    repeatImage = need<QPushButton>(screen, QStringLiteral("repeatBtn"));
    WarningPanel = need<QWidget>(screen, QStringLiteral("WarningPanel"));
    auto* tap = need<QPushButton>(screen, QStringLiteral("VideoTapArea"));
    setAccessible(tap, tr3(QStringLiteral("Show or hide the controls"),
                           QStringLiteral("顯示或隱藏控制列"), QStringLiteral("显示或隐藏控制栏")));

    repeatSprite = playerSprite(PlayerSprite::RepeatPressed, PlayerSurface::Dark);
    NoneRepeatSprite = playerSprite(PlayerSprite::Repeat, PlayerSurface::Dark);
    playBtn->setIcon(playerSprite(PlayerSprite::Play, PlayerSurface::Dark));
    pauseBtn->setIcon(playerSprite(PlayerSprite::Pause, PlayerSurface::Dark));
    repeatImage->setIcon(NoneRepeatSprite);
    // The caption becomes the accessible name before it is cleared; the other way round the
    // icon-only buttons would have no name.
    for (QPushButton* b : {playBtn, pauseBtn, repeatImage}) {
        b->setIconSize(QSize(64, 64));
        setAccessible(b, b->text());
        b->setText(QString());
    }
    setAccessible(progressbar, tr3(QStringLiteral("Position"), QStringLiteral("播放進度"),
                                   QStringLiteral("播放进度")));
    setAccessible(tap, tr3(QStringLiteral("Show or hide the controls"),
                           QStringLiteral("顯示或隱藏控制列"), QStringLiteral("显示或隐藏控制栏")));
    progressbar->setRange(0, SeekSteps);
    pauseBtn->hide();
    CurTimeText->setText(QStringLiteral("00:00"));
    TotalTimeText->setText(QStringLiteral("00:00"));

    // Created before the controls are connected, since their slots use the player without a null
    // check.
    _mediaPlayer = platform().media->createVideoPlayer(_mediaDisplay);
    _mediaPlayer->setObjectName(QStringLiteral("_mediaPlayer"));
    if (auto* grid = qobject_cast<QGridLayout*>(_mediaDisplay->layout()))
        grid->addWidget(_mediaPlayer, 0, 0);
    // The video view has just been added, so the tap area is raised to stay above its siblings and
    // keep receiving taps.
    tap->raise();
    connect(_mediaPlayer, &VideoPlayer::ready, this,
            [this] { OnVideoEvent(VideoEvent::ReadyToPlay); });
    connect(_mediaPlayer, &VideoPlayer::finishedPlaying, this,
            [this] { OnVideoEvent(VideoEvent::FinishedPlaying); });
    connect(_mediaPlayer, &VideoPlayer::seekFinished, this,
            [this] { OnVideoEvent(VideoEvent::FinishedSeeking); });
    connect(_mediaPlayer, &VideoPlayer::errorOccurred, this,
            [this](const QString& e) { OnVideoEvent(VideoEvent::Error, e); });

    connect(playBtn, &QPushButton::clicked, this, &VideoCastManager::PlayVideo);
    connect(pauseBtn, &QPushButton::clicked, this, &VideoCastManager::PauseVideo);
    connect(repeatImage, &QPushButton::clicked, this, &VideoCastManager::VideoRepeat);
    connect(tap, &QPushButton::clicked, this, &VideoCastManager::ShowVideoPanel);
    // valueChanged also fires when code moves the bar, which is why Tick and StopVideo block the
    // bar's signals around setValue.
    connect(progressbar, &QSlider::valueChanged, this, &VideoCastManager::OnVideoSeekSlider);
    connect(progressbar, &QSlider::sliderPressed, this, &VideoCastManager::OnVideoSliderDown);
    connect(progressbar, &QSlider::sliderReleased, this, &VideoCastManager::OnVideoSliderUp);
    connect(need<QPushButton>(screen, QStringLiteral("BackBtn")), &QPushButton::clicked, this,
            &VideoCastManager::ExitButton);
    // Key and resize events go to the screen widget, not to this object, so they are picked up
    // through a filter.
    screen->installEventFilter(this);
}

VideoCastManager::~VideoCastManager() {
    // The clock's callback captures this object and must not run once destruction has begun.
    m_frameTicket.stop();
}

bool VideoCastManager::eventFilter(QObject* watched, QEvent* event) {
    // The phone's back key, released: leave as the back button does.
    if (watched == m_screen && event->type() == QEvent::KeyRelease &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Back && platform().device &&
        platform().device->hasBackKey()) {
        ExitButton();
        // Consumes the key so that it is not handled a second time.
        return true;
    }
    // Keeps the wait view covering the whole screen; the event is passed on so the screen still
    // handles its own resize.
    if (watched == m_screen && event->type() == QEvent::Resize && Loading)
        Loading->setGeometry(m_screen->rect());
    return false;
}

// The player counts in seconds, the time labels in milliseconds. Calls to seek therefore take the
// player's own duration, not this value.
double VideoCastManager::durationMs() const {
    return _mediaPlayer->duration() * 1000;
}

void VideoCastManager::Open() {
    ControllerSystem* s = ControllerSystem::instance();
    if (!s) return;
    // Set before the kind is checked, so leaving a screen that found no video still returns to the
    // unit's menu.
    s->skipUnitSelect = true; // the hub reopens this unit on return
    QString part;
    // Also fills uploadSession, which GetStars needs when the video ends.
    if (!animationPath(s->AnimType, &part, &uploadSession)) {
        logWarning(QStringLiteral("No animation of kind %1").arg(s->AnimType));
        return;
    }
    LoadVideo(s->GetApiPath() + QStringLiteral("/api/appAnim") + part + '/' + s->NowUnit);
}

void VideoCastManager::LoadVideo(const QString& VideoCastPath) {
    if (Loading) {
        Loading->show();
        Loading->raise();
    }
    httpGet(VideoCastPath, this, [this](const Reply& r) {
        // Hidden before the reply is examined, so no outcome below leaves the wait view up.
        if (Loading) Loading->hide();
        if (r.failed) {
            // Logged only: the screen stays without video and without notice.
            logWarning(QStringLiteral("Animation path request failed: ") + r.error);
            return;
        }
        const QString path = readReply(r, QStringLiteral("animation"))["filepath"].text();
        if (path.isEmpty()) {
            WarningPanel->show();
            WarningPanel->raise();
            return;
        }
        // An empty result means no usable address came out of the path, and the user sees the same
        // warning as for a missing path.
        const QString url = serverUrl(path, QStringLiteral("animation video"));
        if (url.isEmpty()) {
            WarningPanel->show();
            return;
        }
        // Nothing is played from here: playback starts when the player reports ready and
        // OnVideoEvent calls PlayVideo.
        openRemoteVideo(_mediaPlayer, url, false, this, [](const QString& error) {
            logWarning(QStringLiteral("Animation video failed: ") + error);
        });
    });
}

void VideoCastManager::OnVideoEvent(VideoEvent et, const QString& er) {
    switch (et) {
    case VideoEvent::ReadyToPlay:
        // The total is written here because the length is available once the video is ready.
        TotalTimeText->setText(videoTimeText(durationMs()));
        PlayVideo();
        break;
    case VideoEvent::FinishedPlaying:
        // Comes before the loop test, so with repeat on each full pass sends a record.
        GetStars();
        if (isLoop) {
            _mediaPlayer->seek(0);
            PlayVideo();
        } else {
            // Must be set before StopVideo, whose seek leads to the FinishedSeeking event that
            // reads it. Without it that event would be taken for an ordinary seek and would not
            // pause the player.
            isEnd = true;
            StopVideo();
        }
        break;
    case VideoEvent::FinishedSeeking:
        // Seeks made by the repeat switch or by dragging arrive with isEnd false and leave
        // playback running.
        if (isEnd) {
            isEnd = false;
            _mediaPlayer->pause(); // the rewound video stays still
        }
        break;
    case VideoEvent::Error:
        logWarning(QStringLiteral("Video error: ") + er);
        break;
    }
}

void VideoCastManager::PlayVideo() {
    _mediaPlayer->play();
    SwitchPauseBtn();
}

void VideoCastManager::PauseVideo() {
    _mediaPlayer->pause();
    SwitchPlayBtn();
}

// Rewinds and resets the display but does not pause the player itself. After a normal end the
// FinishedSeeking event does that; after a drag, OnVideoSliderDown already has.
void VideoCastManager::StopVideo() {
    // Stops the clock first, so no later tick moves the bar away from the start.
    SwitchPlayBtn();
    _mediaPlayer->seek(0);
    // With signals blocked OnVideoSeekSlider does not run, so the time label is set by hand.
    const QSignalBlocker quiet(progressbar);
    progressbar->setValue(0);
    CurTimeText->setText(QStringLiteral("00:00"));
}

// Shows the play button, which means the video is not running. isPlay has to change before
// followPlaying, which reads it.
void VideoCastManager::SwitchPlayBtn() {
    timer = 0;
    isPlay = false;
    playBtn->show();
    pauseBtn->hide();
    followPlaying();
}

void VideoCastManager::SwitchPauseBtn() {
    // Gives the control panel its full time on view again after each start.
    timer = 0;
    isPlay = true;
    playBtn->hide();
    pauseBtn->show();
    followPlaying();
}

// Only flips the switch; it takes effect the next time the video reaches its end.
void VideoCastManager::VideoRepeat() {
    isLoop = !isLoop;
    repeatImage->setIcon(isLoop ? repeatSprite : NoneRepeatSprite);
    repeatImage->setProperty("on", isLoop);
}

// The clock follows isPlay only when this is called, so each change of isPlay needs a call after
// it.
void VideoCastManager::followPlaying() {
    m_frameTicket.follow(isPlay, this, [this](double dt) { Tick(dt); });
}

void VideoCastManager::Tick(double frameSeconds) {
    // Pressing the bar pauses the player but leaves isPlay true, so ticks keep coming during a
    // drag. The isControl test stops them from pulling the handle away or hiding the panel under
    // the finger.
    if (!isPlay || isControl) return;
    const double dur = durationMs();
    const double now = _mediaPlayer->time() * 1000;
    // A length of 0 gives the start position instead of a division by zero. At 30 000 of 120 000
    // ms the fraction is 0.25 and the bar stands at 250.
    const double fraction = dur > 0 ? std::clamp(now / dur, 0.0, 1.0) : 0.0;
    {
        const QSignalBlocker quiet(progressbar);
        progressbar->setValue(int(std::lround(fraction * SeekSteps)));
    }
    CurTimeText->setText(videoTimeText(now));
    if (ControllerPanel->isVisible()) {
        // Adds up frame times only while the panel is visible and hides it after 1.5 seconds. No
        // ticks run while paused, so the panel then stays until it is tapped away.
        timer += frameSeconds;
        if (timer >= visibleTimer) {
            ControllerPanel->hide();
            timer = 0;
        }
    }
}

// Previews the time under the handle without seeking: position 500 of an 80-second video shows
// "00:40". The seek itself waits for the release.
void VideoCastManager::OnVideoSeekSlider() {
    const double value = double(progressbar->value()) / SeekSteps;
    CurTimeText->setText(videoTimeText(value * durationMs()));
}

void VideoCastManager::OnVideoSliderDown() {
    timer = 0;
    isControl = true;
    _mediaPlayer->pause();
    // Called directly because a press that does not move the handle changes no value and sends no
    // signal.
    OnVideoSeekSlider();
}

void VideoCastManager::OnVideoSliderUp() {
    // Cleared before playback resumes, otherwise Tick would go on ignoring the bar.
    isControl = false;
    const double value = double(progressbar->value()) / SeekSteps;
    // In seconds: position 250 of a 120-second video seeks to 30. Release then plays on, even if
    // the video was paused before the drag, except at the very end, where it rewinds and stops.
    _mediaPlayer->seek(value * _mediaPlayer->duration());
    if (progressbar->value() == SeekSteps)
        StopVideo();
    else
        PlayVideo();
}

void VideoCastManager::ShowVideoPanel() {
    if (ControllerPanel->isHidden()) {
        ControllerPanel->show();
    } else {
        ControllerPanel->hide();
        // Tick also zeroes the timer when it hides the panel, so the panel starts with its full
        // time whichever way it was closed.
        timer = 0;
    }
}

// Stops the player and the frame clock before asking for the hub, so no tick works on a stopped
// video while the hub loads. No record is sent, as leaving early does not count as finishing.
void VideoCastManager::ExitButton() {
    _mediaPlayer->stop();
    isPlay = false;
    followPlaying();
    if (platform().screens)
        platform().screens->loadInBackground(QString::fromLatin1(ScreenName::Learning), {});
}

void VideoCastManager::GetStars() {
    // Empty until Open has found a valid animation kind, so without one nothing is sent.
    if (uploadSession.isEmpty()) return;
    // The stored text is the record kind's number: "4" becomes RhythmAnimation. Whether this user
    // earns a record is decided in uploadLearningRecord.
    uploadLearningRecord(RecordKind(uploadSession.toInt()), 1);
}

} // namespace zuvo
