#pragma once
#include "platform/Media.h"
#include <QAudioOutput>
#include <QBuffer>
#include <QElapsedTimer>
#include <QMediaPlayer>
#include <QTimer>
#include <QVideoFrame>
#include <QVideoSink>

namespace zuvo {

class QtSoundPlayer : public SoundPlayer {
    Q_OBJECT
  public:
    explicit QtSoundPlayer(QObject* parent);
    void setClip(std::shared_ptr<const SoundClip> clip) override;
    std::shared_ptr<const SoundClip> clip() const override { return m_clip; }
    void play() override;
    void pause() override;
    void stop() override;
    double position() const override;
    void setPosition(double seconds) override;
    double length() const override;
    bool isPlaying() const override;

  private:
    // Without an audio output device the media backend cannot render sound (Qt 6.4's FFmpeg
    // backend crashes writing to the missing device), so the clip then plays silently on a
    // clock: position, length, seeking and the end report behave as with sound.
    void scheduleSilentEnd();
    void openClip();
    bool m_silent = false;
    bool m_ended = false;    // played to its end, not opened again since
    double m_replayFrom = 0; // where playing an ended clip again starts
    bool m_silentPlaying = false;
    double m_silentBase = 0; // seconds played before the clock last started
    QElapsedTimer m_silentClock;
    QTimer m_silentEnd;

    QMediaPlayer m_player;
    QAudioOutput m_output;
    QBuffer m_buffer;
    QByteArray m_data;
    std::shared_ptr<const SoundClip> m_clip;
};

// Whether the device has somewhere to play sound.
bool hasAudioOutput();

// Sends FFmpeg's own log lines to the app's log ("zuvo.ffmpeg" debug lines) instead of the
// terminal, once the media backend has loaded FFmpeg; every player calls it.
void routeFFmpegLog();

class QtVideoPlayer : public VideoPlayer {
    Q_OBJECT
  public:
    explicit QtVideoPlayer(QWidget* parent);
    ~QtVideoPlayer() override;
    void open(const QString& pathOrUrl, bool autoPlay) override;
    void openStream(MediaStream* stream, const QString& name, bool autoPlay) override;
    void play() override;
    void pause() override;
    void stop() override;
    void seek(double seconds) override;
    double time() const override;
    double duration() const override;
    bool isPlaying() const override;
    QString source() const override { return m_source; }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    void releaseStream();
    void openStreamWhenReady();
    bool retryStreamLater();
    void reloadSource();
    // Declared before the player, so the player (and its decoding threads) goes first.
    std::unique_ptr<MediaStream> m_stream;
    QString m_streamName;
    bool m_streamOpened = false;
    bool m_streamRetried = false;

    // The player draws its frames into this widget itself rather than into a native video
    // window, which would cover the bars laid over the picture and be left out of a grab.
    // Declared before the player, which hands frames to it until it goes.
    QVideoSink m_sink;
    QVideoFrame m_frame;
    QMediaPlayer m_player;
    QAudioOutput m_output;
    QString m_source;
    bool m_autoPlay = false;
    bool m_sawFrame = false;
    bool m_sawReady = false;
    bool m_seekPending = false;
    bool m_playing = false;   // play() asked for since the last end
    bool m_ended = false;     // played to its end, not opened again since
    qint64 m_reloadAt = -1;   // reopened to play again from here (ms); -1: no reopening
    bool m_reloading = false; // the reopened source is loading
};

class QtMediaFactory : public MediaFactory {
  public:
    SoundPlayer* createSoundPlayer(QObject* parent) override { return new QtSoundPlayer(parent); }
    VideoPlayer* createVideoPlayer(QWidget* parent) override { return new QtVideoPlayer(parent); }
};

} // namespace zuvo
