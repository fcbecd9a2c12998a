// The real Qt Multimedia adapters, offscreen: a generated video opens without playing and
// reports ready; a generated MP3 loads from memory and reports its length.
#include "platform/Platform.h"
#include "platform/qt/QtMedia.h"
#include <QApplication>
#include <QAudioDevice>
#include <QFile>
#include <QMediaDevices>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace zuvo;

// Both tests read files that initTestCase makes with ffmpeg in the temporary folder. A skip there
// skips the tests too, so a machine without ffmpeg reports no failure.
class TstMediaSmoke : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase();
    void videoOpensWithoutPlaying();
    void soundPlaysFromMemory();

  private:
    bool make(const QStringList& args);
    QTemporaryDir m_dir;
};

bool TstMediaSmoke::make(const QStringList& args) {
    QProcess p;
    p.start(QStringLiteral("ffmpeg"),
            QStringList{"-hide_banner", "-loglevel", "error", "-nostdin", "-y"} + args);
    // waitForFinished is also false when the program did not start or ran past 60 seconds, so the
    // exit code counts only after a real end.
    return p.waitForFinished(60000) && p.exitCode() == 0;
}

void TstMediaSmoke::initTestCase() {
    if (QStandardPaths::findExecutable(QStringLiteral("ffmpeg")).isEmpty())
        QSKIP("ffmpeg is not installed");
    // The clip lasts 2 seconds: enough for the duration check of more than 1.5, and a seek to 1.8
    // leaves about 0.2 seconds to play to the end.
    QVERIFY(make({"-f", "lavfi", "-i", "testsrc=size=320x180:rate=25", "-f", "lavfi", "-i",
                  "sine=frequency=440", "-t", "2", "-pix_fmt", "yuv420p", "-c:v", "libx264", "-c:a",
                  "aac", "-shortest", m_dir.filePath(QStringLiteral("clip.mp4"))}));
    QVERIFY(make({"-f", "lavfi", "-i", "sine=frequency=660", "-t", "1.5", "-c:a", "libmp3lame",
                  m_dir.filePath(QStringLiteral("tone.mp3"))}));
}

void TstMediaSmoke::videoOpensWithoutPlaying() {
    QWidget host;
    host.resize(640, 360);
    host.show();
    QtVideoPlayer player(&host);
    player.resize(640, 360);
    player.show();
    // Spies are attached before open so a signal sent early is still counted.
    QSignalSpy ready(&player, &VideoPlayer::ready);
    QSignalSpy errors(&player, &VideoPlayer::errorOccurred);
    player.open(m_dir.filePath(QStringLiteral("clip.mp4")), false);
    // An error ends the wait as well, so a failure to open shows in the next line at once instead
    // of after 15 seconds.
    QTRY_VERIFY_WITH_TIMEOUT(ready.count() >= 1 || errors.count() >= 1, 15000);
    QCOMPARE(errors.count(), 0);
    QVERIFY(!player.isPlaying());
    QTRY_VERIFY_WITH_TIMEOUT(player.duration() > 1.5, 5000);
    QSignalSpy finished(&player, &VideoPlayer::finishedPlaying);
    player.play();
    QTRY_VERIFY_WITH_TIMEOUT(player.isPlaying(), 5000);
    player.pause();
    QVERIFY(!player.isPlaying());
    QSignalSpy seeked(&player, &VideoPlayer::seekFinished);
    player.seek(1.8);
    QTRY_COMPARE_WITH_TIMEOUT(seeked.count(), 1, 5000);
    player.play();
    QTRY_VERIFY_WITH_TIMEOUT(finished.count() >= 1, 10000);
}

void TstMediaSmoke::soundPlaysFromMemory() {
    QFile f(m_dir.filePath(QStringLiteral("tone.mp3")));
    QVERIFY(f.open(QIODevice::ReadOnly));
    auto clip = std::make_shared<SoundClip>(SoundClip{f.readAll(), QStringLiteral("tone.mp3")});
    QtSoundPlayer player(nullptr);
    player.setClip(clip);
    // The player must hand back the same shared clip, not a copy of its bytes.
    QCOMPARE(player.clip(), std::shared_ptr<const SoundClip>(clip));
    QSignalSpy finished(&player, &SoundPlayer::finished);
    player.play();
    // The tone is 1.5 seconds long, and the length is waited for because it may become known later
    // than play returns.
    QTRY_VERIFY_WITH_TIMEOUT(player.length() > 1.0, 10000);
    QVERIFY(player.isPlaying());
    player.pause();
    QVERIFY(!player.isPlaying());
    player.setPosition(1.0);
    // Reported positions may be slightly off, so anything between 0.8 and 1.2 passes.
    QTRY_VERIFY_WITH_TIMEOUT(qAbs(player.position() - 1.0) < 0.2, 5000);
    // Without an audio device nothing drives the sound to its end; with one, it finishes.
    if (!QMediaDevices::audioOutputs().isEmpty()) {
        player.play();
        QTRY_VERIFY_WITH_TIMEOUT(finished.count() >= 1, 10000);
    }
    player.stop();
    QVERIFY(!player.isPlaying());
    QCOMPARE(player.position(), 0.0);
}

QTEST_MAIN(TstMediaSmoke)
#include "tst_media_smoke.moc"
