// The app as it ships: the real binary, its real adapters and its services module, against
// the stand-in server, driven by its automation mode (offscreen).
#include "OwnProgram.h"
#include "ProcessOutput.h"
#include "StandInServer.h"
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>
#include <csignal>

namespace {
// The process state in /proc/PID/stat is 'T' once it has stopped itself.
bool waitUntilStopped(qint64 pid, int ms) {
    QDeadlineTimer deadline(ms);
    while (!deadline.hasExpired()) {
        QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
        if (!stat.open(QIODevice::ReadOnly)) return false;
        const QByteArray line = stat.readAll();
        const qsizetype close = line.lastIndexOf(')');
        if (close > 0 && close + 2 < line.size() && line[close + 2] == 'T') return true;
        QThread::msleep(5);
    }
    return false;
}
} // namespace

class AppBinary : public QObject {
    Q_OBJECT
  private slots:
    // The first frame of the login screen is drawn before the libraries only later screens
    // need are loaded; after it the services module loads, and signing in (HTTPS through it)
    // reaches the schedule.
    void testFirstFrameThenSignIn() {
        StandInServer server;
        server.useMachineDate(); // the app binary reads the machine's clock
        QVERIFY2(server.start(), qPrintable(server.errorString()));
        QTemporaryDir dir;
        QFile script(dir.filePath("script.txt"));
        QVERIFY(script.open(QIODevice::WriteOnly));
        script.write("wait Login/BulletinPage 30\nclick BulletinCloseBtn\n"
                     "type AccountInput s1001\ntype PasswordInput pass1001\nclick LoginBtn\n"
                     "wait SelectSubject_Content/1/SelectSubjectBtn 30\n"
                     "select SelectSubject_Content 0\nwait Progress/MenuBar 30\nquit\n");
        script.close();

        QProcess app;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("ZUVO_MARK_FIRST_PAINT", "1"); // prints "first-paint" and stops there
        // A process that never paints starts its held-back work after a quarter second; this
        // one paints, however slowly the machine builds the login screen.
        env.insert("ZUVO_NO_FRAME_MS", "30000");
        app.setProcessEnvironment(env);
        startOwnProgram(app, QStringLiteral(ZUVO_APP_BIN),
                        QStringList{"--automation", script.fileName(), "--prefs",
                                    dir.filePath("prefs.ini"), "--data-dir", dir.path()} +
                            server.appArguments());
        QVERIFY(app.waitForStarted());
        QByteArray out;
        QVERIFY2(readUntil(app, "first-paint", 30000, &out),
                 app.readAllStandardError().constData());
        // The line comes just before the app stops itself: a SIGCONT sent before it has
        // stopped would be lost, and the app would then stay stopped.
        QVERIFY(waitUntilStopped(app.processId(), 30000));

        QFile maps(QStringLiteral("/proc/%1/maps").arg(app.processId()));
        QVERIFY(maps.open(QIODevice::ReadOnly));
        const QByteArray mapped = maps.readAll();
        for (const char* lib : {"libQt6Network", "libQt6Multimedia", "libqt6keychain",
                                "libzuvo-services", "libzuvo-media"})
            QVERIFY2(!mapped.contains(lib), lib);
        ::kill(pid_t(app.processId()), SIGCONT);

        QVERIFY(app.waitForFinished(60000));
        const QByteArray err = app.readAllStandardError();
        QVERIFY2(app.exitStatus() == QProcess::NormalExit && app.exitCode() == 0, err.constData());
        QVERIFY2(!err.contains("cannot load its services module"), err.constData());
    }
};

QTEST_GUILESS_MAIN(AppBinary)
#include "tst_app_binary.moc"
