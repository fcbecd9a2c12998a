#pragma once
// Runs zuvo-school-server for one test: free ports, our certificates, the repo's fixtures.
//
//   StandInServer server;                 // or StandInServer server("expired");
//   QVERIFY2(server.start(), qPrintable(server.errorString()));
//   QUrl url(server.officialBase() + "/api/appLogin/getBoard");
//
// Paths come from the environment that ctest sets: ZUVO_SERVER_BIN, ZUVO_SOURCE_DIR, and
// ZUVO_CERT_DIR / ZUVO_MEDIA_DIR (default: ZUVO_BUILD_DIR/certs and ZUVO_BUILD_DIR/media).

#include <QDate>
#include <QProcess>
#include <QString>
#include <QStringList>

class StandInServer {
  public:
    // certName: which certificate the server presents: "server" (valid), "untrusted",
    // "wronghost" or "expired".
    explicit StandInServer(QString certName = QStringLiteral("server"));
    ~StandInServer();
    StandInServer(const StandInServer&) = delete;
    StandInServer& operator=(const StandInServer&) = delete;

    // The day the server's sample data counts from: by default the manual clock's first day,
    // so a test on the manual clock sees the same "today" as the server. Tests that drive the
    // real app binary (which reads the machine's clock) call useMachineDate().
    void setToday(const QDate& day) { today_ = day; }
    void useMachineDate() { today_ = QDate(); }
    QDate today() const { return today_; }

    // Options added to the command line, for tests that need another fixtures directory etc.
    void setExtraArguments(const QStringList& args) { extraArgs_ = args; }

    // Starts the server and waits for its "ready" line. False, with errorString(), when the
    // binary or its files are missing, it exits, or it is not ready in time.
    bool start(int timeoutMs = 15000);
    QString errorString() const { return error_; }
    bool isRunning() const;
    // Ends the server (its ports are closed once this returns): the app meets a school
    // server that is down.
    void stop();

    QString officialBase() const { return official_; } // no trailing slash
    QString testBase() const { return test_; }         // ends with "/"
    QString portalBase() const { return portal_; }
    QString oltBase() const { return olt_; }
    QString caPath() const; // the CA that signed our certificates
    // The app's options that point it at this server and trust its CA.
    QStringList appArguments() const {
        return {QStringLiteral("--api-base"),
                officialBase(),
                QStringLiteral("--test-api-base"),
                testBase(),
                QStringLiteral("--portal-base"),
                portalBase(),
                QStringLiteral("--test-portal-base"),
                oltBase(),
                QStringLiteral("--ca"),
                caPath()};
    }
    QString certDir() const { return certDir_; }
    QString mediaDir() const { return mediaDir_; }
    QString fixturesDir() const { return fixturesDir_; }

  private:
    QString certName_;
    QString certDir_, mediaDir_, fixturesDir_;
    QStringList extraArgs_;
    QDate today_;
    QProcess process_;
    QString error_;
    QString official_, test_, portal_, olt_;
};
