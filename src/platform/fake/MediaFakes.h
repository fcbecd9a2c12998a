/*
 * Test doubles with public state: a test scripts the answers and positions through plain fields,
 * then reads back what the code under test asked for. The players play nothing; their signals come
 * only from finishNow(), the emit methods and the video player's seek(). FakeMediaFactory hands
 * out the players and remembers them, so a test can reach one that the code under test created.
 */
#pragma once
// Scripted test adapters for the screen-side services: gallery, sound and video players.
#include "platform/Gallery.h"
#include "platform/Media.h"
#include <QPointer>
#include <QStringList>

namespace zuvo {

class FakeGallery : public Gallery {
  public:
    QStringList nextPaths; // answers to the next picks; "" = cancelled
    QList<GalleryKind> asked;
    void pick(GalleryKind kind, QObject*, std::function<void(const QString&)> done) override {
        asked << kind;
        // Runs done before pick() returns, and each pick uses up one path; with none left the pick
        // counts as cancelled.
        done(nextPaths.isEmpty() ? QString() : nextPaths.takeFirst());
    }
    QStringList titles; // the titles the picks asked for
    void pickTitled(GalleryKind kind, const QString& title, QObject* context,
                    std::function<void(const QString&)> done) override {
        titles << title;
        // Goes through pick(), so a titled pick also lands in asked and takes from the same
        // nextPaths.
        pick(kind, context, std::move(done));
    }
    QImage loadImage(const QString& path, int maxSize) override;
};

// A scripted sound player: the test sets the length and moves the position.
class FakeSoundPlayer : public SoundPlayer {
    Q_OBJECT
  public:
    using SoundPlayer::SoundPlayer;
    double fakeLength = 30;
    double pos = 0;
    bool playing = false;
    int plays = 0;
    void setClip(std::shared_ptr<const SoundClip> c) override {
        m_clip = std::move(c);
        pos = 0;
        playing = false;
    }
    std::shared_ptr<const SoundClip> clip() const override { return m_clip; }
    void play() override {
        playing = true;
        ++plays;
    }
    void pause() override { playing = false; }
    void stop() override {
        playing = false;
        pos = 0;
    }
    double position() const override { return pos; }
    void setPosition(double s) override { pos = s; }
    double length() const override { return m_clip ? fakeLength : 0; }
    bool isPlaying() const override { return playing; }
    // Plays to the end: the position reaches the length and `finished` is emitted.
    void finishNow() {
        // The state is settled before the signal, so a slot that asks isPlaying() or position()
        // sees the ended player.
        pos = fakeLength;
        playing = false;
        emit finished();
    }

  private:
    std::shared_ptr<const SoundClip> m_clip;
};

class FakeVideoPlayer : public VideoPlayer {
    Q_OBJECT
  public:
    using VideoPlayer::VideoPlayer;
    QString src;
    bool playing = false;
    double t = 0;
    double dur = 60;
    QStringList calls;
    QPointer<MediaStream> stream; // the last stream handed over
    QString streamName;
    void openStream(MediaStream* s, const QString& name, bool autoPlay) override {
        // The player owns one stream at a time: the former one is deleted, unless already gone,
        // and the new one becomes its child.
        delete stream.data();
        s->setParent(this);
        stream = s;
        streamName = name;
        src.clear();
        playing = autoPlay;
        t = 0;
        calls << QStringLiteral("openStream");
    }
    // What the player could read from its stream so far.
    QByteArray streamBytes() const {
        if (!stream) return {};
        if (!stream->isOpen()) stream->open(QIODevice::ReadOnly);
        // Rewinding makes each call return everything from the start rather than what is new since
        // the last one.
        stream->seek(0);
        QByteArray out;
        char buf[4096];
        // read() gives 0 when nothing more is there for now and -1 at the end or on error; either
        // stops the loop.
        for (qint64 n; (n = stream->read(buf, sizeof buf)) > 0;)
            out.append(buf, n);
        return out;
    }
    void open(const QString& p, bool autoPlay) override {
        src = p;
        playing = autoPlay;
        t = 0;
        calls << QStringLiteral("open");
    }
    void play() override {
        playing = true;
        calls << QStringLiteral("play");
    }
    void pause() override {
        playing = false;
        calls << QStringLiteral("pause");
    }
    void stop() override {
        playing = false;
        t = 0;
        calls << QStringLiteral("stop");
    }
    void seek(double s) override {
        t = s;
        calls << QStringLiteral("seek");
        // Emitted at once, so directly connected slots run before seek() returns.
        emit seekFinished();
    }
    double time() const override { return t; }
    double duration() const override { return dur; }
    bool isPlaying() const override { return playing; }
    QString source() const override { return src; }
    void emitReady() { emit ready(); }
    void emitFirstFrame() { emit firstFrame(); }
    void emitFinished() {
        playing = false;
        emit finishedPlaying();
    }
    void emitError(const QString& m) { emit errorOccurred(m); }
};

class FakeMediaFactory : public MediaFactory {
  public:
    // QPointers, because the parent may destroy a player first; its entry stays in the list as
    // null.
    QList<QPointer<FakeSoundPlayer>> sounds;
    QList<QPointer<FakeVideoPlayer>> videos;
    SoundPlayer* createSoundPlayer(QObject* parent) override {
        auto* p = new FakeSoundPlayer(parent);
        sounds << p;
        return p;
    }
    VideoPlayer* createVideoPlayer(QWidget* parent) override {
        auto* v = new FakeVideoPlayer(parent);
        videos << v;
        return v;
    }
    // Null also when the latest player was destroyed, even if an older one is alive.
    FakeSoundPlayer* lastSound() const { return sounds.isEmpty() ? nullptr : sounds.last().data(); }
    FakeVideoPlayer* lastVideo() const { return videos.isEmpty() ? nullptr : videos.last().data(); }
};

} // namespace zuvo
