#pragma once
// One cold start of a process to its first paint: the process prints "first-paint" right
// after it (the app in developer builds, with ZUVO_MARK_FIRST_PAINT set); the time is taken
// when the line arrives, and the peak memory (VmHWM) is read from /proc before the process is
// ended. Offscreen, fresh preferences, no server (the bulletin request fails at once).
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStringList>
#include <cstdio>

namespace bench {

inline long peakKiB(qint64 pid) {
    QFile f(QStringLiteral("/proc/%1/status").arg(pid));
    if (!f.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith("VmHWM:")) return line.mid(6).trimmed().split(' ').first().toLong();
    return -1;
}

struct Run {
    double ms = -1;
    double mib = -1;
};

// Starts `bin` in `p` on `platform` (and X `display`, if any) and waits for its "first-paint"
// line: the milliseconds from the start to that line, or -1 when it never came.
inline double startToFirstPaint(QProcess& p, const QString& bin, const QStringList& args,
                                const QString& platform, const QString& display = {}) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), platform);
    if (!display.isEmpty()) env.insert(QStringLiteral("DISPLAY"), display);
    env.insert(QStringLiteral("ZUVO_MARK_FIRST_PAINT"), QStringLiteral("1"));
    p.setProcessEnvironment(env);
    QElapsedTimer clock;
    clock.start();
    p.start(bin, args);
    while (p.state() != QProcess::NotRunning && clock.elapsed() < 60000) {
        p.waitForReadyRead(100);
        while (p.canReadLine())
            if (p.readLine().startsWith("first-paint")) return clock.nsecsElapsed() / 1e6;
    }
    return -1;
}

// Reads the peak memory of a process that got as far as it should (`reached`), ends it, and
// gives its run: empty, with its last error lines printed, where it never got there.
inline Run finish(QProcess& p, const QString& bin, double ms, bool reached) {
    Run r;
    const long kib = reached ? peakKiB(p.processId()) : -1;
    p.kill();
    p.waitForFinished(5000);
    if (!reached || kib < 0) {
        std::fprintf(stderr, "%s never painted\n%s\n", qPrintable(bin),
                     p.readAllStandardError().right(2000).constData());
        return r;
    }
    r.ms = ms;
    r.mib = kib / 1024.0;
    return r;
}

// Starts `bin`, waits for its "first-paint" line, reads its peak memory, ends it.
inline Run measure(const QString& bin, const QStringList& args) {
    QProcess p;
    const double ms = startToFirstPaint(p, bin, args, QStringLiteral("offscreen"));
    return finish(p, bin, ms, ms >= 0);
}

// The app's options for a cold start: held by `script`, fresh preferences in `dir`, a server
// address that refuses at once.
inline QStringList appArgs(const QString& script, const QString& dir) {
    return {QStringLiteral("--automation"),    script,
            QStringLiteral("--api-base"),      QStringLiteral("https://127.0.0.1:9"),
            QStringLiteral("--test-api-base"), QStringLiteral("https://127.0.0.1:9/"),
            QStringLiteral("--portal-base"),   QStringLiteral("https://127.0.0.1:9"),
            QStringLiteral("--prefs"),         dir + QStringLiteral("/prefs.ini"),
            QStringLiteral("--data-dir"),      dir};
}

// The automation script that holds the app while it is measured.
inline bool writeHoldScript(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write("sleep 30\nquit\n") > 0;
}

} // namespace bench
