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
#include "ColdStart.h"
#include <QCoreApplication>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

using bench::measure;
using bench::Run;

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int runs = qEnvironmentVariableIntValue("ZUVO_BENCH_RUNS") > 0
                         ? qEnvironmentVariableIntValue("ZUVO_BENCH_RUNS")
                         : 9;
    QTemporaryDir dir;
    const QString script = dir.filePath(QStringLiteral("coldstart.txt"));
    if (!bench::writeHoldScript(script)) return 2;
    // The login screen opens in Traditional Chinese: a bare window with a Traditional Chinese
    // label shows what that font alone costs (printed, not a goal).
    const QStringList cjk{QStringLiteral("登入 學生 老師")};
    std::vector<double> ms, mib, bareMs, bareMib, cjkMs, cjkMib;
    for (int i = 0; i < runs; ++i) {
        QTemporaryDir run;
        const Run a = measure(QStringLiteral(ZUVO_APP_BIN), bench::appArgs(script, run.path()));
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
    const double t = bench::median(ms), bt = bench::median(bareMs), m = bench::median(mib),
                 bm = bench::median(bareMib);
    std::printf("bench_coldstart: process start to first paint, median of %d: login screen "
                "%.1f ms, bare window %.1f ms (%.2fx)\n",
                runs, t, bt, t / bt);
    std::printf("bench_coldstart: peak memory (VmHWM) then: login screen %.1f MiB, bare window "
                "%.1f MiB (%.2fx)\n",
                m, bm, m / bm);
    std::printf("bench_coldstart: a bare window with a Traditional Chinese label: %.1f ms, "
                "%.1f MiB; the login screen against it: %.2fx time, %.2fx memory\n",
                bench::median(cjkMs), bench::median(cjkMib), t / bench::median(cjkMs),
                m / bench::median(cjkMib));
    bench::figure("cold start to the login screen painted", t, "ms", "-", true);
    bench::figure("cold start vs a bare Qt window", t / bt, "x", "<= 1.5", t / bt <= 1.5);
    bench::figure("peak memory at first paint vs a bare Qt window", m / bm, "x", "<= 1.5",
                  m / bm <= 1.5);
    return 0;
}
