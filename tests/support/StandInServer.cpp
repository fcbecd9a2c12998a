/*
 * Launches the school server as a child process for a test and learns its addresses from what it
 * prints. The constructor settles the directories and the day from the environment and the test
 * clock; start() checks the binary and certificate, then reads standard output line by line,
 * storing each base address until "ready" arrives. A failed start() leaves its reason in error_,
 * and a process that did start keeps running until stop(), which the destructor also calls.
 */
#include "StandInServer.h"
#include "OwnProgram.h"
#include "TestDay.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>

// A variable set to an empty string counts as unset. With ZUVO_BUILD_DIR=/b and no ZUVO_CERT_DIR,
// "certs" gives /b/certs.
static QString envDir(const char* name, const char* buildSubdir) {
    const QString value = qEnvironmentVariable(name);
    if (!value.isEmpty()) return value;
    return QDir(qEnvironmentVariable("ZUVO_BUILD_DIR")).filePath(QLatin1String(buildSubdir));
}

StandInServer::StandInServer(QString certName)
    : certName_(std::move(certName)), today_(zuvo::testStartTime().date()) {
    certDir_ = envDir("ZUVO_CERT_DIR", "certs");
    mediaDir_ = envDir("ZUVO_MEDIA_DIR", "media");
    fixturesDir_ = QDir(qEnvironmentVariable("ZUVO_SOURCE_DIR")).filePath("server/fixtures");
}

StandInServer::~StandInServer() {
    stop();
}

void StandInServer::stop() {
    if (process_.state() != QProcess::NotRunning) {
        process_.kill();
        // Waits up to five seconds for the killed process to end.
        process_.waitForFinished(5000);
    }
}

QString StandInServer::caPath() const {
    return QDir(certDir_).filePath("ca.pem");
}

bool StandInServer::isRunning() const {
    return process_.state() == QProcess::Running;
}

bool StandInServer::start(int timeoutMs) {
    const QString bin = qEnvironmentVariable("ZUVO_SERVER_BIN");
    if (bin.isEmpty() || !QFileInfo(bin).isExecutable()) {
        error_ = QStringLiteral("ZUVO_SERVER_BIN (\"%1\") is not an executable; run the test "
                                "through ctest")
                     .arg(bin);
        return false;
    }
    if (!QFileInfo::exists(QDir(certDir_).filePath(certName_ + ".pem"))) {
        error_ = QStringLiteral("no certificate %1.pem in %2; run server/gen-certs.sh %2")
                     .arg(certName_, certDir_);
        return false;
    }
    QStringList args{"--certs",    certDir_,     "--cert-name", certName_,
                     "--fixtures", fixturesDir_, "--media",     mediaDir_};
    // An invalid date, as useMachineDate() leaves, omits the option altogether.
    if (today_.isValid()) args += {"--today", today_.toString(Qt::ISODate)};
    args += extraArgs_;
    // The server's request log goes straight to the test's output, where failures are read.
    process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // Only the error channel is forwarded; standard output stays piped for the loop below to
    // parse.
    startOwnProgram(process_, bin, args);
    if (!process_.waitForStarted(timeoutMs)) {
        error_ = QStringLiteral("cannot start %1: %2").arg(bin, process_.errorString());
        return false;
    }

    // The countdown begins after the process has started, so launching does not use up this time.
    const QDeadlineTimer deadline(timeoutMs);
    while (true) {
        while (process_.canReadLine()) {
            const QString line = QString::fromUtf8(process_.readLine()).trimmed();
            // Everything after the first space: "olt a b" gives "a b", and "ready" gives an empty
            // string.
            const QString value = line.section(u' ', 1);
            if (line.startsWith(u"official "))
                official_ = value;
            else if (line.startsWith(u"test "))
                test_ = value;
            else if (line.startsWith(u"portal "))
                portal_ = value;
            else if (line.startsWith(u"olt "))
                olt_ = value;
            else if (line == u"ready") {
                // Reading ends at "ready", so the addresses must come before it.
                if (official_.isEmpty() || test_.isEmpty() || portal_.isEmpty() || olt_.isEmpty()) {
                    error_ = QStringLiteral("server said ready without all four bases");
                    return false;
                }
                return true;
            }
        }
        // Checked once the buffered lines are used up, so output printed before an exit is still
        // parsed.
        if (process_.state() == QProcess::NotRunning) {
            error_ = QStringLiteral("server exited (code %1) before it was ready; see its "
                                    "messages above")
                         .arg(process_.exitCode());
            return false;
        }
        if (deadline.hasExpired()) {
            error_ = QStringLiteral("server was not ready within %1 ms").arg(timeoutMs);
            return false;
        }
        // Sleeps in short slices so that exit and deadline are rechecked: 15000 ms left waits 200,
        // 37 waits 37, and 0 waits 1.
        process_.waitForReadyRead(
            int(qMax<qint64>(1, qMin<qint64>(200, deadline.remainingTime()))));
    }
}
