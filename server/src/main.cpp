// zuvo-school-server: stands in for the school's servers on 127.0.0.1 for the demo and tests.
//   zuvo-school-server --certs DIR [--cert-name server] --fixtures DIR --media DIR
//                      [--official-port N] [--test-port N] [--portal-port N]
// Prints the four base addresses and "ready" on stdout; logs one line per request on stderr.

#include "HttpListener.h"
#include "Router.h"
#include "Routes.h"
#include "ServerState.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSslCertificate>
#include <QSslKey>
#include <cstdio>

namespace {

// Sends the message to stderr, so stdout carries nothing but the addresses and "ready". The 1 it
// returns is the exit code, which lets main() leave with "return fail(...)".
int fail(const QString& message) {
    std::fprintf(stderr, "zuvo-school-server: %s\n", message.toUtf8().constData());
    return 1;
}

// Fills *tls only when the certificate and the key have both been read; on false *tls is untouched
// and *error says which step failed.
bool loadTls(const QString& dir, const QString& name, QSslConfiguration* tls, QString* error) {
    const QString certPath = QDir(dir).filePath(name + ".pem");
    const QString keyPath = QDir(dir).filePath(name + ".key");
    const QList<QSslCertificate> certs = QSslCertificate::fromPath(certPath);
    QFile keyFile(keyPath);
    // fromPath() gives an empty list both for a missing file and for one without a certificate, so
    // the one message covers both files.
    if (certs.isEmpty() || !keyFile.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("cannot read %1 and %2 (run server/gen-certs.sh %3)")
                     .arg(certPath, keyPath, dir);
        return false;
    }
    const QSslKey key(&keyFile, QSsl::Rsa, QSsl::Pem);
    if (key.isNull()) {
        *error = QStringLiteral("%1 is not an RSA key in PEM form").arg(keyPath);
        return false;
    }
    *tls = QSslConfiguration::defaultConfiguration();
    // Only the first certificate of the PEM file is presented; further ones in the same file are
    // not sent.
    tls->setLocalCertificate(certs.first());
    tls->setPrivateKey(key);
    tls->setPeerVerifyMode(QSslSocket::VerifyNone); // clients do not present certificates
    return true;
}

// Three outcomes: 0 when the option is absent, which asks for any free port; nullopt for text that
// is no port; else the number. "70000" parses but is above 65535, and "abc" does not parse, so
// both give nullopt.
std::optional<quint16> port(const QCommandLineParser& args, const QString& option) {
    if (!args.isSet(option)) return 0;
    bool ok = false;
    const uint p = args.value(option).toUInt(&ok);
    if (!ok || p > 65535) return std::nullopt;
    return quint16(p);
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName("zuvo-school-server");

    QCommandLineParser args;
    args.setApplicationDescription("Stand-in school server for the Zuvo app.");
    args.addHelpOption();
    args.addOptions({
        {"certs", "Directory of the certificates (server/gen-certs.sh).", "dir"},
        {"cert-name", "Certificate to present: NAME.pem and NAME.key in --certs.", "name",
         "server"},
        {"fixtures", "Directory of the fixture JSON files.", "dir"},
        {"media", "Directory of the generated media (server/gen-media.sh).", "dir"},
        {"official-port", "Port of the official API site (0: any free port).", "port"},
        {"test-port", "Port of the test API site (0: any free port).", "port"},
        {"portal-port", "Port of the portal and online-test site (0: any free port).", "port"},
        {"read-rate",
         "Read each connection's requests at most this many bytes a second (a slow link).",
         "bytes"},
        {"today",
         "The day the sample data's relative dates count from (default: the "
         "machine's date).",
         "yyyy-mm-dd"},
    });
    // process() deals with --help and unknown options itself and ends the program there, so the
    // code below sees only options from the list above.
    args.process(app);
    for (const char* required : {"certs", "fixtures", "media"})
        if (!args.isSet(required))
            return fail(QStringLiteral("--%1 is required").arg(QLatin1String(required)));

    // Stays 0 when the option is absent. A 0 given on the command line is refused, so the
    // listeners get 0 only for "not set".
    qint64 readRate = 0;
    if (args.isSet("read-rate")) {
        bool ok = false;
        readRate = args.value("read-rate").toLongLong(&ok);
        if (!ok || readRate <= 0) return fail(QStringLiteral("--read-rate is not a byte count"));
    }

    QSslConfiguration tls;
    QString error;
    if (!loadTls(args.value("certs"), args.value("cert-name"), &tls, &error)) return fail(error);

    ServerState state;
    // The day is set before load(), so it is already in place when the fixtures are read.
    if (args.isSet("today")) {
        const QDate today = QDate::fromString(args.value("today"), Qt::ISODate);
        if (!today.isValid()) return fail(QStringLiteral("--today is not a yyyy-mm-dd date"));
        state.setToday(today);
    }
    // load() can fail in two ways, by returning false with a text in error or by throwing. Both
    // end the start with exit code 1, before any port is opened.
    try {
        if (!state.load(args.value("fixtures"), args.value("media"), &error)) return fail(error);
    } catch (const std::exception& e) {
        return fail(QStringLiteral("bad fixtures: %1").arg(e.what()));
    }

    // The routers and the state are locals of main(), which stays in app.exec() while requests are
    // served, so they live as long as the event loop runs.
    Router api;
    registerLoginRoutes(api, state);
    registerMessageRoutes(api, state);
    registerTeacherMessageRoutes(api, state);
    registerComposeRoutes(api, state);
    registerMediaRoutes(api, state);
    registerScheduleRoutes(api, state);
    registerActivityRoutes(api, state);
    registerLearningRoutes(api, state);
    registerCourseMediaRoutes(api, state);
    registerWireRoutes(api);

    Router portal;
    registerPortalRoutes(portal, state);
    // Takes both routers, so it can only be called once portal exists.
    registerRecordRoutes(api, portal, state);
    registerProfileRoutes(api, state);
    registerTeacherRecordRoutes(api, state);

    // Holds a reference to its router, not a copy. The official and test sites share api, so a
    // route on it answers on both ports, and a handler that must differ looks at the request's
    // site, as "/__wire/paths" does.
    struct Listen {
        const char* option;
        Site site;
        const Router& router;
    };
    const Listen listens[] = {{"official-port", Site::Official, api},
                              {"test-port", Site::Test, api},
                              {"portal-port", Site::Portal, portal}};
    quint16 ports[3] = {};
    for (int i = 0; i < 3; ++i) {
        // The test below asks whether the optional holds a value, not whether the port is nonzero:
        // a wanted port of 0 goes on to listen().
        const auto wanted = port(args, listens[i].option);
        if (!wanted) return fail(QStringLiteral("--%1 is not a port").arg(listens[i].option));
        // The application object is the parent and owns the listener, so the pointer need not be
        // kept.
        auto* listener = new HttpListener(listens[i].site, listens[i].router, tls, readRate, &app);
        ports[i] = listener->listen(*wanted, &error);
        // listen() returns the port in use, which differs from the wanted one when that was 0. A
        // result of 0 means failure, and one failed site stops the whole server.
        if (!ports[i])
            return fail(QStringLiteral("cannot listen for %1 on port %2: %3")
                            .arg(siteName(listens[i].site))
                            .arg(*wanted)
                            .arg(error));
    }

    // Three listeners give four addresses, because "portal" and "olt" are the same port. These are
    // the real ports, so a caller that asked for 0 learns them here.
    std::printf("official https://127.0.0.1:%u\n", unsigned(ports[0]));
    std::printf("test https://127.0.0.1:%u/\n", unsigned(ports[1]));
    std::printf("portal https://127.0.0.1:%u\n", unsigned(ports[2]));
    std::printf("olt https://127.0.0.1:%u\n", unsigned(ports[2]));
    std::printf("ready\n");
    // Into a pipe stdout is buffered, and app.exec() does not return while the server runs;
    // without the flush a caller waiting for "ready" would wait on.
    std::fflush(stdout);
    return app.exec();
}
