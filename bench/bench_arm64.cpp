// The arm64 build beside the amd64 one, for the record. The cold start of each to the login
// screen's first paint: the arm64 app runs under qemu-user on this machine, so the ratio says
// what the emulation costs (what the arm64 tests pay), not how fast a phone is. The runs
// alternate, so both meet the same machine. Then the size of each Debian package.
//
// ./dev bench gives the arm64 app (an optimised arm64 build), the emulator that runs it and
// the folder of the packages in ZUVO_ARM64_APP_BIN, ZUVO_ARM64_EMULATOR and ZUVO_PACKAGE_DIR.
#include "BenchReport.h"
#include "ColdStart.h"
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdio>
#include <vector>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QString arm64 = qEnvironmentVariable("ZUVO_ARM64_APP_BIN");
    const QString emulator = qEnvironmentVariable("ZUVO_ARM64_EMULATOR");
    const QString packages = qEnvironmentVariable("ZUVO_PACKAGE_DIR");
    if (!QFileInfo(arm64).isExecutable() || !QFileInfo(emulator).isExecutable()) {
        std::fprintf(stderr,
                     "bench_arm64: ZUVO_ARM64_APP_BIN and ZUVO_ARM64_EMULATOR must name the "
                     "arm64 app and its emulator (./dev bench sets them)\n");
        return 2;
    }
    const int runs = qEnvironmentVariableIntValue("ZUVO_BENCH_RUNS") > 0
                         ? qEnvironmentVariableIntValue("ZUVO_BENCH_RUNS")
                         : 5;
    QTemporaryDir dir;
    const QString script = dir.filePath(QStringLiteral("coldstart.txt"));
    if (!bench::writeHoldScript(script)) return 2;
    std::vector<double> amd, arm;
    for (int i = 0; i < runs; ++i) {
        QTemporaryDir a, b;
        const bench::Run x =
            bench::measure(QStringLiteral(ZUVO_APP_BIN), bench::appArgs(script, a.path()));
        const bench::Run y =
            bench::measure(emulator, QStringList{arm64} + bench::appArgs(script, b.path()));
        if (x.ms < 0 || y.ms < 0) return 1;
        amd.push_back(x.ms);
        arm.push_back(y.ms);
        std::printf("run %d: amd64 %.1f ms, arm64 under qemu-user %.1f ms\n", i + 1, x.ms, y.ms);
    }
    const double t = bench::median(amd), e = bench::median(arm);
    std::printf("bench_arm64: process start to the login screen's first paint, median of %d: "
                "amd64 %.1f ms, arm64 under qemu-user %.1f ms (%.2fx)\n",
                runs, t, e, e / t);
    bench::figure("arm64 cold start under qemu-user", e, "ms", "-", true);
    bench::figure("arm64 under qemu-user vs amd64 cold start", e / t, "x", "-", true);

    int found = 0;
    for (const QFileInfo& deb : QDir(packages).entryInfoList({QStringLiteral("zuvo_*.deb")})) {
        const QString arch = deb.completeBaseName().section(u'_', 2);
        const QByteArray what = QStringLiteral("Debian package size (%1)").arg(arch).toUtf8();
        std::printf("bench_arm64: %s: %lld bytes\n", qPrintable(deb.fileName()), deb.size());
        bench::figure(what.constData(), deb.size() / 1024.0, "KiB", "-", true);
        ++found;
    }
    if (found == 0) {
        std::fprintf(stderr, "bench_arm64: no package in \"%s\" (./dev package makes them)\n",
                     qPrintable(packages));
        return 1;
    }
    return 0;
}
