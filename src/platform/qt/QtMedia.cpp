#include "QtMedia.h"
#include "platform/Log.h"
#include <QAudioDevice>
#include <QLoggingCategory>
#include <QMediaDevices>
#include <QPainter>
#include <QPointer>
#include <QUrl>
#include <QVideoSink>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <dlfcn.h>
#include <link.h>
#include <utility>
#ifdef __GLIBC__
#include <malloc.h>
#endif

Q_LOGGING_CATEGORY(ffmpegLog, "zuvo.ffmpeg")

namespace zuvo {

namespace {
// FFmpeg writes to the terminal on its own what it tries while it opens a video (probing for
// hardware decoders the machine lacks: "Cannot load libcuda.so.1"). Its lines join the app's
// log instead, as debug lines of "zuvo.ffmpeg" (shown with --verbose); the player reports real
// failures through its own errors. The libavutil is the one the media plugin loaded: the app
// does not link FFmpeg itself.
// One line still reaches the terminal under X where no VDPAU driver is installed: "Failed to
// open VDPAU backend ...", written by libvdpau itself when the plugin tries that decoder (it
// tries every one the codec offers, with no setting to leave one out). Naming another driver
// in VDPAU_DRIVER only changes the line (the trace wrapper, the one driver such a machine has,
// prints its own), and a driver of our own that fails quietly would also stand in for a real
// one on machines that have it.
void ffmpegLine(void*, int level, const char* format, va_list args) {
    if (level > 32) return; // finer than FFmpeg's "info": FFmpeg drops these by default too
    char line[1024];
    va_list copy;
    va_copy(copy, args);
    std::vsnprintf(line, sizeof line, format, copy);
    va_end(copy);
    const QString text = QString::fromUtf8(line).trimmed();
    if (!text.isEmpty()) qCDebug(ffmpegLog).noquote() << "FFmpeg:" << text;
}

int findAvutil(dl_phdr_info* info, size_t, void* out) {
    if (info->dlpi_name && std::strstr(info->dlpi_name, "/libavutil.so")) {
        *static_cast<const char**>(out) = info->dlpi_name;
        return 1;
    }
    return 0;
}
} // namespace

void routeFFmpegLog() {
    static bool routed = false;
    if (routed) return;
    const char* path = nullptr;
    dl_iterate_phdr(findAvutil, &path);
    if (!path) return; // the media plugin has not loaded FFmpeg yet: the next player tries
    void* lib = dlopen(path, RTLD_NOW | RTLD_NOLOAD);
    if (!lib) return;
    using Callback = void (*)(void*, int, const char*, va_list);
    if (auto set = reinterpret_cast<void (*)(Callback)>(dlsym(lib, "av_log_set_callback"))) {
        set(ffmpegLine);
        routed = true;
    }
    dlclose(lib); // the plugin keeps it loaded
}

namespace {
// A video's decoding threads allocate their frames (a megabyte or more each) from allocator
// arenas of their own. glibc serves a large block from its own mapping, given back when it is
// freed, until the first such block is freed: from then on it serves blocks of that size from
// the arenas, which keep the pages after they are freed, so opening and leaving videos grew
// the process with every player. A fixed threshold keeps frames in mappings of their own.
void keepFramesInTheirOwnMappings() {
#ifdef __GLIBC__
    static const bool set = mallopt(M_MMAP_THRESHOLD, 256 << 10) == 1;
    Q_UNUSED(set);
#endif
}
} // namespace

bool hasAudioOutput() {
    return !QMediaDevices::audioOutputs().isEmpty();
}

QtSoundPlayer::QtSoundPlayer(QObject* parent) : SoundPlayer(parent), m_silent(!hasAudioOutput()) {
    routeFFmpegLog();
    if (m_silent)
        logWarning(QStringLiteral("No audio output device: sounds play silently"));
    else
        m_player.setAudioOutput(&m_output);
    m_silentEnd.setSingleShot(true);
    connect(&m_silentEnd, &QTimer::timeout, this, [this] {
        m_silentPlaying = false;
        m_silentBase = length();
        emit finished();
    });
    // The length may become known only after play() (the clip loads in the background).
    connect(&m_player, &QMediaPlayer::durationChanged, this, [this] {
        if (m_silent && m_silentPlaying) scheduleSilentEnd();
    });
    connect(&m_player, &QMediaPlayer::mediaStatusChanged, this,
            [this](QMediaPlayer::MediaStatus s) {
                if (s != QMediaPlayer::EndOfMedia) return;
                m_ended = true;
                m_replayFrom = 0;
                emit finished();
            });
    connect(&m_player, &QMediaPlayer::errorOccurred, this,
            [](QMediaPlayer::Error, const QString& msg) { logWarning("Sound error: " + msg); });
}

void QtSoundPlayer::setClip(std::shared_ptr<const SoundClip> clip) {
    m_silentEnd.stop();
    m_silentPlaying = false;
    m_silentBase = 0;
    m_ended = false;
    m_clip = std::move(clip);
    openClip();
}

void QtSoundPlayer::openClip() {
    m_player.stop();
    m_player.setSourceDevice(nullptr);
    m_buffer.close();
    if (!m_clip) return;
    m_data = m_clip->data;
    m_buffer.setData(m_data);
    m_buffer.open(QIODevice::ReadOnly);
    m_player.setSourceDevice(&m_buffer, QUrl(QStringLiteral("clip.mp3")));
}

void QtSoundPlayer::scheduleSilentEnd() {
    const double len = length();
    if (len <= 0) return; // scheduled once the length is known
    m_silentEnd.start(int(std::max(0.0, len - position()) * 1000));
}

void QtSoundPlayer::play() {
    if (!m_silent) {
        if (m_ended && m_clip) {
            // Played again after its end, the backend at times ends the clip again at once
            // (its reader is still at the end when the clock restarts, more so on a busy
            // device): the clip is opened again and played from where it was put.
            m_ended = false;
            const double from = m_replayFrom;
            openClip();
            if (from > 0) m_player.setPosition(qint64(from * 1000));
        }
        m_player.play();
        return;
    }
    if (!m_clip || m_silentPlaying) return;
    if (length() > 0 && m_silentBase >= length()) m_silentBase = 0; // played again after the end
    m_silentPlaying = true;
    m_silentClock.restart();
    scheduleSilentEnd();
}

void QtSoundPlayer::pause() {
    if (!m_silent) {
        m_player.pause();
        return;
    }
    if (!m_silentPlaying) return;
    m_silentBase = position();
    m_silentPlaying = false;
    m_silentEnd.stop();
}

void QtSoundPlayer::stop() {
    if (!m_silent) {
        m_replayFrom = 0;
        m_player.stop();
        return;
    }
    m_silentPlaying = false;
    m_silentBase = 0;
    m_silentEnd.stop();
}

double QtSoundPlayer::position() const {
    if (!m_silent) return m_player.position() / 1000.0;
    if (!m_silentPlaying) return m_silentBase;
    const double at = m_silentBase + m_silentClock.elapsed() / 1000.0;
    const double len = length();
    return len > 0 ? std::min(at, len) : at;
}

void QtSoundPlayer::setPosition(double s) {
    if (!m_silent) {
        m_replayFrom = std::max(0.0, s);
        m_player.setPosition(qint64(s * 1000));
        return;
    }
    const double len = length();
    m_silentBase = std::max(0.0, len > 0 ? std::min(s, len) : s);
    if (m_silentPlaying) {
        m_silentClock.restart();
        scheduleSilentEnd();
    }
}

double QtSoundPlayer::length() const {
    return m_player.duration() / 1000.0;
}
bool QtSoundPlayer::isPlaying() const {
    if (m_silent) return m_silentPlaying;
    return m_player.playbackState() == QMediaPlayer::PlayingState;
}

QtVideoPlayer::QtVideoPlayer(QWidget* parent) : VideoPlayer(parent), m_sink(this) {
    routeFFmpegLog();
    keepFramesInTheirOwnMappings();
    m_sink.setObjectName(QStringLiteral("VideoSink"));
    setAttribute(Qt::WA_OpaquePaintEvent);
    if (hasAudioOutput()) m_player.setAudioOutput(&m_output); // none: the video plays mute

    m_player.setVideoSink(&m_sink);
    connect(&m_player, &QMediaPlayer::mediaStatusChanged, this,
            [this](QMediaPlayer::MediaStatus s) {
                // Opened again to play an ended video once more (see play()): the load that
                // follows, not the status the old source reports as it is let go.
                if (s == QMediaPlayer::LoadingMedia && m_reloadAt >= 0) m_reloading = true;
                if (s == QMediaPlayer::LoadedMedia && m_reloading) {
                    m_reloading = false;
                    const qint64 at = std::exchange(m_reloadAt, -1);
                    if (at > 0) m_player.setPosition(at);
                    m_player.play();
                    return;
                }
                if (s == QMediaPlayer::LoadedMedia) {
                    // Seeking back from the end loads the media again: ready once per open.
                    if (m_sawReady) return;
                    m_sawReady = true;
                    emit ready();
                    // Pausing a loaded video draws its first frame and holds it, so the
                    // picture is there before playback.
                    if (m_autoPlay)
                        play();
                    else if (m_player.playbackState() == QMediaPlayer::StoppedState)
                        m_player.pause();
                } else if (s == QMediaPlayer::EndOfMedia) {
                    // Setting the position of an ended video reports its end once more.
                    if (m_seekPending) return;
                    // One end per playback asked for: the backend may report an ended video's
                    // end again while it is rewound and held.
                    if (!m_playing) return;
                    m_playing = false;
                    m_ended = true;
                    // A download that broke off ends the picture early: not played to its end.
                    if (m_stream && m_stream->hasFailed())
                        emit errorOccurred(QStringLiteral("The video stopped arriving"));
                    else
                        emit finishedPlaying();
                } else if (s == QMediaPlayer::InvalidMedia) {
                    if (retryStreamLater()) return;
                    emit errorOccurred(m_player.errorString());
                }
            });
    connect(&m_player, &QMediaPlayer::errorOccurred, this,
            [this](QMediaPlayer::Error, const QString& msg) {
                if (retryStreamLater()) return;
                emit errorOccurred(msg);
            });
    connect(&m_sink, &QVideoSink::videoFrameChanged, this, [this](const QVideoFrame& frame) {
        m_frame = frame;
        update();
        if (!m_sawFrame) {
            m_sawFrame = true;
            emit firstFrame();
        }
    });
}

QtVideoPlayer::~QtVideoPlayer() {
    // A decoding thread may be waiting for bytes: wake it before the player joins it.
    if (m_stream) m_stream->abort();
    m_player.setSource(QUrl());
}

void QtVideoPlayer::releaseStream() {
    if (!m_stream) return;
    m_stream->abort();
    m_player.setSource(QUrl());
    m_stream.reset();
}

void QtVideoPlayer::openStream(MediaStream* stream, const QString& name, bool autoPlay) {
    releaseStream();
    m_frame = QVideoFrame(); // no picture of the video before
    update();
    m_stream.reset(stream);
    stream->setParent(nullptr);
    m_streamName = name;
    m_streamOpened = false;
    m_streamRetried = false;
    m_source.clear();
    m_autoPlay = autoPlay;
    m_sawFrame = false;
    m_sawReady = false;
    m_ended = false;
    m_reloadAt = -1;
    m_reloading = false;
    connect(stream, &MediaStream::grew, this, &QtVideoPlayer::openStreamWhenReady);
    openStreamWhenReady();
}

bool QtVideoPlayer::retryStreamLater() {
    // A stream opened early whose start did not suffice opens again once it is all there.
    if (!m_stream || m_stream->isComplete() || m_stream->hasFailed()) return false;
    if (!m_streamRetried) {
        m_streamRetried = true;
        m_streamOpened = false;
    }
    return !m_streamOpened;
}

void QtVideoPlayer::openStreamWhenReady() {
    if (!m_stream || m_streamOpened || m_stream->hasFailed()) return;
    // The backend opens its source on this thread; it reads only what has arrived.
    const bool complete = m_stream->isComplete();
    if (!complete && (m_streamRetried || !m_stream->canStartEarly())) return;
    m_streamOpened = true;
    m_player.setSourceDevice(nullptr);
    if (complete) {
        // A whole download plays from its spool file: the FFmpeg backend never frees what it
        // allocates to read a source device (a buffer of about 32 KiB each time one is opened).
        m_player.setSource(QUrl::fromLocalFile(m_stream->spoolPath()));
        return;
    }
    if (!m_stream->isOpen()) m_stream->open(QIODevice::ReadOnly);
    m_stream->seek(0);
    m_player.setSourceDevice(m_stream.get(), QUrl(m_streamName));
}

void QtVideoPlayer::open(const QString& pathOrUrl, bool autoPlay) {
    releaseStream();
    m_frame = QVideoFrame(); // no picture of the video before
    update();
    m_source = pathOrUrl;
    m_autoPlay = autoPlay;
    m_sawFrame = false;
    m_sawReady = false;
    m_ended = false;
    m_reloadAt = -1;
    m_reloading = false;
    const QUrl url = pathOrUrl.contains(QStringLiteral("://")) ? QUrl(pathOrUrl)
                                                               : QUrl::fromLocalFile(pathOrUrl);
    m_player.setSource(url);
}

void QtVideoPlayer::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), Qt::black);
    if (!m_frame.isValid()) return;
    // The picture keeps its shape, letter-boxed on black.
    QVideoFrame::PaintOptions options;
    options.aspectRatioMode = Qt::KeepAspectRatio;
    m_frame.paint(&p, rect(), options);
}

void QtVideoPlayer::play() {
    m_playing = true;
    if (m_ended) {
        // The FFmpeg backend ends an ended video again at once when it is played from a new
        // position (its reader stays at the end), so a repeating animation would stall after
        // its first pass: the video is opened again and played from where it was put.
        m_ended = false;
        m_reloadAt = m_player.position();
        reloadSource();
        return;
    }
    m_player.play();
}

void QtVideoPlayer::reloadSource() {
    if (m_stream) {
        m_stream->seek(0);
        m_player.setSourceDevice(nullptr);
        m_player.setSourceDevice(m_stream.get(), QUrl(m_streamName));
    } else {
        const QUrl url = m_player.source();
        m_player.setSource(QUrl());
        m_player.setSource(url);
    }
}
void QtVideoPlayer::pause() {
    m_player.pause();
}
void QtVideoPlayer::stop() {
    m_player.stop();
}
void QtVideoPlayer::seek(double s) {
    // Seeking never starts playback: the backend restarts a video that had ended when its
    // position is set, so a still video is held still.
    const bool wasPlaying = isPlaying();
    m_seekPending = true; // from here on, an end the rewinding reports is not a new end
    // An ended video is stopped first: pausing a stopped video then draws the frame at the new
    // position, as it draws the first frame after opening (else the last frame stays up).
    if (!wasPlaying && m_player.mediaStatus() == QMediaPlayer::EndOfMedia) m_player.stop();
    m_player.setPosition(qint64(s * 1000));
    if (!wasPlaying && m_player.playbackState() != QMediaPlayer::PausedState) m_player.pause();
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_seekPending = false;
            emit seekFinished();
        },
        Qt::QueuedConnection);
}
double QtVideoPlayer::time() const {
    return m_player.position() / 1000.0;
}
double QtVideoPlayer::duration() const {
    return m_player.duration() / 1000.0;
}
bool QtVideoPlayer::isPlaying() const {
    return m_player.playbackState() == QMediaPlayer::PlayingState;
}

} // namespace zuvo
