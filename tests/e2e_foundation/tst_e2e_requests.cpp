// The real HTTPS adapter against the stand-in server: every request kind succeeds over TLS
// with our CA trusted, and certificates that must not be trusted fail as transport failures.
#include "StandInServer.h"
#include "app/JsonNode.h"
#include "app/RequestLayer.h"
#include "platform/Platform.h"
#include "platform/fake/CoreFakes.h"
#include "platform/qt/QtHttp.h"
#include <QSignalSpy>
#include <QtTest>
#include <optional>

using namespace zuvo;

// Each test starts its own StandInServer and its own QtHttp, so a trusted CA never carries over to
// the next test. Requests are built by make() and sent by run(), which turns the callback of
// send() into a blocking call by spinning the event loop. Only the abort test calls send() itself,
// because it needs a context it can destroy. Outcomes are read from Reply: a failure with status 0
// never got an HTTP answer, one with a code such as 404 did, and -1 is run()'s own timeout.
class E2eRequests : public QObject {
    Q_OBJECT
    FakeLog log;

    // Sends one request through a fresh adapter and waits for its outcome.
    std::optional<Reply> run(QtHttp& http, const Request& req) {
        std::optional<Reply> out;
        // Declared after out, so it is destroyed first: a reply that comes after the wait ran out
        // finds its context gone and cannot write to a dead local.
        QObject ctx;
        http.send(req, &ctx, [&](const Reply& r) { out = r; });
        (void)QTest::qWaitFor([&] { return out.has_value(); }, 15000);
        // Filling the optional on a timeout lets callers dereference the result without a check.
        if (!out) {
            Reply timedOut;
            timedOut.failed = true;
            timedOut.status = -1; // never mistaken for a transport failure
            timedOut.error = QStringLiteral("no completion within 15 s");
            out = timedOut;
        }
        return out;
    }
    Request make(RequestKind kind, const QString& url) {
        Request r;
        r.kind = kind;
        r.url = url;
        return r;
    }

  private slots:
    // The platform gets a pointer, so the log is a member that outlives every test.
    void initTestCase() {
        Platform p;
        p.log = &log;
        installPlatform(p);
    }

    // One adapter serves all the requests, one after another, since run() blocks until each has
    // its outcome.
    void everyKindSucceedsOverTls() {
        StandInServer server;
        QVERIFY2(server.start(), qPrintable(server.errorString()));
        QtHttp http;
        QVERIFY(http.addTrustedCa(server.caPath()));

        auto board =
            run(http, make(RequestKind::Get, server.officialBase() + "/api/appLogin/getBoard"));
        QVERIFY2(!board->failed, qPrintable(board->error));
        QVERIFY(JsonNode::parse(board->text())[0]["title"].isString());

        Request login = make(RequestKind::FormPost, server.officialBase() + "/api/appLogin/");
        login.form = Form()
                         .add("Account", "s1001")
                         .add("Password", "pass1001")
                         .add("type", "Quorvel_info")
                         .parts();
        auto signedIn = run(http, login);
        QVERIFY2(!signedIn->failed, qPrintable(signedIn->error));
        // A request that did not fail proves only the transfer; the verdict on the sign-in is in
        // the body.
        QCOMPARE(
            JsonNode::parse(signedIn->text())["StudentData"]["DataResponse"]["LoginResult"].text(),
            QStringLiteral("驗證成功"));

        // The test site answers on its own base, whose URLs carry "//api/".
        auto testBoard =
            run(http, make(RequestKind::Get, server.testBase() + "/api/appLogin/getBoard"));
        QVERIFY2(!testBoard->failed, qPrintable(testBoard->error));

        auto photo = run(
            http, make(RequestKind::Texture, server.officialBase() + "/uploads/photos/s1001.png"));
        QVERIFY2(!photo->failed, qPrintable(photo->error));
        QCOMPARE(photo->picture.size(), QSize(256, 256));

        auto sound = run(
            http, make(RequestKind::Audio, server.officialBase() + "/uploads/sounds/hello.mp3"));
        QVERIFY2(!sound->failed, qPrintable(sound->error));
        // QVERIFY leaves the test on failure, so the next line never reads through an empty sound.
        QVERIFY(sound->sound);
        QVERIFY(sound->sound->data.size() > 1000);

        auto missing =
            run(http, make(RequestKind::Get, server.officialBase() + "/api/nothing/here"));
        // An HTTP error also counts as failed but keeps the server's code, unlike a refused
        // certificate, which gives 0.
        QVERIFY(missing->failed);
        QCOMPARE(missing->status, 404);
    }

    void jsonPostSucceeds() {
        StandInServer server;
        QVERIFY2(server.start(), qPrintable(server.errorString()));
        QtHttp http;
        QVERIFY(http.addTrustedCa(server.caPath()));
        Request post =
            make(RequestKind::JsonPost, server.officialBase() + "/api/appLogin/setPhoto");
        post.json =
            R"({"userId":"s1002","empStatus":9,"fileType":".png","fileUpload":[137,80,78,71,13,10,26,10]})";
        auto r = run(http, post);
        QVERIFY2(!r->failed, qPrintable(r->error));
    }

    void untrustedCertificatesFailAsTransportFailures_data() {
        QTest::addColumn<QString>("cert");
        QTest::newRow("unknown CA") << "untrusted";
        QTest::newRow("other host name") << "wronghost";
        QTest::newRow("expired") << "expired";
    }
    void untrustedCertificatesFailAsTransportFailures() {
        QFETCH(QString, cert);
        StandInServer server(cert);
        QVERIFY2(server.start(), qPrintable(server.errorString()));
        QtHttp http;
        // The CA is added as in the passing tests, so the refusal comes from the certificate the
        // server presents.
        QVERIFY(http.addTrustedCa(server.caPath()));
        auto r =
            run(http, make(RequestKind::Get, server.officialBase() + "/api/appLogin/getBoard"));
        QVERIFY(r->failed);
        // Checking failed alone would also accept run()'s timeout, whose status is -1.
        QCOMPARE(r->status, 0);
        QVERIFY(!r->error.isEmpty());
    }

    void withoutTheCaNothingIsTrusted() {
        StandInServer server;
        QVERIFY2(server.start(), qPrintable(server.errorString()));
        QtHttp http; // no extra CA: our development CA is not a root the device trusts
        auto r =
            run(http, make(RequestKind::Get, server.officialBase() + "/api/appLogin/getBoard"));
        QVERIFY(r->failed);
        QCOMPARE(r->status, 0);
    }

    void leavingTheScreenAbortsTheRequest() {
        StandInServer server;
        QVERIFY2(server.start(), qPrintable(server.errorString()));
        QtHttp http;
        QVERIFY(http.addTrustedCa(server.caPath()));
        bool called = false;
        // On the heap, so that it can be destroyed while the request is under way.
        auto* ctx = new QObject;
        http.send(make(RequestKind::Get, server.officialBase() + "/api/appLogin/getBoard"), ctx,
                  [&](const Reply&) { called = true; });
        // The event loop has not run since send(), so the request is still open here.
        delete ctx;
        // A later request on the same adapter completes, so the first had every chance to.
        auto later = run(
            http, make(RequestKind::Get, server.officialBase() + "/api/appLogin/getMinVersion"));
        // If this request failed too, called would stay false for the wrong reason.
        QVERIFY(!later->failed);
        QTest::qWait(50);
        QVERIFY(!called);
    }
};

// No widgets are used, so a QCoreApplication is enough; run() needs its event loop.
QTEST_GUILESS_MAIN(E2eRequests)
#include "tst_e2e_requests.moc"
