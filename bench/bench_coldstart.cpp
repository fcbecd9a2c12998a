// Cold start: from starting the process to the first paint of the login screen's sign-in
// button, side by side with a bare Qt Widgets window showing one label (bare_window, built the
// same way), offscreen and under Xvfb. The runs alternate, so both meet the same machine;
// medians and their ratios are printed. Fresh preferences, no server (the bulletin request
// fails at once).
//
// Both processes print "first-paint" right after that paint and hold still (the app in
// developer builds, with ZUVO_MARK_FIRST_PAINT set); the time is taken when the line arrives.
// Then both go on: the app until its sign-in page has settled (its services module loaded, the
// bulletin request answered; its script prints "mark settled"), the bare window for as long.
// The peak memory (VmHWM) of the whole process is read then, before it is ended.
#include "BenchReport.h"
#include "ColdStart.h"
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <csignal>
#include <cstdio>
#include <vector>

namespace {
using bench::Run;

bool isStopped(qint64 pid) {
    QFile f(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!f.open(QIODevice::ReadOnly)) return false;
    const QByteArray stat = f.readAll();
    const qsizetype close = stat.lastIndexOf(')'); // the state follows the command's name
    return close > 0 && stat.size() > close + 2 && stat[close + 2] == 'T';
}

// Where the processes show: offscreen, or the X display of an Xvfb.
struct Screen {
    QString platform = QStringLiteral("offscreen");
    QString display;
};

constexpr int kSettleMs = 2000; // the bare window's time to settle, as long as the app's wait

// Starts `bin`, waits for its "first-paint" line, lets it go on until it has settled (the app
// prints `settledMark`; the bare window is given kSettleMs), reads its peak memory, ends it.
Run measure(const QString& bin, const QStringList& args, const Screen& screen,
            const QByteArray& settledMark) {
    QProcess p;
    const double ms = bench::startToFirstPaint(p, bin, args, screen.platform, screen.display);
    const bool painted = ms >= 0;
    bool settled = false;
    if (painted) {
        // It stops itself right after the line: let it go on only once it has.
        QElapsedTimer stop;
        stop.start();
        while (!isStopped(p.processId()) && stop.elapsed() < 5000)
            QThread::msleep(1);
        ::kill(pid_t(p.processId()), SIGCONT);
        if (settledMark.isEmpty()) {
            QThread::msleep(kSettleMs);
            settled = true;
        }
        QElapsedTimer wait;
        wait.start();
        while (!settled && p.state() != QProcess::NotRunning && wait.elapsed() < 30000) {
            p.waitForReadyRead(100);
            while (p.canReadLine())
                if (p.readLine().trimmed() == settledMark) settled = true;
        }
    }
    return bench::finish(p, bin, ms, settled); // settled only once painted
}
} // namespace

// An Xvfb of its own on a free display; stopped with the benchmark.
class Xvfb {
  public:
    bool start() {
        m_proc.setProgram(QStringLiteral("Xvfb"));
        m_proc.setArguments({QStringLiteral("-displayfd"), QStringLiteral("1"),
                             QStringLiteral("-screen"), QStringLiteral("0"),
                             QStringLiteral("1280x1024x24"), QStringLiteral("-nolisten"),
                             QStringLiteral("tcp")});
        m_proc.start();
        if (!m_proc.waitForStarted(5000)) return false;
        QElapsedTimer t;
        t.start();
        while (!m_proc.canReadLine() && t.elapsed() < 10000)
            m_proc.waitForReadyRead(100);
        const QByteArray n = m_proc.readLine().trimmed();
        if (n.isEmpty()) return false;
        display = QStringLiteral(":") + QString::fromLatin1(n);
        return true;
    }
    ~Xvfb() {
        m_proc.terminate();
        m_proc.waitForFinished(5000);
    }
    QString display;

  private:
    QProcess m_proc;
};

struct Figures {
    double ms = 0, bareMs = 0, mib = 0, bareMib = 0, cjkMs = 0, cjkMib = 0;
};

bool runPairs(const Screen& screen, int runs, const QString& script, Figures* out) {
    // The login screen opens in Traditional Chinese: a bare window with a Traditional Chinese
    // label shows what that font alone costs (printed, not a goal).
    const QStringList cjk{QStringLiteral("登入 學生 老師")};
    std::vector<double> ms, mib, bareMs, bareMib, cjkMs, cjkMib;
    for (int i = 0; i < runs; ++i) {
        QTemporaryDir run;
        const Run a = measure(QStringLiteral(ZUVO_APP_BIN), bench::appArgs(script, run.path()),
                              screen, "mark settled");
        const Run b = measure(QStringLiteral(ZUVO_BARE_BIN), {}, screen, {});
        const Run c = measure(QStringLiteral(ZUVO_BARE_BIN), cjk, screen, {});
        if (a.ms < 0 || b.ms < 0 || c.ms < 0) return false;
        ms.push_back(a.ms);
        mib.push_back(a.mib);
        bareMs.push_back(b.ms);
        bareMib.push_back(b.mib);
        cjkMs.push_back(c.ms);
        cjkMib.push_back(c.mib);
        std::printf("%s run %d: app %.1f ms, peak %.1f MiB; bare window %.1f ms, peak %.1f MiB; "
                    "with a Chinese label %.1f ms, peak %.1f MiB\n",
                    qPrintable(screen.platform), i + 1, a.ms, a.mib, b.ms, b.mib, c.ms, c.mib);
    }
    out->ms = bench::median(ms);
    out->bareMs = bench::median(bareMs);
    out->mib = bench::median(mib);
    out->bareMib = bench::median(bareMib);
    out->cjkMs = bench::median(cjkMs);
    out->cjkMib = bench::median(cjkMib);
    return true;
}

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
        // Settled: the sign-in button shown, the services module loaded and the bulletin
        // request answered (at once: nothing listens there), as long as the bare window waits.
        f.write("wait Login/LoginBtn 30\nsleep 2\nmark settled\nsleep 30\nquit\n");
    }
    Figures off;
    if (!runPairs(Screen{}, runs, script, &off)) return 1;
    std::printf("bench_coldstart offscreen: process start to first paint, median of %d: login "
                "screen %.1f ms, bare window %.1f ms (%.2fx); peak memory of the settled "
                "process: %.1f MiB, bare window %.1f MiB (%.2fx); a bare window with a "
                "Traditional Chinese label: %.1f ms, %.1f MiB\n",
                runs, off.ms, off.bareMs, off.ms / off.bareMs, off.mib, off.bareMib,
                off.mib / off.bareMib, off.cjkMs, off.cjkMib);
    bench::measured("cold start to the login screen painted (offscreen)", off.ms, "ms");
    bench::figure("cold start vs a bare Qt window (offscreen)", off.ms / off.bareMs, "x", "<= 1.5",
                  off.ms / off.bareMs <= 1.5);
    bench::figure("whole-process peak memory at the sign-in page vs a bare Qt window",
                  off.mib / off.bareMib, "x", "<= 1.5", off.mib / off.bareMib <= 1.5);
    Xvfb x;
    if (!x.start()) {
        std::fprintf(stderr, "Xvfb did not start: the Xvfb figures are not measured\n");
        return 1;
    }
    Figures xf;
    if (!runPairs(Screen{QStringLiteral("xcb"), x.display}, runs, script, &xf)) return 1;
    std::printf("bench_coldstart Xvfb: login screen %.1f ms, bare window %.1f ms (%.2fx); peak "
                "memory %.1f MiB, bare window %.1f MiB (%.2fx)\n",
                xf.ms, xf.bareMs, xf.ms / xf.bareMs, xf.mib, xf.bareMib, xf.mib / xf.bareMib);
    bench::measured("cold start to the login screen painted (Xvfb)", xf.ms, "ms");
    bench::figure("cold start vs a bare Qt window (Xvfb)", xf.ms / xf.bareMs, "x", "<= 1.5",
                  xf.ms / xf.bareMs <= 1.5);
    bench::measured("whole-process peak memory vs a bare Qt window (Xvfb)", xf.mib / xf.bareMib,
                    "x");
    return 0;
}
