// Remote videos reach the player as a stream fetched by the app's HTTP adapter, never as an
// address; failures are reported once; a left screen hears nothing more.
#include "app/RemoteVideo.h"
#include "testsupport/TestPlatform.h"
#include <QTest>

using namespace zuvo;

// Each test gets a fake player from the test platform, hands it to openRemoteVideo, and then acts
// as the server by answering the recorded request through tp.http.reply. The platform is declared
// first in each test, so it is destroyed last, after the widgets that were used with it.
class TestRemoteVideo : public QObject {
    Q_OBJECT
  private slots:
    void playerReadsTheFetchedBytes() {
        TestPlatform tp;
        // Three does not divide the ten-byte body below, so a body cut at this size ends in a
        // short piece of one byte.
        tp.http.streamPiece = 3;
        QWidget screen;
        auto* player = static_cast<FakeVideoPlayer*>(tp.media.createVideoPlayer(&screen));
        int failures = 0;
        openRemoteVideo(player, "https://api.test/uploads/a b.mp4", true, &screen,
                        [&](const QString&) { ++failures; });
        QCOMPARE(tp.http.count(), 1);
        const SentRequest& req = tp.http.sent()[0];
        QVERIFY(req.streamed);
        // The space is escaped for the request only; the name given to the player below keeps it
        // as "a b.mp4".
        QCOMPARE(req.url, QStringLiteral("https://api.test/uploads/a%20b.mp4"));
        QCOMPARE(req.limit, kRemoteVideoLimit);
        QVERIFY(player->source().isEmpty()); // no address for the player
        QCOMPARE(player->streamName, QStringLiteral("a b.mp4"));
        QVERIFY(player->playing);
        // The answer comes only after playing was checked, so playback must start on a stream that
        // is still empty.
        QVERIFY(tp.http.reply(0, FakeReply::make(200, "0123456789")));
        QVERIFY(player->stream->isComplete());
        QCOMPARE(player->streamBytes(), QByteArray("0123456789"));
        QCOMPARE(failures, 0);
    }

    void failuresAreReportedAndEndTheStream_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("transport");
        QTest::newRow("no connection (or a refused certificate)") << 0 << true;
        // This row has a connection and a body, so the status alone must make it a failure.
        QTest::newRow("not found") << 404 << false;
    }
    void failuresAreReportedAndEndTheStream() {
        QFETCH(int, status);
        QFETCH(bool, transport);
        TestPlatform tp;
        QWidget screen;
        auto* player = static_cast<FakeVideoPlayer*>(tp.media.createVideoPlayer(&screen));
        QStringList errors;
        openRemoteVideo(player, "https://api.test/uploads/v.mp4", false, &screen,
                        [&](const QString& e) { errors << e; });
        QVERIFY(tp.http.reply(0, FakeReply::make(status, "not a video", transport)));
        QCOMPARE(errors.size(), 1);
        QVERIFY(!errors[0].isEmpty());
        QVERIFY(player->stream->hasFailed());
        // The reply carried the text "not a video"; none of an error body may reach the player.
        QVERIFY(player->streamBytes().isEmpty());
        QVERIFY(tp.log.contains(QStringLiteral("Video download failed")));
    }

    void leftScreenAbortsTheFetch() {
        TestPlatform tp;
        QWidget host;
        auto* player = static_cast<FakeVideoPlayer*>(tp.media.createVideoPlayer(&host));
        // The context is a bare object apart from the player's host, so deleting it leaves the
        // player alive and only the context can end the fetch.
        auto* screen = new QObject;
        int calls = 0;
        openRemoteVideo(player, "https://api.test/uploads/v.mp4", true, screen,
                        [&](const QString&) { ++calls; });
        delete screen;
        QVERIFY(tp.http.sent()[0].aborted());
        // An aborted request can no longer be answered, which the fake shows by returning false.
        QVERIFY(!tp.http.reply(0, FakeReply::noConnection()));

        // The player going away ends its fetch too.
        openRemoteVideo(player, "https://api.test/uploads/w.mp4", true, &host,
                        [&](const QString&) { ++calls; });
        // Here the context, host, stays alive, so only the loss of the player can stop the second
        // request.
        delete player;
        tp.settle();
        QVERIFY(tp.http.sent()[1].aborted());
        QCOMPARE(calls, 0);
    }
};

QTEST_MAIN(TestRemoteVideo)
#include "tst_remote_video.moc"
