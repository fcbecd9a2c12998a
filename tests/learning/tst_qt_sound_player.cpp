// The real sound adapter plays a generated MP3 offscreen: length, position, pause, seek and
// the end report the player relies on.
#include "app/RequestLayer.h"
#include "platform/Platform.h"
#include "platform/fake/Fakes.h"
#include "platform/qt/QtMedia.h"
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

using namespace zuvo;

// Runs QtSoundPlayer in real time on speech made by espeak-ng and encoded by ffmpeg. initTestCase
// runs first and skips the whole class if either tool is absent; each test then gets its clips
// from clip() and drives its own player. The tests wait with QTRY macros, which keep the event
// loop running until a condition holds or the time is up.
class QtSoundPlayerTest : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase();
    void playsSeeksAndEnds();
    void replacesTheClip();

  private:
    std::shared_ptr<const SoundClip> clip(const QString& words);
    QTemporaryDir m_dir;
};

void QtSoundPlayerTest::initTestCase() {
    if (QStandardPaths::findExecutable(QStringLiteral("espeak-ng")).isEmpty() ||
        QStandardPaths::findExecutable(QStringLiteral("ffmpeg")).isEmpty())
        QSKIP("espeak-ng and ffmpeg are needed to make a sound");
    // Also run with no sound server at all: the player keeps time on its own clock then.
    if (qEnvironmentVariableIsSet("ZUVO_EXPECT_SILENT")) {
        FakeLog log;
        Platform p;
        p.log = &log;
        installPlatform(p);
        QVERIFY(!hasAudioOutput());
        QtSoundPlayer probe(nullptr);
        // Takes the platform's pointer to log away before log goes out of scope at the end of this
        // block.
        installPlatform(Platform{});
        QVERIFY(log.contains(QStringLiteral("No audio output device: sounds play silently")));
    }
}

// Speaks `words` into an MP3 and reads it the way the audio download does.
std::shared_ptr<const SoundClip> QtSoundPlayerTest::clip(const QString& words) {
    const QString wav = m_dir.filePath(QStringLiteral("s.wav"));
    // The first eight characters name the file, so clips used together must differ there, as
    // "First so.mp3" and "The seco.mp3" do. The WAV name is shared and overwritten each time.
    const QString mp3 = m_dir.filePath(words.left(8) + QStringLiteral(".mp3"));
    // execute blocks until the tool exits and returns a negative number if it could not start, so
    // either failure ends as a null clip, which the callers check first.
    if (QProcess::execute(QStringLiteral("espeak-ng"), {QStringLiteral("-w"), wav, words}) != 0)
        return {};
    if (QProcess::execute(QStringLiteral("ffmpeg"),
                          {"-loglevel", "error", "-y", "-i", wav, "-codec:a", "libmp3lame", "-b:a",
                           "64k", mp3}) != 0)
        return {};
    QFile f(mp3);
    if (!f.open(QIODevice::ReadOnly)) return {};
    const Reply r =
        makeReply(RequestKind::Audio, false, {}, 200, QStringLiteral("OK"), f.readAll());
    return r.sound;
}

void QtSoundPlayerTest::playsSeeksAndEnds() {
    const auto sound = clip(QStringLiteral(
        "Hello, this is the songs and sounds player test. One two three four five."));
    QVERIFY(sound);
    QtSoundPlayer player(nullptr);
    QSignalSpy ended(&player, &SoundPlayer::finished);
    player.setClip(sound);
    QCOMPARE(player.clip(), sound);
    player.play();
    QTRY_VERIFY_WITH_TIMEOUT(player.isPlaying(), 5000);
    QTRY_VERIFY_WITH_TIMEOUT(player.length() > 3, 5000);
    QTRY_VERIFY_WITH_TIMEOUT(player.position() > 0.2, 5000);

    player.pause();
    QTRY_VERIFY(!player.isPlaying());
    const double paused = player.position();
    QTest::qWait(300);
    QVERIFY(std::abs(player.position() - paused) < 0.1);

    player.setPosition(player.length() - 0.5);
    QTRY_VERIFY_WITH_TIMEOUT(player.position() > player.length() - 1.0, 3000);
    player.play();
    QTRY_COMPARE_WITH_TIMEOUT(ended.count(), 1, 5000);
    QVERIFY(!player.isPlaying());

    // Played again from the start after the end.
    player.stop();
    player.setPosition(0);
    player.play();
    // At once: the screens read a sound that is not playing after play() as one that ended.
    QVERIFY(player.isPlaying());
    QTRY_VERIFY_WITH_TIMEOUT(player.isPlaying() && player.position() > 0.1, 5000);
    player.stop();
    QTRY_VERIFY(!player.isPlaying());
}

void QtSoundPlayerTest::replacesTheClip() {
    const auto first = clip(QStringLiteral("First sound."));
    const auto second =
        clip(QStringLiteral("The second sound is a little longer than the first one."));
    QVERIFY(first && second);
    QtSoundPlayer player(nullptr);
    player.setClip(first);
    player.play();
    QTRY_VERIFY_WITH_TIMEOUT(player.length() > 0, 5000);
    // Kept for the check below, which asks for over a second more so that a leftover length of the
    // first clip cannot pass.
    const double firstLength = player.length();
    player.setClip(second);
    // No waiting here: setClip has to stop playback before it returns.
    QVERIFY(!player.isPlaying());
    player.play();
    QTRY_VERIFY_WITH_TIMEOUT(player.length() > firstLength + 1, 5000);
    QTRY_VERIFY_WITH_TIMEOUT(player.isPlaying() && player.position() > 0.1, 5000);
}

QTEST_MAIN(QtSoundPlayerTest)
#include "tst_qt_sound_player.moc"
