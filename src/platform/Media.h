#pragma once
#include "Http.h"
#include "MediaStream.h"
#include <QObject>
#include <QWidget>
#include <memory>

namespace zuvo {

// Plays one loaded sound clip.
class SoundPlayer : public QObject {
    Q_OBJECT
  public:
    using QObject::QObject;
    virtual void setClip(std::shared_ptr<const SoundClip> clip) = 0;
    virtual std::shared_ptr<const SoundClip> clip() const = 0;
    virtual void play() = 0;
    virtual void pause() = 0;
    virtual void stop() = 0;
    virtual double position() const = 0; // seconds
    virtual void setPosition(double seconds) = 0;
    virtual double length() const = 0; // seconds, 0 until known
    virtual bool isPlaying() const = 0;
  signals:
    void finished(); // played to its end
};

// A video surface with its player: opens by path or URL, reports its events.
class VideoPlayer : public QWidget {
    Q_OBJECT
  public:
    using QWidget::QWidget;
    virtual void open(const QString& pathOrUrl, bool autoPlay) = 0;
    // Plays a video that is still arriving. The player takes the stream over (it is deleted with
    // the player or the next open) and opens it once enough has arrived. `name` is a file name
    // hint for the format ("clip.mp4").
    virtual void openStream(MediaStream* stream, const QString& name, bool autoPlay) = 0;
    virtual void play() = 0;
    virtual void pause() = 0;
    virtual void stop() = 0;
    virtual void seek(double seconds) = 0;
    virtual double time() const = 0;
    virtual double duration() const = 0;
    virtual bool isPlaying() const = 0;
    virtual QString source() const = 0;
  signals:
    void ready();
    void firstFrame();
    void finishedPlaying();
    void errorOccurred(const QString& message);
    void seekFinished();
};

class MediaFactory {
  public:
    virtual ~MediaFactory() = default;
    virtual SoundPlayer* createSoundPlayer(QObject* parent) = 0;
    virtual VideoPlayer* createVideoPlayer(QWidget* parent) = 0;
};

} // namespace zuvo
