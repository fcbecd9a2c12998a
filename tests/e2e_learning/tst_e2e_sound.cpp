// Real sound: a student plays a song of the unit's sound book, downloaded over TLS from the
// stand-in server, and the sound server's output is recorded from its monitor while it plays.
// The clip must really come out: loud enough to hear, for about the clip's length.
// `./dev test` runs a private sound server with a null sink; without one, sounds play silently
// (the player's clock fallback) and there is nothing to hear, so the test is skipped.
#include "FrameWait.h"
#include "LiveStack.h"
#include "StandInServer.h"
#include "learning/AudioCastManager.h"
#include "learning/LearningScreens.h"
#include "platform/fake/TestPlatform.h"
#include "platform/qt/QtHttp.h"
#include "platform/qt/QtMedia.h"
#include <QAudioDevice>
#include <QMediaDevices>
#include <QProcess>
#include <QPushButton>
#include <QtTest>
#include <cmath>

using namespace zuvo;

namespace {
constexpr int kRate = 16000;

// Records a sink's monitor (the sound server's own recorder, which reaches monitors that Qt's
// input list leaves out) into memory while it runs.
class MonitorRecorder {
  public:
    explicit MonitorRecorder(const QString& sink) {
        m_rec.start(QStringLiteral("parecord"),
                    {QStringLiteral("--device=") + sink + QStringLiteral(".monitor"),
                     QStringLiteral("--raw"), QStringLiteral("--format=s16le"),
                     QStringLiteral("--rate=%1").arg(kRate), QStringLiteral("--channels=1"),
                     QStringLiteral("--latency-msec=20")});
        QObject::connect(&m_rec, &QProcess::readyReadStandardOutput, &m_rec,
                         [this] { m_data += m_rec.readAllStandardOutput(); });
    }
    // Started, and already delivering (the silence before the clip): nothing is missed.
    bool started() {
        if (!m_rec.waitForStarted(5000)) return false;
        QElapsedTimer t;
        t.start();
        while (m_data.size() < kRate / 5 && t.elapsed() < 5000)
            QTest::qWait(10);
        return m_data.size() >= kRate / 5;
    }
    QByteArray stop() {
        m_rec.terminate();
        m_rec.waitForFinished(5000);
        m_data += m_rec.readAllStandardOutput();
        return m_data;
    }

  private:
    QProcess m_rec;
    QByteArray m_data;
};

// Seconds from the first to the last 20 ms window whose level is clearly above silence, and
// the seconds of such windows in all.
std::pair<double, double> audibleSpan(const QByteArray& pcm) {
    const auto* s = reinterpret_cast<const qint16*>(pcm.constData());
    const qsizetype n = pcm.size() / 2, win = kRate / 50;
    qsizetype first = -1, last = -1, loud = 0;
    for (qsizetype w = 0; w + win <= n; w += win) {
        double sum = 0;
        for (qsizetype i = w; i < w + win; ++i)
            sum += double(s[i]) * s[i];
        if (std::sqrt(sum / win) > 300) { // about -40 dB of full scale
            if (first < 0) first = w;
            last = w + win;
            ++loud;
        }
    }
    if (first < 0) return {0, 0};
    return {double(last - first) / kRate, double(loud * win) / kRate};
}

// The clip's own samples, decoded by ffmpeg at the recording's rate.
QByteArray decode(const QByteArray& mp3) {
    QProcess ff;
    ff.start(QStringLiteral("ffmpeg"), {"-loglevel", "error", "-i", "pipe:0", "-f", "s16le", "-ac",
                                        "1", "-ar", QString::number(kRate), "pipe:1"});
    if (!ff.waitForStarted(5000)) return {};
    ff.write(mp3);
    ff.closeWriteChannel();
    ff.waitForFinished(30000);
    return ff.readAllStandardOutput();
}

} // namespace

class E2eSound : public QObject {
    Q_OBJECT
  private slots:
    void aSongReallySounds();
};

void E2eSound::aSongReallySounds() {
    const QString sink = qEnvironmentVariable("ZUVO_TEST_SINK");
    if (sink.isEmpty() || QMediaDevices::defaultAudioOutput().isNull())
        QSKIP("no sound server: sounds play silently here (./dev test starts one)");
    QCOMPARE(QString::fromUtf8(QMediaDevices::defaultAudioOutput().id()), sink);

    StandInServer server;
    QVERIFY2(server.start(), qPrintable(server.errorString()));
    TestPlatform tp;
    QtHttp http;
    QVERIFY(connectToServer(http, server));
    QtMediaFactory media;
    platform().media = &media;
    ControllerSystem* s = tp.session;
    signInSampleStudent(*s);
    s->UserRights.onLineSound = 1;
    registerLearningScreens(*tp.screens);

    auto button = [&](const QString& path) { return qobject_cast<QPushButton*>(tp.find(path)); };
    tp.screens->load(QStringLiteral("Learning"));
    QVERIFY(waitFor(tp, [&] { return tp.find("Learning/Loading")->isHidden(); }));
    QTest::mouseClick(button("Learning/UnitBtn1"), Qt::LeftButton);
    QVERIFY(waitFor(tp, [&] { return tp.find("Learning/Loading")->isHidden(); }));
    QTest::mouseClick(button("Learning/AudioCastBtn"), Qt::LeftButton);
    QVERIFY(waitFor(tp, [&] { return tp.screens->currentName() == QLatin1String("AudioCast"); }));
    QVERIFY(waitFor(tp, [&] { return tp.find("AudioCast/Loading")->isHidden(); }));
    auto* m = tp.screens->current()->findChild<AudioCastManager*>();
    QVERIFY(m);
    QTest::mouseClick(button("AudioCast/BookContent/0/CoverImage"), Qt::LeftButton);

    MonitorRecorder rec(sink);
    QVERIFY(rec.started());
    QTest::mouseClick(qobject_cast<QPushButton*>(m->clipRows()[3]), Qt::LeftButton);
    QVERIFY(
        waitFor(tp, [&] { return m->audiosource->isPlaying() && m->audiosource->length() > 4; }));
    const double length = m->audiosource->length();
    // Played to its end: the finished sound sends the learning record.
    QVERIFY(waitFor(
        tp, [&] { return tp.log.contains(QStringLiteral("Stars Uploaded!")); },
        int(length * 1000) + 10000));
    QTest::qWait(300); // the sound server's last buffer
    const QByteArray pcm = rec.stop();

    // What should have come out: the downloaded clip itself, decoded apart from the player.
    const QByteArray clipPcm = decode(m->audiosource->clip()->data);
    QVERIFY(!clipPcm.isEmpty());
    const auto [span, loud] = audibleSpan(pcm);
    const auto [clipSpan, clipLoud] = audibleSpan(clipPcm);
    qInfo("clip %.2f s, its sound %.2f s (%.2f s loud); recorded %.2f s, heard %.2f s (%.2f s "
          "loud)",
          length, clipSpan, clipLoud, pcm.size() / 2.0 / kRate, span, loud);
    QVERIFY(clipSpan > 0.5);
    QVERIFY2(pcm.size() / 2.0 / kRate > length - 0.5, "the recording ended before the clip");
    QVERIFY2(std::abs(span - clipSpan) < 0.25 + 0.15 * clipSpan, "the clip did not sound whole");
    QVERIFY2(std::abs(loud - clipLoud) < 0.25 + 0.25 * clipLoud, "the clip did not sound whole");
}

QTEST_MAIN(E2eSound)
#include "tst_e2e_sound.moc"
