// The spooled stream a video player reads while the download still runs.
#include "platform/MediaStream.h"
#include <QTest>
#include <QThread>
#include <QtEndian>
#include <atomic>

using namespace zuvo;

namespace {
// Builds one MP4 box: a 4-byte big-endian size that counts its own 8-byte header, the 4-byte type,
// then filler. box("ftyp", 24) is 32 bytes long and says 32. The type must have at least four
// characters, since exactly four are copied.
QByteArray box(const char* type, int payload) {
    QByteArray b(8, '\0');
    qToBigEndian<quint32>(quint32(8 + payload), b.data());
    memcpy(b.data() + 4, type, 4);
    return b + QByteArray(payload, 'x');
}
} // namespace

class TestMediaStream : public QObject {
    Q_OBJECT
  private slots:
    void startsEarlyOnlyWithTheIndexFirst_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("early");
        const QByteArray ftyp = box("ftyp", 24);
        QTest::newRow("index first, media after it")
            << ftyp + box("moov", 500) + box("mdat", 300) << true;
        // Only 100 bytes of the 308-byte mdat box have arrived, below the 200 that the test passes
        // to canStartEarly; the row above has all 308.
        QTest::newRow("index first, too little after it")
            << ftyp + box("moov", 500) + box("mdat", 300).left(100) << false;
        QTest::newRow("index cut off") << ftyp + box("moov", 500).left(200) << false;
        QTest::newRow("index at the end") << ftyp + box("mdat", 300) + box("moov", 500) << false;
        QTest::newRow("not an MP4") << QByteArray(2000, 'z') << false;
        QTest::newRow("empty") << QByteArray() << false;
    }
    void startsEarlyOnlyWithTheIndexFirst() {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, early);
        MediaStream s;
        s.append(bytes);
        QCOMPARE(s.canStartEarly(200), early);
    }

    // Everything runs on the thread that owns the stream, so a read that waited here would hang
    // the test: nobody else could append.
    void readsWhatArrivedWithoutWaitingOnItsOwnThread() {
        MediaStream s;
        QVERIFY(s.open(QIODevice::ReadOnly));
        s.setExpectedSize(10);
        QCOMPARE(s.size(), 10);
        s.append("abcd");
        QCOMPARE(s.read(10), QByteArray("abcd"));
        QCOMPARE(s.read(10), QByteArray()); // nothing more yet, and no wait
        QVERIFY(!s.atEnd());
        s.append("efghij");
        s.finish();
        QVERIFY(s.seek(2));
        QCOMPARE(s.readAll(), QByteArray("cdefghij"));
        QVERIFY(s.atEnd());
    }

    void readerElsewhereWaitsForBytesAndWakesOnFailure() {
        MediaStream s;
        QVERIFY(s.open(QIODevice::ReadOnly));
        QByteArray got;
        qint64 last = 0;
        // Polled by the test while the reader runs, hence atomic. The plain got and last are
        // looked at only after wait() has seen the thread end.
        std::atomic<int> readBytes{0};
        QThread* reader = QThread::create([&] {
            char buf[16];
            while ((last = s.read(buf, sizeof buf)) > 0) {
                got.append(buf, last);
                readBytes += int(last);
            }
        });
        reader->start();
        // Gives the reader time to block in read() on an empty stream, so that append() has to
        // wake it.
        QTest::qWait(50);
        s.append("hello");
        QTRY_COMPARE(readBytes.load(), 5);
        s.fail(); // as when the player goes away mid-download
        QVERIFY(reader->wait(2000));
        delete reader;
        QCOMPARE(got, QByteArray("hello"));
        QCOMPARE(last, -1);
    }
};

QTEST_MAIN(TestMediaStream)
#include "tst_media_stream.moc"
