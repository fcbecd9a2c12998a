// Videos from the stand-in server through the real HTTPS adapter into the real player: a video
// served over a valid certificate plays (its first frame shows before playback); one served
// with a certificate that must not be trusted never reaches the player, and the failure is
// reported.
#include "LiveStack.h"
#include "StandInServer.h"
#include "app/RemoteVideo.h"
#include "testsupport/TestPlatform.h"
#include "platform/qt/QtHttp.h"
#include "platform/qt/QtMedia.h"
#include <QSignalSpy>
#include <QtTest>

using namespace zuvo;

class E2eRemoteVideo : public QObject {
    Q_OBJECT
  private slots:
    void trustedVideoPlays() {
        StandInServer server;
        QVERIFY2(server.start(), qPrintable(server.errorString()));
        TestPlatform tp;
        QtHttp http;
        QVERIFY(connectToServer(http, server));
        QWidget screen;
        screen.resize(640, 360);
        screen.show();
        QtVideoPlayer player(&screen);
        player.resize(640, 360);
        QSignalSpy ready(&player, &VideoPlayer::ready);
        QSignalSpy frame(&player, &VideoPlayer::firstFrame);
        QSignalSpy finished(&player, &VideoPlayer::finishedPlaying);
        QSignalSpy errors(&player, &VideoPlayer::errorOccurred);
        QStringList failures;
        openRemoteVideo(&player, server.officialBase() + "/uploads/messages/phonics-b.mp4", false,
                        &screen, [&](const QString& e) { failures << e; });
        QVERIFY(player.source().isEmpty());
        QTRY_VERIFY_WITH_TIMEOUT(ready.count() == 1 || !errors.isEmpty(), 15000);
        QCOMPARE(errors.count(), 0);
        QTRY_VERIFY_WITH_TIMEOUT(frame.count() == 1, 5000); // before playback
        QVERIFY(!player.isPlaying());
        // The held frame is on screen: the video's picture, not the black of an empty surface.
        const QImage still = player.grab().toImage();
        int lit = 0, samples = 0;
        for (int y = 0; y < still.height(); y += 8)
            for (int x = 0; x < still.width(); x += 8, ++samples)
                lit += qGray(still.pixel(x, y)) > 48 ? 1 : 0;
        QVERIFY2(lit * 2 > samples, qPrintable(QStringLiteral("%1 of %2 lit").arg(lit).arg(samples)));
        QVERIFY(player.duration() > 1);
        player.seek(player.duration() - 0.5);
        player.play();
        QTRY_VERIFY_WITH_TIMEOUT(finished.count() == 1, 15000);
        QVERIFY(failures.isEmpty());
    }

    void refusedCertificateNeverPlays_data() {
        QTest::addColumn<QString>("cert");
        QTest::newRow("unknown CA") << "untrusted";
        QTest::newRow("other host name") << "wronghost";
    }
    void refusedCertificateNeverPlays() {
        QFETCH(QString, cert);
        StandInServer server(cert);
        QVERIFY2(server.start(), qPrintable(server.errorString()));
        TestPlatform tp;
        QtHttp http;
        QVERIFY(connectToServer(http, server));
        QWidget screen;
        QtVideoPlayer player(&screen);
        QSignalSpy ready(&player, &VideoPlayer::ready);
        QSignalSpy frame(&player, &VideoPlayer::firstFrame);
        QStringList failures;
        openRemoteVideo(&player, server.officialBase() + "/uploads/messages/phonics-b.mp4", true,
                        &screen, [&](const QString& e) { failures << e; });
        QTRY_COMPARE_WITH_TIMEOUT(failures.size(), 1, 15000);
        QVERIFY(!failures[0].isEmpty());
        QTest::qWait(300);
        QCOMPARE(ready.count(), 0);
        QCOMPARE(frame.count(), 0);
        QVERIFY(!player.isPlaying());
        QVERIFY(tp.log.contains(QStringLiteral("Video download failed")));
    }
};

QTEST_MAIN(E2eRemoteVideo)
#include "tst_e2e_remote_video.moc"
