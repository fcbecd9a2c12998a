// Cold start: from starting the app process to the login screen drawn, and the process's peak
// memory at that point. Runs the app several times (offscreen, fresh preferences, no server:
// the bulletin request fails at once) and prints the medians.
//
// The app is driven by its automation mode (developer builds): `wait LoginBtn` returns once the
// sign-in button is visible; the following `dump` runs after the next event-loop turns, when
// the first paint has been flushed. The time is taken when that line arrives; the peak memory
// (VmHWM) is read from /proc while the app sleeps after it.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {
double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

long peakKiB(qint64 pid) {
    QFile f(QStringLiteral("/proc/%1/status").arg(pid));
    if (!f.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith("VmHWM:")) return line.mid(6).trimmed().split(' ').first().toLong();
    return -1;
}
} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int runs = qEnvironmentVariableIntValue("ZUVO_BENCH_RUNS") > 0
                         ? qEnvironmentVariableIntValue("ZUVO_BENCH_RUNS")
                         : 7;
    QTemporaryDir dir;
    const QString script = dir.filePath(QStringLiteral("coldstart.txt"));
    {
        QFile f(script);
        if (!f.open(QIODevice::WriteOnly)) return 2;
        f.write("wait Login/LoginBtn 30\ndump Login/LoginBtn\nsleep 5\nquit\n");
    }
    std::vector<double> ms, mib;
    for (int i = 0; i < runs; ++i) {
        QTemporaryDir run;
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        p.setProcessEnvironment(env);
        p.setProcessChannelMode(QProcess::SeparateChannels);
        const QStringList args{
            QStringLiteral("--automation"),    script,
            QStringLiteral("--api-base"),      QStringLiteral("https://127.0.0.1:9"),
            QStringLiteral("--test-api-base"), QStringLiteral("https://127.0.0.1:9/"),
            QStringLiteral("--portal-base"),   QStringLiteral("https://127.0.0.1:9"),
            QStringLiteral("--prefs"),         run.filePath(QStringLiteral("prefs.ini")),
            QStringLiteral("--data-dir"),      run.path()};
        QElapsedTimer clock;
        clock.start();
        p.start(QStringLiteral(ZUVO_APP_BIN), args);
        bool drawn = false;
        while (!drawn && p.state() != QProcess::NotRunning && clock.elapsed() < 60000) {
            p.waitForReadyRead(100);
            while (p.canReadLine())
                if (p.readLine().startsWith("Login/LoginBtn ")) drawn = true;
        }
        const double elapsed = clock.nsecsElapsed() / 1e6;
        const long kib = drawn ? peakKiB(p.processId()) : -1;
        p.kill();
        p.waitForFinished(5000);
        if (!drawn || kib < 0) {
            std::fprintf(stderr, "run %d: the login screen never showed\n%s\n", i + 1,
                         p.readAllStandardError().constData());
            return 1;
        }
        ms.push_back(elapsed);
        mib.push_back(kib / 1024.0);
        std::printf("run %d: %.1f ms, peak %.1f MiB\n", i + 1, elapsed, kib / 1024.0);
    }
    std::printf(
        "bench_coldstart: process start to login screen drawn: median %.1f ms over %d runs\n",
        median(ms), runs);
    std::printf("bench_coldstart: peak memory (VmHWM) then: median %.1f MiB\n", median(mib));
    return 0;
}
