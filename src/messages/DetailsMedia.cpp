/*
 * Builds the picture, sound and video lines of a message's detail page. InitAttachment() picks the
 * builder from the path's extension; for a server path the builder adds an unfilled line, checks
 * the path with serverUrl() and starts a fetch that fills the line later. Picture and sound lines
 * stand alone, but video lines share media, playBtn, videoScreen and isIn, which follow the line
 * created last. ForgetVideo() resets that shared state, both before a new video line takes it over
 * and when CleanUp() leaves the page.
 */
#include "DetailsManager.h"
#include "DetailsShared.h"
#include "app/RemoteVideo.h"
#include "app/RequestLayer.h"
#include "app/ServerPaths.h"
#include "app/ui/SetLanguage.h"
#include "platform/Media.h"
#include "platform/Platform.h"
#include "ui/MessageTemplates.h"
#include <QLabel>
#include <QPushButton>

namespace zuvo {

using namespace detail_lines;

DetailsManager::LineKind DetailsManager::kindOf(const QString& filePath) {
    // The last dot of the whole path counts: "a/b.MP3" gives ".mp3" and Sound, while "x.mp3?v=2"
    // gives ".mp3?v=2" and None.
    const qsizetype dot = filePath.lastIndexOf(QLatin1Char('.'));
    if (dot < 0) return LineKind::None;
    const QString ext = filePath.mid(dot).toLower();
    if (ext == QLatin1String(".jpg") || ext == QLatin1String(".png")) return LineKind::Picture;
    if (ext == QLatin1String(".mp3")) return LineKind::Sound;
    if (ext == QLatin1String(".mp4") || ext == QLatin1String(".mov")) return LineKind::Video;
    if (ext == QLatin1String(".pdf")) return LineKind::Document;
    return LineKind::None;
}

void DetailsManager::InitAttachment(QWidget* Container, const QString& filePath,
                                    const QString& uploadName, const QString& postDate) {
    switch (kindOf(filePath)) {
    case LineKind::Picture:
        InitDetailImage(Container, filePath);
        break;
    case LineKind::Sound:
        InitDetailAudio(Container, filePath);
        break;
    case LineKind::Video:
        InitDetailVideo(Container, filePath);
        break;
    case LineKind::Document:
        InitDetailPDF(Container, filePath, uploadName, postDate);
        break;
    case LineKind::None:
        logInfo(QStringLiteral("Attachment of no shown kind: ") + filePath);
        break;
    }
}

// Pictures 490 or wider shrink to 490 and keep their shape: 980 by 600 becomes 490 by 300, while
// 200 by 100 keeps its size. A null picture leaves the line untouched.
void DetailsManager::sizePicture(QLabel* line, const QImage& picture) {
    if (picture.isNull()) return;
    // Whole-number arithmetic: in floating point a square 517 picture would come out 489 high.
    if (picture.width() >= 490)
        line->setFixedSize(490, int(490LL * picture.height() / picture.width()));
    else
        line->setFixedSize(picture.size());
    line->setPixmap(QPixmap::fromImage(picture));
}

QLabel* DetailsManager::InitDetailImage(QWidget* Container, const QString& path) {
    QLabel* line = msgui::makeImageLine(Container);
    addLine(Container, line, Qt::AlignHCenter);
    const QString url = serverUrl(path, QStringLiteral("picture"));
    if (url.isNull()) return line; // stays empty, as a failed download does
    logInfo(QStringLiteral("Picture: ") + url);
    // ClearLines() may delete the line while the picture is on its way. The callback holds a bare
    // pointer to it, so it must not run after that; the line is passed along with the request for
    // this reason.
    downloadTexture(url, line, [line, url](const Reply& r) {
        if (r.failed || r.picture.isNull()) {
            logWarning(QStringLiteral("Picture not loaded: ") + url + QStringLiteral(" ") +
                       r.error);
            return;
        }
        sizePicture(line, r.picture);
    });
    return line;
}

QLabel* DetailsManager::InitDetailImage(QWidget* Container, const QImage& tex) {
    QLabel* line = msgui::makeImageLine(Container);
    sizePicture(line, tex);
    addLine(Container, line, Qt::AlignHCenter);
    return line;
}

QPushButton* DetailsManager::InitDetailAudio(QWidget* Container, const QString& path) {
    QPushButton* button = msgui::makeAudioLine(Container);
    SoundPlayer* player = platform().media->createSoundPlayer(button);
    player->setObjectName(QStringLiteral("SoundPlayer"));
    addLine(Container, button, Qt::AlignLeft);
    const QString url = serverUrl(path, QStringLiteral("sound"));
    if (url.isNull()) return button; // a tap then says the sound has not arrived
    downloadAudio(url, button, [player, url](const Reply& r) {
        if (r.failed || !r.sound) {
            logWarning(QStringLiteral("Sound not loaded: ") + url + QStringLiteral(" ") + r.error);
            return;
        }
        player->setClip(r.sound);
    });
    connect(button, &QPushButton::clicked, player, [player] {
        // The button can be tapped before the download ends, so the clip is checked on each tap.
        if (!player->clip()) {
            logInfo(QStringLiteral("The sound has not arrived yet"));
            return;
        }
        if (player->isPlaying())
            player->pause();
        else
            player->play();
    });
    return button;
}

QWidget* DetailsManager::InitDetailVideo(QWidget* Container, const QString& path) {
    const msgui::VideoLine v = msgui::makeVideoLine(Container);
    addLine(Container, v.line, Qt::AlignHCenter);
    // This has to run before the fields are set: it disconnects the old player through media and
    // then clears them.
    ForgetVideo(); // one video line is tracked: the last one created
    videoScreen = v.line;
    media = v.player;
    playBtn = v.playSign;
    isIn = false;
    const QString checked = serverUrl(path, QStringLiteral("video"));
    if (checked.isNull()) {
        ShowVideoFailure(v.line); // nothing to play; the refusal is logged
        return v.line;
    }
    const QString url = escapeUrl(checked);
    const bool android = onAndroid();
    if (android) {
        // The Android player needs one real start before it shows a frame.
        v.player->hide();
        v.playSign->hide();
        v.loadingSign->show();
    }
    // Shared by the finished and click handlers, which run after this method has returned.
    auto finished = std::make_shared<bool>(false);
    VideoPlayer* player = v.player;
    QLabel* playSign = v.playSign;
    QLabel* loadingSign = v.loadingSign;
    QPushButton* button = v.button;
    // Runs on both ready and firstFrame. Off Android it only enables the button. On Android isIn
    // lets the warm-up begin once for the tracked line: play, pause and rewind after a delay of
    // 1.0, then after another 1.0 show the player and the play sign in place of the loading sign.
    auto prepared = [this, player, playSign, loadingSign, button, android] {
        if (player != media) return; // no longer the tracked line
        if (!android || isIn) {
            button->setEnabled(true);
            return;
        }
        isIn = true;
        player->play();
        platform().scheduler->after(1.0, player, [this, player, playSign, loadingSign, button] {
            player->pause();
            player->seek(0);
            platform().scheduler->after(1.0, player, [player, playSign, loadingSign, button] {
                player->show();
                playSign->show();
                loadingSign->hide();
                button->setEnabled(true);
            });
        });
    };
    // Connections that have this as receiver are the ones ForgetVideo() cuts. The button's click
    // is tied to the player instead, so it survives when a newer line takes over the tracking.
    connect(player, &VideoPlayer::ready, this, prepared);
    connect(player, &VideoPlayer::firstFrame, this, prepared);
    connect(player, &VideoPlayer::finishedPlaying, this, [playSign, finished] {
        *finished = true;
        playSign->show();
        logInfo(QStringLiteral("Finished"));
    });
    QWidget* line = v.line;
    connect(player, &VideoPlayer::errorOccurred, this, [url, line](const QString& m) {
        logWarning(QStringLiteral("Video error: ") + m + QStringLiteral(" ") + url);
        ShowVideoFailure(line);
    });
    connect(button, &QPushButton::clicked, player, [player, playSign, finished, android] {
        // The play sign holds the state: shown means a tap starts the video. isHidden() reads the
        // sign's own flag, so a hidden parent does not change the answer, as it would with
        // isVisible().
        if (!playSign->isHidden()) {
            playSign->hide();
            // Only a video that ran to its end is rewound; a paused one goes on from where it
            // stopped.
            if (*finished) player->seek(0);
            *finished = false;
            player->play();
            if (android) {
                // The first start on Android may be ignored: ask again until it plays.
                auto retries = std::make_shared<int>(10);
                std::shared_ptr<std::function<void()>> again =
                    std::make_shared<std::function<void()>>();
                *again = [player, retries, again] {
                    // The counter drops before it is tested, so 10 allows at most nine more play()
                    // calls, 0.2 apart; the chain ends as soon as the player reports that it is
                    // playing.
                    if (player->isPlaying() || --*retries <= 0) return;
                    player->play();
                    platform().scheduler->after(0.2, player, *again);
                };
                platform().scheduler->after(0.2, player, *again);
            }
        } else {
            playSign->show();
            player->pause();
        }
    });
    // Fetched by the app's own HTTP adapter (its certificate checks, size limit and this line's
    // lifetime); the player only reads the bytes.
    openRemoteVideo(player, url, false, v.line, [line](const QString&) { ShowVideoFailure(line); });
    return v.line;
}

// Finds the parts by object name, so callbacks that hold only the line can use it, and a part that
// is not found is skipped. The loading sign doubles as the place for the message.
void DetailsManager::ShowVideoFailure(QWidget* line) {
    if (!line) return;
    line->setProperty("failed", true);
    if (auto* sign = line->findChild<QLabel*>(QStringLiteral("LoadingSign"))) {
        if (auto* loc = SetLanguage::of(sign))
            loc->setTexts(QStringLiteral("The video could not be loaded."),
                          QStringLiteral("影片無法載入。"), QStringLiteral("视频无法载入。"));
        sign->show();
        sign->raise();
    }
    if (auto* play = line->findChild<QLabel*>(QStringLiteral("PlaySign"))) play->hide();
    // With the button disabled, a tap cannot start a player that has nothing to play.
    if (auto* button = line->findChild<QPushButton*>(QStringLiteral("VideoButton")))
        button->setEnabled(false);
}

// Ends the tracking but not the playback: CleanUp() pauses players itself by searching the screen.
// The disconnect needs media, so it comes before the pointer is cleared; media may already be null
// if the line was deleted.
void DetailsManager::ForgetVideo() {
    if (media) disconnect(media, nullptr, this, nullptr);
    isIn = false;
    playBtn = nullptr;
    videoScreen = nullptr;
    media = nullptr;
}

} // namespace zuvo
