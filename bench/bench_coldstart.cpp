// Cold start: from starting the process to the first paint of the login screen's sign-in
// button, and the process's peak memory then, side by side with a bare Qt Widgets window
// showing one label (bare_window, built the same way). The runs alternate, so both meet the
// same machine; medians and their ratios are printed. Offscreen, fresh preferences, no server
// (the bulletin request fails at once).
//
// Both processes print "first-paint" right after that paint (the app in developer builds, with
// ZUVO_MARK_FIRST_PAINT set); the time is taken when the line arrives, and the peak memory
// (VmHWM) is read from /proc before the process is ended.
#include "BenchReport.h"
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {
long peakKiB(qint64 pid) {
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

// Starts `bin`, waits for its "first-paint" line, reads its peak memory, ends it.
Run measure(const QString& bin, const QStringList& args) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("ZUVO_MARK_FIRST_PAINT"), QStringLiteral("1"));
    p.setProcessEnvironment(env);
    QElapsedTimer clock;
    clock.start();
    p.start(bin, args);
    bool painted = false;
    while (!painted && p.state() != QProcess::NotRunning && clock.elapsed() < 60000) {
        p.waitForReadyRead(100);
        while (p.canReadLine())
            if (p.readLine().startsWith("first-paint")) painted = true;
    }
    Run r;
    const double ms = clock.nsecsElapsed() / 1e6;
    const long kib = painted ? peakKiB(p.processId()) : -1;
    p.kill();
    p.waitForFinished(5000);
    if (!painted || kib < 0) {
        std::fprintf(stderr, "%s never painted\n%s\n", qPrintable(bin),
                     p.readAllStandardError().right(2000).constData());
        return r;
    }
    r.ms = ms;
    r.mib = kib / 1024.0;
    return r;
}
} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int runs = qEnvironmentVariableIntValue("ZUVO_BENCH_RUNS") > 0
                         ? qEnvironmentVariableIntValue("ZUVO_BENCH_RUNS")
                         : 9;
    QTemporaryDir dir;
    const QString script = dir.filePath(QStringLiteral("coldstart.txt"));
    {
        QFile f(script);
        if (!f.open(QIODevice::WriteOnly)) return 2;
        f.write("sleep 30\nquit\n"); // holds the app while it is measured
    }
    // The login screen opens in Traditional Chinese: a bare window with a Traditional Chinese
    // label shows what that font alone costs (printed, not a goal).
    const QStringList cjk{QStringLiteral("登入 學生 老師")};
    std::vector<double> ms, mib, bareMs, bareMib, cjkMs, cjkMib;
    for (int i = 0; i < runs; ++i) {
        QTemporaryDir run;
        const QStringList args{
            QStringLiteral("--automation"),    script,
            QStringLiteral("--api-base"),      QStringLiteral("https://127.0.0.1:9"),
            QStringLiteral("--test-api-base"), QStringLiteral("https://127.0.0.1:9/"),
            QStringLiteral("--portal-base"),   QStringLiteral("https://127.0.0.1:9"),
            QStringLiteral("--prefs"),         run.filePath(QStringLiteral("prefs.ini")),
            QStringLiteral("--data-dir"),      run.path()};
        const Run a = measure(QStringLiteral(ZUVO_APP_BIN), args);
        const Run b = measure(QStringLiteral(ZUVO_BARE_BIN), {});
        const Run c = measure(QStringLiteral(ZUVO_BARE_BIN), cjk);
        if (a.ms < 0 || b.ms < 0 || c.ms < 0) return 1;
        cjkMs.push_back(c.ms);
        cjkMib.push_back(c.mib);
        ms.push_back(a.ms);
        mib.push_back(a.mib);
        bareMs.push_back(b.ms);
        bareMib.push_back(b.mib);
        std::printf("run %d: app %.1f ms, peak %.1f MiB; bare window %.1f ms, peak %.1f MiB; "
                    "with a Chinese label %.1f ms, peak %.1f MiB\n",
                    i + 1, a.ms, a.mib, b.ms, b.mib, c.ms, c.mib);
    }
    const double t = bench::median(ms), bt = bench::median(bareMs), m = bench::median(mib), bm = bench::median(bareMib);
    std::printf("bench_coldstart: process start to first paint, median of %d: login screen "
                "%.1f ms, bare window %.1f ms (%.2fx)\n",
                runs, t, bt, t / bt);
    std::printf("bench_coldstart: peak memory (VmHWM) then: login screen %.1f MiB, bare window "
                "%.1f MiB (%.2fx)\n",
                m, bm, m / bm);
    std::printf("bench_coldstart: a bare window with a Traditional Chinese label: %.1f ms, "
                "%.1f MiB; the login screen against it: %.2fx time, %.2fx memory\n",
                bench::median(cjkMs), bench::median(cjkMib), t / bench::median(cjkMs), m / bench::median(cjkMib));
    bench::figure("cold start to the login screen painted", t, "ms", "-", true);
    bench::figure("cold start vs a bare Qt window", t / bt, "x", "<= 1.5", t / bt <= 1.5);
    bench::figure("peak memory at first paint vs a bare Qt window", m / bm, "x", "<= 1.5",
                  m / bm <= 1.5);
    return 0;
}
