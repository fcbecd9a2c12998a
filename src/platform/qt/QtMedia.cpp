#include "QtMedia.h"
#include "platform/Log.h"
#include <QFileDialog>
#include <QImageReader>
#include <QPointer>
#include <QStandardPaths>
#include <QUrl>
#include <QVBoxLayout>
#include <QVideoSink>

namespace zuvo {

QtSoundPlayer::QtSoundPlayer(QObject* parent) : SoundPlayer(parent) {
    m_player.setAudioOutput(&m_output);
    connect(&m_player, &QMediaPlayer::mediaStatusChanged, this, [this](QMediaPlayer::MediaStatus s) {
        if (s == QMediaPlayer::EndOfMedia) emit finished();
    });
    connect(&m_player, &QMediaPlayer::errorOccurred, this,
            [](QMediaPlayer::Error, const QString& msg) { logWarning("Sound error: " + msg); });
}

void QtSoundPlayer::setClip(std::shared_ptr<const SoundClip> clip) {
    m_player.stop();
    m_player.setSourceDevice(nullptr);
    m_buffer.close();
    m_clip = std::move(clip);
    if (!m_clip) return;
    m_data = m_clip->data;
    m_buffer.setData(m_data);
    m_buffer.open(QIODevice::ReadOnly);
    m_player.setSourceDevice(&m_buffer, QUrl(QStringLiteral("clip.mp3")));
}

void QtSoundPlayer::play() { m_player.play(); }
void QtSoundPlayer::pause() { m_player.pause(); }
void QtSoundPlayer::stop() { m_player.stop(); }
double QtSoundPlayer::position() const { return m_player.position() / 1000.0; }
void QtSoundPlayer::setPosition(double s) { m_player.setPosition(qint64(s * 1000)); }
double QtSoundPlayer::length() const { return m_player.duration() / 1000.0; }
bool QtSoundPlayer::isPlaying() const {
    return m_player.playbackState() == QMediaPlayer::PlayingState;
}

QtVideoPlayer::QtVideoPlayer(QWidget* parent) : VideoPlayer(parent), m_surface(new QVideoWidget(this)) {
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->addWidget(m_surface);
    m_player.setAudioOutput(&m_output);
    m_player.setVideoOutput(m_surface);
    connect(&m_player, &QMediaPlayer::mediaStatusChanged, this, [this](QMediaPlayer::MediaStatus s) {
        if (s == QMediaPlayer::LoadedMedia) {
            emit ready();
            if (m_autoPlay) m_player.play();
        } else if (s == QMediaPlayer::EndOfMedia) {
            emit finishedPlaying();
        } else if (s == QMediaPlayer::InvalidMedia) {
            emit errorOccurred(m_player.errorString());
        }
    });
    connect(&m_player, &QMediaPlayer::errorOccurred, this,
            [this](QMediaPlayer::Error, const QString& msg) { emit errorOccurred(msg); });
    connect(m_surface->videoSink(), &QVideoSink::videoFrameChanged, this, [this] {
        if (!m_sawFrame) {
            m_sawFrame = true;
            emit firstFrame();
        }
    });
}

void QtVideoPlayer::open(const QString& pathOrUrl, bool autoPlay) {
    m_source = pathOrUrl;
    m_autoPlay = autoPlay;
    m_sawFrame = false;
    const QUrl url = pathOrUrl.contains(QStringLiteral("://")) ? QUrl(pathOrUrl)
                                                               : QUrl::fromLocalFile(pathOrUrl);
    m_player.setSource(url);
}

void QtVideoPlayer::play() { m_player.play(); }
void QtVideoPlayer::pause() { m_player.pause(); }
void QtVideoPlayer::stop() { m_player.stop(); }
void QtVideoPlayer::seek(double s) {
    m_player.setPosition(qint64(s * 1000));
    QMetaObject::invokeMethod(this, [this] { emit seekFinished(); }, Qt::QueuedConnection);
}
double QtVideoPlayer::time() const { return m_player.position() / 1000.0; }
double QtVideoPlayer::duration() const { return m_player.duration() / 1000.0; }
bool QtVideoPlayer::isPlaying() const {
    return m_player.playbackState() == QMediaPlayer::PlayingState;
}

void QtGallery::pick(GalleryKind kind, QObject* context, std::function<void(const QString&)> done) {
    pickTitled(kind, QString(), context, std::move(done));
}

void QtGallery::pickTitled(GalleryKind kind, const QString& title, QObject* context,
                           std::function<void(const QString&)> done) {
    const QString filter = kind == GalleryKind::Image
                               ? QStringLiteral("Pictures (*.jpg *.jpeg *.png *.JPG *.JPEG *.PNG)")
                               : QStringLiteral("Videos (*.mp4 *.mov *.MP4 *.MOV)");
    const QString start = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    const QString path = QFileDialog::getOpenFileName(nullptr, title, start, filter);
    QPointer<QObject> ctx = context;
    if (ctx) done(path);
}

QImage QtGallery::loadImage(const QString& path, int maxSize) {
    QImageReader reader(path);
    reader.setAutoTransform(true);
    QSize s = reader.size();
    if (s.isValid() && maxSize > 0 && (s.width() > maxSize || s.height() > maxSize))
        reader.setScaledSize(s.scaled(maxSize, maxSize, Qt::KeepAspectRatio));
    return reader.read();
}

} // namespace zuvo
