// Both Http adapters: no callback once the context is gone. The real adapter runs against a
// tiny scripted HTTP server on loopback (the TLS path is covered by the end-to-end tests).
#include "platform/HttpRules.h"
#include "platform/fake/FakeHttp.h"
#include "platform/qt/QtHttp.h"
#include "testsupport/CoreTestPlatform.h"
#include <QElapsedTimer>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <optional>

using namespace zuvo;

namespace {

// Answers each connection with `answer` once the request head (and body) has arrived; an
// empty answer keeps the connection open without a reply.
class ScriptedServer : public QObject {
  public:
    // Raw bytes written to the socket as they stand, status line and headers included. It is read
    // when a request completes, so a test sets it before sending.
    QByteArray answer;
    // True makes the server's close mark the end of the body, which the rows without a
    // Content-Length depend on. False leaves the closing to the client, so a disconnect then shows
    // that the client gave up.
    bool closeAfterAnswer = true;
    // Each entry is one complete request as received: head, blank line and body. Nothing is added
    // for a half-received request, so waiting on the size of this list means waiting until a
    // request is fully here.
    QList<QByteArray> requests;
    int connections = 0;
    // Counts closed connections whichever side closed them. Where the server never closes by
    // itself, a 1 here proves that the client dropped the transfer.
    int disconnects = 0;

    // Listening without a port lets the system pick a free one, which url() then puts into the
    // address, so tests running side by side don't collide.
    ScriptedServer() {
        QVERIFY(m_server.listen(QHostAddress::LocalHost));
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            // One signal can stand for several waiting connections, so the loop takes them until
            // none is left.
            while (QTcpSocket* sock = m_server.nextPendingConnection()) {
                ++connections;
                connect(sock, &QTcpSocket::disconnected, this, [this, sock] {
                    ++disconnects;
                    // The socket is still emitting its own signal here, so it may only be deleted
                    // on a later turn of the event loop.
                    sock->deleteLater();
                });
                connect(sock, &QTcpSocket::readyRead, this, [this, sock] { onRead(sock); });
            }
        });
    }
    QString url(const QString& path) const {
        return QStringLiteral("http://127.0.0.1:%1%2").arg(m_server.serverPort()).arg(path);
    }

  private:
    // TCP may deliver a request in pieces, so the bytes gather in a buffer for each socket and
    // every call checks again whether the request is whole. Until then it returns and waits for
    // the next readyRead.
    void onRead(QTcpSocket* sock) {
        QByteArray& buf = m_buffers[sock];
        buf += sock->readAll();
        const qsizetype head = buf.indexOf("\r\n\r\n");
        if (head < 0) return;
        // Stays 0 for a request without a Content-Length, such as a GET, which is then complete at
        // its blank line.
        qsizetype length = 0;
        for (const QByteArray& line : buf.left(head).split('\n'))
            if (line.toLower().startsWith("content-length:"))
                length = line.mid(15).trimmed().toLongLong();
        // head is where the blank line starts and 4 is its length. The body "content=1%2B1+%3D+2"
        // has 19 bytes, so that request is whole at head + 4 + 19.
        if (buf.size() < head + 4 + length) return;
        requests << buf;
        // A further request on the same connection must start with an empty buffer.
        buf.clear();
        // The request is already recorded at this point, so a test can see it arrive even though
        // no reply follows.
        if (answer.isEmpty()) return;
        sock->write(answer);
        // disconnectFromHost() first sends what is still waiting to be written, so the client gets
        // the whole answer before the close.
        if (closeAfterAnswer) sock->disconnectFromHost();
    }
    QTcpServer m_server;
    QHash<QTcpSocket*, QByteArray> m_buffers;
};

Request get(const QString& url) {
    Request r;
    r.url = url;
    return r;
}

} // namespace

// Each test builds its own server and adapter, so no state passes from one to the next. Client and
// server live in the same thread and both need its event loop: the QTRY macros and qWait() keep it
// turning, while a blocking wait would stall both sides.
class TestHttp : public QObject {
    Q_OBJECT

  private slots:
    // The fake numbers requests from 0 in the order sent. Request 0 has no answer yet, request 1
    // has a routed answer on its way, and request 2 has no context. Deleting the screen must drop
    // the first two, in whichever state they are, and leave only 2 pending.
    void fakeDropsRepliesForDestroyedContext() {
        CoreTestPlatform tp;
        auto* screen = new QObject;
        int calls = 0;
        tp.http.send(get("https://api.test/api/a"), screen, [&](const Reply&) { ++calls; });
        tp.http.route("/api/b", FakeReply::json("{}"));
        tp.http.send(get("https://api.test/api/b"), screen, [&](const Reply&) { ++calls; });
        tp.http.send(get("https://api.test/api/c"), nullptr, [&](const Reply&) { ++calls; });
        delete screen;
        QCOMPARE(tp.http.pending(), QList<int>({2}));
        QVERIFY(!tp.http.reply(0, FakeReply::json("{}")));
        // Gives the routed answer to /api/b its chance to arrive, so that the zero below means it
        // was dropped and not merely late.
        tp.settle();
        QCOMPARE(calls, 0);
        QVERIFY(tp.http.reply(2, FakeReply::json("{}"))); // no context: always answered
        QCOMPARE(calls, 1);
        QVERIFY(!tp.http.reply(2, FakeReply::json("{}"))); // answered once only
    }

    void fakeRoutesAnswerLater() {
        CoreTestPlatform tp;
        QObject ctx;
        QString got;
        // The pattern asks for %20 while the request is written with a plain space, so routes are
        // matched against the encoded address. The final "b" is not covered by the pattern, which
        // shows that a match need not reach the end.
        tp.http.route("/api/x/.*%20", FakeReply::text("routed"));
        tp.http.send(get("https://api.test/api/x/a b"), &ctx,
                     [&](const Reply& r) { got = r.text(); });
        QVERIFY(got.isEmpty()); // never inside send()
        tp.settle(1);
        QCOMPARE(got, QString("routed"));
    }

    void realDropsReplyForDestroyedContext() {
        ScriptedServer server; // never answers
        QtHttp http;
        auto* screen = new QObject;
        int calls = 0;
        http.send(get(server.url("/api/slow")), screen, [&](const Reply&) { ++calls; });
        // The screen may only go once the request has reached the server; otherwise the test would
        // not show a running transfer being aborted.
        QTRY_COMPARE(server.requests.size(), 1);
        delete screen;
        QTRY_COMPARE(server.disconnects, 1); // the request was aborted
        // Leaves time for a late callback, which would otherwise come after the check and go
        // unnoticed.
        QTest::qWait(50);
        QCOMPARE(calls, 0);
    }

    // A "*" in the error column stands for some error that is not empty, and in the text column
    // for a text that is not compared.
    void realOutcome_data() {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<bool>("failed");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("error");
        QTest::addColumn<QString>("text");
        // The two bytes A4 A4 are one character in Big5, so the text only comes out right if the
        // charset of the Content-Type header is used for decoding.
        QTest::newRow("200 in big5")
            << QByteArray("HTTP/1.1 200 OK\r\nContent-Type: text/plain; "
                          "charset=big5\r\nContent-Length: 2\r\n\r\n\xA4\xA4")
            << false << 200 << ""
            << "中";
        QTest::newRow("404 with body")
            << QByteArray("HTTP/1.1 404 Not Found\r\nContent-Length: 4\r\n\r\nnope") << true << 404
            << "HTTP/1.1 404 Not Found"
            << "nope";
        QTest::newRow("500")
            << QByteArray("HTTP/1.1 500 Internal Server Error\r\nContent-Length: 0\r\n\r\n") << true
            << 500 << "HTTP/1.1 500 Internal Server Error"
            << "";
        // Five of the 100 declared bytes arrive before the close. Although the server said 200,
        // the reply has to report status 0, because the transfer never finished.
        QTest::newRow("connection dropped mid-body")
            << QByteArray("HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\n{\"a\":") << true << 0
            << "*"
            << "*";
    }
    void realOutcome() {
        QFETCH(QByteArray, answer);
        QFETCH(bool, failed);
        QFETCH(int, status);
        QFETCH(QString, error);
        QFETCH(QString, text);
        ScriptedServer server;
        server.answer = answer;
        QtHttp http;
        QObject ctx;
        // Empty until the callback runs, which tells "no reply yet" apart from a reply whose
        // fields hold their defaults.
        std::optional<Reply> got;
        http.send(get(server.url("/api/x")), &ctx, [&](const Reply& r) { got = r; });
        QTRY_VERIFY(got.has_value());
        QCOMPARE(got->failed, failed);
        QCOMPARE(got->status, status);
        if (error == "*")
            QVERIFY(!got->error.isEmpty());
        else
            QCOMPARE(got->error, error);
        if (text != "*") QCOMPARE(got->text(), text);
    }

    // Replies over their limit fail before they are read whole (10 bytes for replies, 100 for
    // downloads here).
    void realReplyLimits_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<bool>("failed");
        // The server keeps the connection open and the rest of the body back: only the client
        // dropping the transfer ends it.
        QTest::addColumn<bool>("heldOpen");
        // Exactly 10 bytes pass and the 11 of the next row fail, so the limit itself is still
        // allowed.
        QTest::newRow("reply within the limit")
            << int(RequestKind::Get)
            << QByteArray("HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\n0123456789") << false
            << false;
        QTest::newRow("reply declared over the limit")
            << int(RequestKind::Get)
            << QByteArray("HTTP/1.1 200 OK\r\nContent-Length: 11\r\n\r\n0123456789X") << true
            << false;
        // Only 4 bytes ever arrive, fewer than the limit, so the declared length alone has to
        // bring the refusal.
        QTest::newRow("reply declared over the limit, the rest held back")
            << int(RequestKind::Get)
            << QByteArray("HTTP/1.1 200 OK\r\nContent-Length: 1000000\r\n\r\n0123") << true << true;
        // Without a Content-Length the body ends at the close, and the client can only notice the
        // excess by counting: 16 bytes against 10.
        QTest::newRow("reply undeclared, over the limit")
            << int(RequestKind::FormPost)
            << QByteArray("HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n0123456789ABCDEF") << true
            << false;
        // These 16 bytes would fail under the reply limit of 10 but fit into the 100 for
        // downloads.
        QTest::newRow("download has its own larger limit")
            << int(RequestKind::File)
            << QByteArray("HTTP/1.1 200 OK\r\nContent-Length: 16\r\n\r\n0123456789ABCDEF") << false
            << false;
        // The + binds tighter than <<, so head and body are joined into one column value: 101
        // bytes, one more than allowed.
        QTest::newRow("download over its limit")
            << int(RequestKind::Texture)
            << QByteArray("HTTP/1.1 200 OK\r\nContent-Length: 101\r\n\r\n") + QByteArray(101, 'x')
            << true << false;
    }
    void realReplyLimits() {
        QFETCH(int, kind);
        QFETCH(QByteArray, answer);
        QFETCH(bool, failed);
        QFETCH(bool, heldOpen);
        ScriptedServer server;
        server.answer = answer;
        server.closeAfterAnswer = !heldOpen;
        QtHttp http;
        HttpLimits limits;
        limits.replyBytes = 10;
        limits.downloadBytes = 100;
        limits.pictureBytes = 100;
        http.setLimits(limits);
        QObject ctx;
        std::optional<Reply> got;
        Request req = get(server.url("/api/x"));
        req.kind = RequestKind(kind);
        http.send(req, &ctx, [&](const Reply& r) { got = r; });
        QTRY_VERIFY(got.has_value());
        QCOMPARE(got->failed, failed);
        // A refused reply keeps neither the server's 200 nor the part of the body already
        // received.
        if (failed) {
            QCOMPARE(got->status, 0);
            QVERIFY2(got->error.contains("too large"), qPrintable(got->error));
            QVERIFY(got->bytes.isEmpty());
            // The client itself closed the connection it refused.
            if (heldOpen) QTRY_COMPARE(server.disconnects, 1);
        } else {
            QCOMPARE(got->bytes, answer.mid(answer.indexOf("\r\n\r\n") + 4));
            // A document is kept once, as bytes; a reply to read also gets its text.
            QCOMPARE(got->text().isEmpty(), kind == int(RequestKind::File));
        }
    }

    // A server that accepts and then stalls: the transfer fails after the time-out.
    void realStalledTransferTimesOut_data() {
        // The second row sends 5 of 100 bytes and then falls silent, so a transfer that has begun
        // must time out as well.
        QTest::addColumn<QByteArray>("answer");
        QTest::newRow("no answer at all") << QByteArray();
        QTest::newRow("stalls mid-body")
            << QByteArray("HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\n{\"a\":");
    }
    void realStalledTransferTimesOut() {
        QFETCH(QByteArray, answer);
        ScriptedServer server;
        server.answer = answer;
        server.closeAfterAnswer = false;
        QtHttp http;
        HttpLimits limits;
        limits.transferTimeoutMs = 300;
        http.setLimits(limits);
        QObject ctx;
        std::optional<Reply> got;
        QElapsedTimer t;
        t.start();
        http.send(get(server.url("/api/x")), &ctx, [&](const Reply& r) { got = r; });
        QTRY_VERIFY_WITH_TIMEOUT(got.has_value(), 5000);
        // The limit is 300 ms; checking for 250 leaves room for timers that fire a little early,
        // yet still catches a failure that did not wait.
        QVERIFY(t.elapsed() >= 250);
        QVERIFY(got->failed);
        QCOMPARE(got->status, 0);
        QVERIFY2(got->error.contains("timed out"), qPrintable(got->error));
        // A second connection would mean that the request had been repeated after the time-out.
        QCOMPARE(server.connections, 1);
    }

    void realDefaultLimits() {
        const HttpLimits limits;
        // Shifting by 20 multiplies by 1,048,576, so this is 16 MiB. The qint64 gives both sides
        // the same type, which QCOMPARE needs.
        QCOMPARE(limits.replyBytes, qint64(16) << 20);
        QCOMPARE(limits.transferTimeoutMs, 60000);
        QVERIFY(limits.downloadBytes > limits.replyBytes);
        // A picture and a sound are held in memory: their limits stay well under the 256 MiB
        // a streamed document may have.
        QCOMPARE(limits.limitFor(RequestKind::Texture), qint64(16) << 20);
        QCOMPARE(limits.limitFor(RequestKind::Audio), qint64(32) << 20);
        QCOMPARE(limits.limitFor(RequestKind::File), qint64(256) << 20);
        QCOMPARE(limits.replyDeadlineMs, 60000);
    }

    void realConnectionRefused() {
        quint16 port = 0;
        {
            // Listening for a moment finds a free port. The probe closes at the end of this block,
            // before the request is sent, so nothing answers there and the connection is refused.
            QTcpServer probe;
            QVERIFY(probe.listen(QHostAddress::LocalHost));
            port = probe.serverPort();
        }
        QtHttp http;
        QObject ctx;
        std::optional<Reply> got;
        http.send(get(QStringLiteral("http://127.0.0.1:%1/api/x").arg(port)), &ctx,
                  [&](const Reply& r) { got = r; });
        QTRY_VERIFY(got.has_value());
        QVERIFY(got->failed);
        QCOMPARE(got->status, 0);
        QVERIFY(!got->error.isEmpty());
    }

    // Streamed downloads: pieces only for an accepted body within the limit (10 bytes here).
    void realStreamOutcome_data() {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<bool>("failed");
        QTest::addColumn<QByteArray>("pieces");
        // The length handed to started: -1 when the server declares none, and -2, the test's own
        // starting value, when started must not be called at all.
        QTest::addColumn<qint64>("expected");
        QTest::newRow("within the limit")
            << QByteArray("HTTP/1.1 200 OK\r\nContent-Length: 5\r\n\r\nvideo") << false
            << QByteArray("video") << qint64(5);
        QTest::newRow("declared over the limit")
            << QByteArray("HTTP/1.1 200 OK\r\nContent-Length: 11\r\n\r\n0123456789X") << true
            << QByteArray() << qint64(-2);
        // Nothing tells the client beforehand that the body is too long, so started is called and
        // some pieces may be handed over before the limit is passed. How many depends on how the
        // bytes arrive, hence the "*".
        QTest::newRow("undeclared, over the limit")
            << QByteArray("HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n0123456789ABCDEF") << true
            << QByteArray("*") << qint64(-1);
        // The 4 bytes are within the limit, so it is the status that keeps the error page from
        // being passed on as data.
        QTest::newRow("error status")
            << QByteArray("HTTP/1.1 404 Not Found\r\nContent-Length: 4\r\n\r\nnope") << true
            << QByteArray() << qint64(-2);
    }
    void realStreamOutcome() {
        QFETCH(QByteArray, answer);
        QFETCH(bool, failed);
        QFETCH(QByteArray, pieces);
        QFETCH(qint64, expected);
        ScriptedServer server;
        server.answer = answer;
        QtHttp http;
        QObject ctx;
        std::optional<Reply> got;
        QByteArray data;
        qint64 started = -2;
        StreamHandlers h;
        h.started = [&](qint64 n) { started = n; };
        h.data = [&](const QByteArray& p) { data += p; };
        h.done = [&](const Reply& r) { got = r; };
        // The limit of 10 goes in with the call; setLimits() is not used here.
        http.stream(server.url("/v.mp4"), 10, &ctx, h);
        QTRY_VERIFY(got.has_value());
        QCOMPARE(got->failed, failed);
        QCOMPARE(started, expected);
        if (pieces == "*")
            QVERIFY(data.size() <= 10); // never more than the limit handed over
        else
            QCOMPARE(data, pieces);
        if (failed) QVERIFY(!got->error.isEmpty());
    }

    void realStreamAbortsWithItsContext() {
        ScriptedServer server; // never answers
        QtHttp http;
        auto* screen = new QObject;
        int calls = 0;
        StreamHandlers h;
        // The server stays silent, so the only call that could come is one reporting the abort
        // itself, and that must not reach a screen that is gone.
        h.done = [&](const Reply&) { ++calls; };
        http.stream(server.url("/v.mp4"), 100, screen, h);
        QTRY_COMPARE(server.requests.size(), 1);
        delete screen;
        QTRY_COMPARE(server.disconnects, 1);
        QTest::qWait(50);
        QCOMPARE(calls, 0);
    }

    void realSendsFormAndJsonBodies() {
        ScriptedServer server;
        server.answer = "HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok";
        QtHttp http;
        QObject ctx;
        int done = 0;
        Request form;
        form.kind = RequestKind::FormPost;
        form.url = server.url("/api/post/王 明");
        FormPart a;
        a.name = "content";
        a.value = "1+1 = 2";
        form.form = {a};
        // Only successes are counted, so a failed request lets the wait below run out.
        http.send(form, &ctx, [&](const Reply& r) { done += r.failed ? 0 : 1; });
        // The second request is sent after the first is done, which fixes their order in
        // server.requests.
        QTRY_COMPARE(done, 1);
        Request json;
        json.kind = RequestKind::JsonPost;
        json.url = server.url("/api/json");
        json.json = R"({"t":"中"})";
        http.send(json, &ctx, [&](const Reply& r) { done += r.failed ? 0 : 1; });
        QTRY_COMPARE(done, 2);
        QCOMPARE(server.requests.size(), 2);
        const QByteArray f = server.requests[0];
        // The path is percent-encoded as UTF-8, with the space as %20. In the form body below, a
        // space becomes a plus sign, so a real plus has to go out as %2B and the equals sign as
        // %3D.
        QVERIFY2(f.startsWith("POST /api/post/%E7%8E%8B%20%E6%98%8E HTTP/1.1\r\n"), f.constData());
        QVERIFY(f.contains("\r\nContent-Type: application/x-www-form-urlencoded\r\n"));
        QVERIFY(f.endsWith("\r\n\r\ncontent=1%2B1+%3D+2"));
        const QByteArray j = server.requests[1];
        QVERIFY(j.startsWith("POST /api/json HTTP/1.1\r\n"));
        QVERIFY(j.contains("\r\nContent-Type: application/json\r\n"));
        QVERIFY(j.endsWith("\r\n\r\n{\"t\":\"\xE4\xB8\xAD\"}"));
    }

    // A form with a file streamed from disk goes out with the part headers of the in-memory
    // writer, byte for byte but the boundary: names with quotes escaped, file name and type.
    void realStreamedFormMatchesTheWriter() {
        ScriptedServer server;
        server.answer = "HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok";
        QTemporaryDir dir;
        QFile file(dir.filePath("photo.png"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("\x89PNG picture bytes");
        // Closing writes out what is still buffered; the adapter opens the file by its path and
        // must find all of it.
        file.close();
        FormPart text;
        text.name = QStringLiteral("Post\"Data");
        text.value = QStringLiteral("{\"t\":\"中\"}");
        FormPart picture;
        picture.name = QStringLiteral("fileUpload");
        picture.isFile = true;
        // Differs from photo.png on disk, so the test shows that the name sent is the one in the
        // part, not the one in the path.
        picture.fileName = QStringLiteral("my \"best\".png");
        picture.mimeType = QStringLiteral("image/png");
        picture.filePath = file.fileName();
        Request form;
        form.kind = RequestKind::FormPost;
        form.url = server.url("/api/up");
        // The file comes before the text, so the comparison also fails if the adapter changes the
        // order of the parts.
        form.form = {picture, text};
        QtHttp http;
        QObject ctx;
        bool done = false;
        http.send(form, &ctx, [&](const Reply& r) { done = !r.failed; });
        QTRY_VERIFY(done);
        const QByteArray wire = server.requests.value(0);
        const qsizetype head = wire.indexOf("\r\n\r\n");
        // The boundary may stand with or without quotes; the capture takes what lies between them
        // or up to the end of the line.
        QRegularExpression type("\r\ncontent-type: multipart/form-data; ?boundary=\"?([^\"\r]+)",
                                QRegularExpression::CaseInsensitiveOption);
        const QRegularExpressionMatch m = type.match(QString::fromLatin1(wire.left(head + 2)));
        QVERIFY2(m.hasMatch(), wire.left(head).constData());
        QByteArray body = wire.mid(head + 4);
        // Putting "B" in place of the captured boundary makes the body comparable with
        // encodeForm(), which is given "B" as its boundary.
        body.replace(m.captured(1).toLatin1(), "B");
        QCOMPARE(body, encodeForm(form.form, "B").body);
        // Checked against fixed text as well, because the comparison above would still pass if
        // both writers escaped quotes in the same wrong way.
        QVERIFY(body.contains("name=\"Post\\\"Data\"\r\n"));
        QVERIFY(body.contains("filename=\"my \\\"best\\\".png\"\r\n"));
    }
};

// The .moc include has to follow because the Q_OBJECT class is defined in this source file and not
// in a header.
QTEST_MAIN(TestHttp)
#include "tst_http.moc"
