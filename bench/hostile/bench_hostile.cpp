// What a hostile server costs the app: the app's own HTTPS adapter and request layer, on the
// real event loop with the built-in limits, against a scripted TLS server in another process.
//  - peak memory over the baseline while a reply never ends (a picture, a document, a chunked
//    JSON reply to a GET, to a JSON post and after a redirect) and while a small PNG that decodes
//    to 5000 x 5000 arrives; each case runs in a fresh process whose baseline is taken after its
//    first, ordinary request, and whose peak is the kernel's high-water mark of resident memory
//    (reset to the baseline first);
//  - how long a reply that brings one byte every 30 s keeps its request open: a JSON GET
//    (whole-transfer deadline) and a document (minimum rate), measured on the real clock.
#include "BenchReport.h"
#include "ScriptedTlsServer.h"
#include "app/RequestLayer.h"
#include "platform/Platform.h"
#include "platform/qt/QtFiles.h"
#include "platform/qt/QtHttp.h"
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdio>
#include <optional>

using namespace zuvo;

namespace {

long statusKiB(const char* field) {
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith(field))
            return line.mid(qsizetype(strlen(field))).trimmed().split(' ').first().toLong();
    return -1;
}

// The hostile server: one path per case.
int serve() {
    ScriptedTlsServer server;
    if (!server.listen()) {
        std::fprintf(stderr, "server: %s\n", qPrintable(server.errorString()));
        return 1;
    }
    const QByteArray endlessHead = "HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n";
    server.answer("/api/hello", ScriptedTlsServer::ok("{\"ok\":1}"));
    server.endless("/endless.png",
                   "HTTP/1.1 200 OK\r\nContent-Type: image/png\r\nConnection: "
                   "close\r\n\r\n\x89PNG\r\n\x1a\n",
                   QByteArray(64 << 10, 'x'));
    server.endless("/endless.pdf", endlessHead, QByteArray(64 << 10, 'p'));
    server.endlessChunked("/api/endless", "application/json");
    server.redirect("/api/moved", 307, "/api/endless");
    const QByteArray bomb = ScriptedTlsServer::png(5000, 5000);
    std::fprintf(stderr, "the 5000 x 5000 PNG is %lld bytes\n", qlonglong(bomb.size()));
    server.answer("/bomb.png", ScriptedTlsServer::ok(bomb, "image/png"));
    server.answer("/largest.png",
                  ScriptedTlsServer::ok(ScriptedTlsServer::png(2048, 2048, true), "image/png"));
    server.trickle("/api/slow", "HTTP/1.1 200 OK\r\nContent-Length: 1000\r\n\r\n",
                   QByteArray(1000, '['), 30000);
    server.trickle("/slow.pdf", "HTTP/1.1 200 OK\r\nContent-Length: 1000\r\n\r\n",
                   QByteArray(1000, 'p'), 30000);
    std::printf("port %d\n", server.port());
    std::fflush(stdout);
    return QCoreApplication::exec();
}

struct Client {
    QTemporaryDir dir;
    QtHttp http;
    QtFiles files{dir.path()};
    QString base;
    explicit Client(const QString& port) : base("https://127.0.0.1:" + port) {
        http.addTrustedCa(qEnvironmentVariable("ZUVO_CERT_DIR") + "/ca.pem");
        Platform p;
        p.http = &http;
        p.files = &files;
        installPlatform(p);
    }
    // Waits on the real event loop for the outcome of the request `start` makes.
    Reply wait(const std::function<void(QObject*, ReplyHandler)>& start) {
        std::optional<Reply> out;
        QObject ctx;
        start(&ctx, [&](const Reply& r) { out = r; });
        while (!out)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 100);
        return *out;
    }
    Reply request(RequestKind kind, const QString& path) {
        return wait([&](QObject* ctx, ReplyHandler done) {
            Request r;
            r.kind = kind;
            r.url = base + path;
            if (kind == RequestKind::JsonPost) r.json = R"({"userId":"s1001"})";
            http.send(r, ctx, std::move(done));
        });
    }
    Reply document(const QString& path) {
        return wait([&](QObject* ctx, ReplyHandler done) {
            downloadToFile(base + path, dir.filePath("doc.pdf"), ctx, std::move(done));
        });
    }
};

// One case in this (fresh) process; prints "<peak over baseline MiB> <seconds> <outcome>".
int runCase(const QString& name, const QString& port) {
    Client c(port);
    const Reply hello = c.request(RequestKind::Get, "/api/hello");
    if (hello.failed) {
        std::fprintf(stderr, "first request failed: %s\n", qPrintable(hello.error));
        return 1;
    }
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (!clear.open(QIODevice::WriteOnly) || clear.write("5") != 1) {
        std::fprintf(stderr, "cannot reset the peak of resident memory\n");
        return 1;
    }
    clear.close();
    const long base = statusKiB("VmRSS:");
    QElapsedTimer t;
    t.start();
    Reply r;
    if (name == "picture") r = c.request(RequestKind::Texture, "/endless.png");
    if (name == "document") r = c.document("/endless.pdf");
    if (name == "json") r = c.request(RequestKind::Get, "/api/endless");
    if (name == "json-post") r = c.request(RequestKind::JsonPost, "/api/endless");
    if (name == "redirected") r = c.request(RequestKind::Get, "/api/moved");
    if (name == "bomb") r = c.request(RequestKind::Texture, "/bomb.png");
    if (name == "largest") r = c.request(RequestKind::Texture, "/largest.png");
    if (name == "slow-json") r = c.request(RequestKind::Get, "/api/slow");
    if (name == "slow-document") r = c.document("/slow.pdf");
    const double seconds = t.elapsed() / 1000.0;
    const long peak = statusKiB("VmHWM:");
    std::printf("%.2f %.2f %s\n", (peak - base) / 1024.0, seconds,
                qPrintable(r.failed ? r.error : QStringLiteral("ok")));
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.value(1) == "--serve") return serve();
    if (args.value(1) == "--case") return runCase(args.value(2), args.value(3));

    QProcess server;
    server.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    server.start(app.applicationFilePath(), {"--serve"});
    QString port;
    while (port.isEmpty() && server.waitForReadyRead(30000))
        while (server.canReadLine()) {
            const QByteArray line = server.readLine();
            if (line.startsWith("port ")) port = QString::fromLatin1(line.mid(5)).trimmed();
        }
    if (port.isEmpty()) {
        std::fprintf(stderr, "the scripted server did not start\n");
        return 1;
    }
    auto start = [&](const char* name) {
        auto* p = new QProcess(&app);
        p->start(app.applicationFilePath(), {"--case", name, port});
        return p;
    };
    auto collect = [&](QProcess* p, const char* name) -> QStringList {
        p->waitForFinished(300000);
        const QString out = QString::fromUtf8(p->readAllStandardOutput()).trimmed();
        if (p->exitCode() != 0 || out.isEmpty()) {
            std::fprintf(stderr, "case %s failed: %s\n", name,
                         p->readAllStandardError().constData());
            return {};
        }
        return out.split(' ');
    };
    auto run = [&](const char* name) { return collect(start(name), name); };
    int failures = 0;
    const std::pair<const char*, const char*> memoryCases[] = {
        {"picture", "peak memory over baseline, endless picture"},
        {"document", "peak memory over baseline, endless document"},
        {"json", "peak memory over baseline, endless chunked JSON"},
        {"json-post", "peak memory over baseline, endless chunked reply to a JSON post"},
        {"redirected", "peak memory over baseline, endless chunked JSON after a redirect"},
        {"bomb", "peak memory over baseline, PNG of 5000 x 5000"},
        {"largest", "peak memory over baseline, largest picture taken (2048 x 2048)"}};
    for (const auto& [name, what] : memoryCases) {
        const QStringList r = run(name);
        if (r.size() < 3) {
            ++failures;
            continue;
        }
        std::printf("%s: %s MiB over the baseline in %s s (%s)\n", what, qPrintable(r[0]),
                    qPrintable(r[1]), qPrintable(r.mid(2).join(' ')));
        bench::figure(what, r[0].toDouble(), "MiB", "<= 40", r[0].toDouble() <= 40);
    }
    const std::pair<const char*, const char*> slowCases[] = {
        {"slow-json", "1 byte per 30 s: JSON GET open for"},
        {"slow-document", "1 byte per 30 s: document open for"}};
    // Both at once: each waits out its own rule on the real clock.
    QProcess* slow[2] = {start(slowCases[0].first), start(slowCases[1].first)};
    for (int i = 0; i < 2; ++i) {
        const auto& [name, what] = slowCases[i];
        const QStringList r = collect(slow[i], name);
        if (r.size() < 3) {
            ++failures;
            continue;
        }
        std::printf("%s %s s (%s)\n", what, qPrintable(r[1]), qPrintable(r.mid(2).join(' ')));
        bench::figure(what, r[1].toDouble(), "s", "<= 61", r[1].toDouble() <= 61);
    }
    server.kill();
    server.waitForFinished();
    return failures ? 1 : 0;
}
