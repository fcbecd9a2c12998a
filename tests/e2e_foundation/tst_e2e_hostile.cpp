// The real HTTPS adapter against a scripted TLS server that behaves as a hostile or broken
// school server would: redirects to another host, bodies that never end, pictures that decode
// to more than any screen shows, and replies that trickle in one byte at a time.
#include "ScriptedTlsServer.h"
#include "app/RequestLayer.h"
#include "platform/HttpRules.h"
#include "platform/qt/QtHttp.h"
#include "testsupport/CoreTestPlatform.h"
#include <QFile>
#include <QImage>
#include <QtTest>
#include <optional>

using namespace zuvo;

namespace {

// The request kinds of the app, plus the two streamed downloads.
enum class Kind { Get, Form, Json, Picture, Sound, Video, Document };

// The request kind the adapter is sent for each (the streamed downloads are Files).
RequestKind requestKind(Kind kind) {
    switch (kind) {
    case Kind::Form:
        return RequestKind::FormPost;
    case Kind::Json:
        return RequestKind::JsonPost;
    case Kind::Picture:
        return RequestKind::Texture;
    case Kind::Sound:
        return RequestKind::Audio;
    case Kind::Video:
    case Kind::Document:
        return RequestKind::File;
    default:
        return RequestKind::Get;
    }
}

// What a video stream is asked to bring at most.
constexpr qint64 kVideoLimit = 1 << 20;

} // namespace

class E2eHostile : public QObject {
    Q_OBJECT
    std::unique_ptr<CoreTestPlatform> tp;
    std::unique_ptr<QtHttp> http;
    ScriptedTlsServer* server = nullptr;
    ScriptedTlsServer* canary = nullptr; // another host: nothing may ever reach it

    // Sends one request of `kind` to `path`; `done` gets its outcome unless `ctx` dies first.
    void start(Kind kind, const QString& path, QObject* ctx, ReplyHandler done) {
        const QString url = server->base() + path;
        Request req;
        req.url = url;
        req.kind = requestKind(kind);
        switch (kind) {
        case Kind::Form:
            req.form = Form().add("Account", "s1001").add("Password", "pass1001").parts();
            break;
        case Kind::Json:
            req.json = R"({"userId":"s1001","fileUpload":[1,2,3]})";
            break;
        case Kind::Video: {
            StreamHandlers h;
            h.done = std::move(done);
            http->stream(url, kVideoLimit, ctx, h);
            return;
        }
        case Kind::Document:
            downloadToFile(url, documentPath(), ctx, std::move(done));
            return;
        default:
            break;
        }
        http->send(req, ctx, std::move(done));
    }
    // The same, waiting for the outcome (`timeoutMs` of real time).
    std::optional<Reply> run(Kind kind, const QString& path, int timeoutMs = 15000) {
        std::optional<Reply> out;
        QObject ctx;
        start(kind, path, &ctx, [&](const Reply& r) { out = r; });
        (void)QTest::qWaitFor([&] { return out.has_value(); }, timeoutMs);
        return out;
    }
    QString documentPath() const { return tp->dir.path() + QStringLiteral("/docs/a.pdf"); }

  private slots:
    void init() {
        tp = std::make_unique<CoreTestPlatform>();
        http = std::make_unique<QtHttp>();
        QVERIFY(http->addTrustedCa(QString::fromLocal8Bit(qgetenv("ZUVO_CERT_DIR")) + "/ca.pem"));
        Platform p = platform();
        p.http = http.get();
        installPlatform(p);
        server = new ScriptedTlsServer;
        canary = new ScriptedTlsServer;
        QVERIFY2(server->listen(), qPrintable(server->errorString()));
        QVERIFY2(canary->listen(), qPrintable(canary->errorString()));
        canary->answer("/steal", ScriptedTlsServer::ok("stolen"));
    }
    void cleanup() {
        delete server;
        delete canary;
        http.reset();
        tp.reset();
    }

    void redirectsNeverLeaveTheHost_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("status");
        const std::pair<const char*, Kind> kinds[] = {
            {"GET", Kind::Get},          {"form post", Kind::Form}, {"JSON post", Kind::Json},
            {"picture", Kind::Picture},  {"sound", Kind::Sound},    {"video", Kind::Video},
            {"document", Kind::Document}};
        for (const auto& [name, kind] : kinds)
            for (int status : {301, 302, 303, 307, 308})
                QTest::addRow("%s %d", name, status) << int(kind) << status;
    }
    void redirectsNeverLeaveTheHost() {
        QFETCH(int, kind);
        QFETCH(int, status);
        server->redirect("/api/x", status, canary->base() + "/steal");
        const auto r = run(Kind(kind), "/api/x");
        QVERIFY(r.has_value());
        QVERIFY(r->failed);
        QVERIFY2(r->error.contains("Redirect refused"), qPrintable(r->error));
        QCOMPARE(canary->hits.size(), 0);
        QCOMPARE(server->hits.size(), 1);
        QVERIFY(!QFile::exists(documentPath()));
    }

    // Another name for the same loopback server, another port, or plain HTTP: each is another
    // host, and a password posted to the first must not follow.
    void redirectTargetsThatAreAnotherHost_data() {
        QTest::addColumn<QString>("to");
        QTest::newRow("plain http, same port") << "http://127.0.0.1:%1/steal";
        QTest::newRow("another host name") << "https://localhost:%1/steal";
        QTest::newRow("a user part") << "https://evil@127.0.0.1:%1/steal";
        QTest::newRow("relative, network path") << "//localhost:%1/steal";
    }
    void redirectTargetsThatAreAnotherHost() {
        QFETCH(QString, to);
        server->redirect("/api/x", 307, to.arg(server->port()));
        server->answer("/steal", ScriptedTlsServer::ok("stolen"));
        const auto r = run(Kind::Form, "/api/x");
        QVERIFY(r.has_value());
        QVERIFY(r->failed);
        QCOMPARE(server->count("/steal"), 0);
    }

    // On the same host a redirect is followed, a 307 post with its body.
    void redirectsOnTheSameHostAreFollowed_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("method");
        QTest::newRow("GET 302") << int(Kind::Get) << 302 << QByteArray("GET");
        QTest::newRow("form post 307") << int(Kind::Form) << 307 << QByteArray("POST");
        QTest::newRow("picture 308") << int(Kind::Picture) << 308 << QByteArray("GET");
    }
    void redirectsOnTheSameHostAreFollowed() {
        QFETCH(int, kind);
        QFETCH(int, status);
        QFETCH(QByteArray, method);
        server->redirect("/api/x", status, "/api/y");
        server->answer("/api/y",
                       Kind(kind) == Kind::Picture
                           ? ScriptedTlsServer::ok(ScriptedTlsServer::png(4, 3), "image/png")
                           : ScriptedTlsServer::ok("{\"ok\":1}"));
        const auto r = run(Kind(kind), "/api/x");
        QVERIFY(r.has_value());
        QVERIFY2(!r->failed, qPrintable(r->error));
        QCOMPARE(server->count("/api/y"), 1);
        QCOMPARE(server->hits.last().method, method);
        if (method == "POST") QCOMPARE(server->hits.last().body, server->hits.first().body);
        if (Kind(kind) == Kind::Picture) QCOMPARE(r->picture.size(), QSize(4, 3));
    }

    // Bodies that never end fail at their kind's limit; nothing is kept of them. The app reads
    // no faster than it takes the body in, so the server can hand over little more than the
    // limit: what the buffers on the way hold (its own queue, the kernel's socket buffers, the
    // app's read buffer). A reply read unthrottled has the server write hundreds of MiB, held
    // in the app's memory, before the limit is seen.
    void endlessBodiesFailAtTheirLimit_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("chunked");
        QTest::addColumn<bool>("redirected"); // first a redirect on the same host
        QTest::newRow("chunked JSON") << int(Kind::Get) << true << false;
        QTest::newRow("JSON post reply") << int(Kind::Json) << true << false;
        QTest::newRow("form post reply") << int(Kind::Form) << true << false;
        QTest::newRow("redirected GET") << int(Kind::Get) << true << true;
        QTest::newRow("picture") << int(Kind::Picture) << false << false;
        QTest::newRow("chunked picture") << int(Kind::Picture) << true << false;
        QTest::newRow("sound") << int(Kind::Sound) << false << false;
        QTest::newRow("video") << int(Kind::Video) << true << false;
    }
    void endlessBodiesFailAtTheirLimit() {
        QFETCH(int, kind);
        QFETCH(bool, chunked);
        QFETCH(bool, redirected);
        const QByteArray path = redirected ? "/api/y" : "/api/x";
        if (redirected) server->redirect("/api/x", 307, "/api/y");
        if (chunked)
            server->endlessChunked(path, "application/json");
        else
            server->endless(path, "HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n",
                            QByteArray(64 << 10, 'x'));
        // Only the size limit may end these: no whole-reply deadline, which under emulation
        // (the arm64 suite runs under qemu-user) a loaded machine could reach first.
        HttpLimits limits = http->limits();
        limits.replyDeadlineMs = 0;
        http->setLimits(limits);
        const auto r = run(Kind(kind), "/api/x", 60000);
        QVERIFY(r.has_value());
        QVERIFY(r->failed);
        QVERIFY2(r->error.contains("too large"), qPrintable(r->error));
        QVERIFY(r->bytes.isEmpty());
        QVERIFY(r->text().isEmpty());
        const qint64 limit = Kind(kind) == Kind::Video
                                 ? kVideoLimit
                                 : http->limits().limitFor(requestKind(Kind(kind)));
        const qint64 onTheWay = qint64(40) << 20;
        QVERIFY2(server->bytesWritten < limit + onTheWay,
                 qPrintable(QStringLiteral("the server wrote %1 bytes for a limit of %2")
                                .arg(server->bytesWritten)
                                .arg(limit)));
    }

    // A picture's limit is what a screen needs, not the download limit of documents.
    void pictureLimits_data() {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QString>("error"); // empty: the picture is shown
        QTest::newRow("declared 17 MiB")
            << QByteArray("HTTP/1.1 200 OK\r\nContent-Length: 17825792\r\n\r\n") +
                   QByteArray(1 << 20, 'x')
            << "too large";
        QTest::newRow("87 KB that decodes to 5000 x 5000")
            << ScriptedTlsServer::ok(ScriptedTlsServer::png(5000, 5000), "image/png")
            << "Picture too large";
        QTest::newRow("one pixel over the cap")
            << ScriptedTlsServer::ok(ScriptedTlsServer::png(2049, 2048), "image/png")
            << "Picture too large";
        QTest::newRow("at the cap")
            << ScriptedTlsServer::ok(ScriptedTlsServer::png(2048, 2048), "image/png") << "";
    }
    void pictureLimits() {
        QFETCH(QByteArray, answer);
        QFETCH(QString, error);
        server->answer("/p.png", answer);
        const auto r = run(Kind::Picture, "/p.png");
        QVERIFY(r.has_value());
        QCOMPARE(r->failed, !error.isEmpty());
        if (error.isEmpty()) {
            QCOMPARE(r->picture.size(), QSize(2048, 2048));
        } else {
            QVERIFY2(r->error.contains(error), qPrintable(r->error));
            QVERIFY(r->picture.isNull());
        }
    }

    // A document streams into its file; one that breaks off leaves no file behind.
    void documentsStreamToTheirFile() {
        const QByteArray pdf = "%PDF-1.4 " + QByteArray(300000, 'p');
        server->answer("/ok.pdf", ScriptedTlsServer::ok(pdf, "application/pdf"));
        server->answer("/cut.pdf",
                       "HTTP/1.1 200 OK\r\nContent-Length: 900000\r\n\r\n" + pdf.left(1000));
        auto r = run(Kind::Document, "/cut.pdf");
        QVERIFY(r.has_value());
        QVERIFY(r->failed);
        QVERIFY(!QFile::exists(documentPath()));
        r = run(Kind::Document, "/ok.pdf");
        QVERIFY2(!r->failed, qPrintable(r->error));
        QFile f(documentPath());
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), pdf);
        QVERIFY(!(f.permissions() & (QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther)));
    }

    // One byte every 50 ms never trips the 60 s idle time-out. Replies and pictures have a
    // deadline for the whole transfer; sounds, videos and documents must keep a minimum rate.
    // The deadlines run on the test's clock: a minute passes at once.
    void slowRepliesEnd_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("error");
        QTest::newRow("GET") << int(Kind::Get) << "took too long";
        QTest::newRow("form post") << int(Kind::Form) << "took too long";
        QTest::newRow("JSON post") << int(Kind::Json) << "took too long";
        QTest::newRow("picture") << int(Kind::Picture) << "took too long";
        QTest::newRow("sound") << int(Kind::Sound) << "too slow";
        QTest::newRow("video") << int(Kind::Video) << "too slow";
        QTest::newRow("document") << int(Kind::Document) << "too slow";
    }
    void slowRepliesEnd() {
        QFETCH(int, kind);
        QFETCH(QString, error);
        http->setScheduler(&tp->clock);
        server->trickle("/api/x", "HTTP/1.1 200 OK\r\nContent-Length: 100000\r\n\r\n",
                        QByteArray(100000, '['), 50);
        std::optional<Reply> got;
        QObject ctx;
        start(Kind(kind), "/api/x", &ctx, [&](const Reply& r) { got = r; });
        QTRY_COMPARE(server->hits.size(), 1);
        QTRY_VERIFY(server->bytesWritten > 60);
        QVERIFY(!got.has_value());
        tp->clock.advance(59.5, 0.5);
        QTest::qWait(100);
        QVERIFY(!got.has_value());
        tp->clock.advance(21, 0.5);
        QTRY_VERIFY(got.has_value());
        QVERIFY(got->failed);
        QVERIFY2(got->error.contains(error), qPrintable(got->error));
        QVERIFY(!QFile::exists(documentPath()));
    }

    // The deadline is a setting: on the real clock, a short one ends a trickle in time.
    void deadlineOnTheRealClock() {
        HttpLimits limits;
        limits.replyDeadlineMs = 500;
        http->setLimits(limits);
        server->trickle("/api/x", "HTTP/1.1 200 OK\r\nContent-Length: 1000\r\n\r\n",
                        QByteArray(1000, '['), 100);
        QElapsedTimer t;
        t.start();
        const auto r = run(Kind::Get, "/api/x", 10000);
        QVERIFY(r.has_value());
        QVERIFY(r->failed);
        QVERIFY2(r->error.contains("took too long"), qPrintable(r->error));
        QVERIFY(t.elapsed() >= 450);
    }
};

QTEST_GUILESS_MAIN(E2eHostile)
#include "tst_e2e_hostile.moc"
