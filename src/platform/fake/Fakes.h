#pragma once
// Small test adapters for the services that need no more than a map or a list.
#include "platform/Credentials.h"
#include "platform/Device.h"
#include "platform/Gallery.h"
#include "platform/Log.h"
#include "platform/Media.h"
#include "platform/Prefs.h"
#include <QMap>
#include <QPointer>
#include <QStringList>
#include <QVariant>

namespace zuvo {

class FakePrefs : public Prefs {
  public:
    QMap<QString, QVariant> values;
    bool contains(const QString& key) const override { return values.contains(key); }
    QString getString(const QString& key, const QString& fallback) const override {
        return values.contains(key) ? values[key].toString() : fallback;
    }
    int getInt(const QString& key, int fallback) const override {
        bool ok = false;
        const int v = values.value(key).toInt(&ok);
        return ok ? v : fallback;
    }
    void setString(const QString& key, const QString& value) override { values[key] = value; }
    void setInt(const QString& key, int value) override { values[key] = value; }
    void remove(const QString& key) override { values.remove(key); }
};

class FakeCredentials : public Credentials {
  public:
    QMap<QString, QString> store;
    bool available = true; // false: a device without a protected store
    void read(const QString& key, QObject*,
              std::function<void(bool, const QString&)> done) override {
        if (available && store.contains(key))
            done(true, store[key]);
        else
            done(false, {});
    }
    void write(const QString& key, const QString& value) override {
        if (available) store[key] = value;
    }
    void remove(const QString& key) override { store.remove(key); }
};

class FakeLog : public Log {
  public:
    struct Line {
        Level level;
        QString text;
    };
    QList<Line> lines;
    void write(Level level, const QString& line) override { lines.append({level, line}); }
    bool contains(const QString& part) const {
        for (const auto& l : lines)
            if (l.text.contains(part)) return true;
        return false;
    }
    int count(const QString& part) const {
        int n = 0;
        for (const auto& l : lines)
            n += l.text.contains(part) ? 1 : 0;
        return n;
    }
    QString all() const {
        QStringList out;
        for (const auto& l : lines)
            out << l.text;
        return out.join('\n');
    }
};

class FakeDevice : public Device {
  public:
    PlatformKind platformKind = PlatformKind::Development;
    QString deviceModel = QStringLiteral("Desktop");
    QString version = QStringLiteral("1.9");
    Orientation current = Orientation::Portrait;
    QStringList openedUrls;
    int storeOpened = 0;
    QList<int> randoms; // next random answers; the low bound when empty
    PlatformKind kind() const override { return platformKind; }
    QString model() const override { return deviceModel; }
    QString appVersion() const override { return version; }
    void setOrientation(Orientation o) override { current = o; }
    Orientation orientation() const override { return current; }
    void openUrl(const QString& url) override { openedUrls << url; }
    void openStorePage() override { ++storeOpened; }
    int randomInt(int lo, int hi) override {
        if (randoms.isEmpty()) return lo;
        const int v = randoms.takeFirst();
        return qBound(lo, v, hi - 1);
    }
};

class FakeGallery : public Gallery {
  public:
    QStringList nextPaths; // answers to the next picks; "" = cancelled
    QList<GalleryKind> asked;
    void pick(GalleryKind kind, QObject*, std::function<void(const QString&)> done) override {
        asked << kind;
        done(nextPaths.isEmpty() ? QString() : nextPaths.takeFirst());
    }
    QStringList titles; // the titles the picks asked for
    void pickTitled(GalleryKind kind, const QString& title, QObject* context,
                    std::function<void(const QString&)> done) override {
        titles << title;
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
        stream->seek(0);
        QByteArray out;
        char buf[4096];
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
    FakeSoundPlayer* lastSound() const { return sounds.isEmpty() ? nullptr : sounds.last().data(); }
    FakeVideoPlayer* lastVideo() const { return videos.isEmpty() ? nullptr : videos.last().data(); }
};

} // namespace zuvo
