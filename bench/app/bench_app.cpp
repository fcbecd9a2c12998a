// The real app against the stand-in school server, driven by its automation mode (offscreen),
// measured from outside the way a user meets it:
//  - idle wake-ups: the UI thread's voluntary context switches (each one a wake-up after
//    sleeping) over 10 s, on the login screen and on a signed-in screen at rest;
//  - the soaks: a student's 400 steps (tab switches through the menu bar, and the animation,
//    e-book and quiz game opened and left in turn) and a teacher's 200 rounds (the class list,
//    a post's detail or the composer, the class roster) after a warm-up, with the process's
//    private memory
//    (Private_Dirty + Swap of smaps_rollup) at the checkpoints;
//  - opening the learning-record tab against opening the schedule tab (tap to its screen
//    built and idle), medians.
// ZUVO_BENCH_ONLY=soak runs the soaks alone.
// The script prints a marker line ("mark X"), then sleeps; the benchmark reads /proc then.
#include "BenchReport.h"
#include "StandInServer.h"
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

long procField(const QString& path, const char* field) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith(field))
            return line.mid(qsizetype(strlen(field))).trimmed().split(' ').first().toLong();
    return -1;
}
long wakeups(qint64 pid) { // the UI (main) thread's voluntary switches
    return procField(QStringLiteral("/proc/%1/task/%1/status").arg(pid),
                     "voluntary_ctxt_switches:");
}
// The pages only this process has written to, resident or swapped out. Private_Clean is
// left out: it counts library and font pages as private only while no other process maps
// them, so it moves with whatever else runs on the machine.
double privateMiB(qint64 pid) {
    const QString p = QStringLiteral("/proc/%1/smaps_rollup").arg(pid);
    return (procField(p, "Private_Dirty:") + procField(p, "Swap:")) / 1024.0;
}
// Runs the app with `script`; `onLine(line, pid)` sees each line the script prints ("mark X",
// "time NAME ms"), while the app waits in the script's next sleep.
bool runApp(const StandInServer& server, const QByteArray& script,
            const std::function<void(const QByteArray&, qint64)>& onLine) {
    QTemporaryDir dir;
    QFile f(dir.filePath("script.txt"));
    if (!f.open(QIODevice::WriteOnly)) return false;
    f.write(script);
    f.close();
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(ZUVO_APP_BIN),
            {"--automation", f.fileName(), "--api-base", server.officialBase(), "--test-api-base",
             server.testBase(), "--portal-base", server.portalBase(), "--test-portal-base",
             server.oltBase(), "--ca", server.caPath(), "--prefs", dir.filePath("prefs.ini"),
             "--data-dir", dir.path()});
    if (!p.waitForStarted()) return false;
    QElapsedTimer t;
    t.start();
    while (p.state() != QProcess::NotRunning && t.elapsed() < 600000) {
        p.waitForReadyRead(100);
        while (p.canReadLine()) {
            const QByteArray line = p.readLine();
            if (line.startsWith("mark ") || line.startsWith("time "))
                onLine(line.trimmed(), p.processId());
        }
    }
    p.waitForFinished(5000);
    if (p.exitCode() != 0) {
        std::fprintf(stderr, "app failed: %s\n", p.readAllStandardError().right(2000).constData());
        return false;
    }
    return true;
}

const char* kSignIn = "wait Login/BulletinPage 30\nclick BulletinCloseBtn\n"
                      "type AccountInput s1001\ntype PasswordInput pass1001\nclick LoginBtn\n"
                      "wait SelectSubject_Content/1/SelectSubjectBtn 30\n"
                      "select SelectSubject_Content 0\nwait Progress/MenuBar 30\nsleep 2\n";

struct Tab {
    const char* button;
    const char* screen;
};
const Tab kTabs[] = {{"Tab_EnglishLearning", "Learning"},
                     {"Tab_Messages", "Message"},
                     {"Tab_LearningRecord", "LearningRecord"},
                     {"Tab_CampusActivities", "CampusActivity"},
                     {"Tab_Schedule", "Progress"}};

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    StandInServer server;
    server.useMachineDate(); // the app binary reads the machine's clock
    if (!server.start()) {
        std::fprintf(stderr, "stand-in server: %s\n", qPrintable(server.errorString()));
        return 1;
    }

    // Idle: 10 s on the login screen; then the signed-in schedule left alone for 90 s, in
    // 10 s windows. Right after a screen has shown, Qt trims its font cache on a 10 s timer
    // until the cache is back under its floor (about a minute); the screen at rest is the last
    // window, and every window is printed.
    const bool soakOnly = qgetenv("ZUVO_BENCH_ONLY") == "soak";
    constexpr int kWindows = 9;
    QByteArray idle = "wait Login/LoginBtn 30\nsleep 2\nmark Login\nsleep 12\n";
    idle += "click BulletinCloseBtn\ntype AccountInput s1001\ntype PasswordInput pass1001\n"
            "click LoginBtn\nwait SelectSubject_Content/1/SelectSubjectBtn 30\n"
            "select SelectSubject_Content 0\nwait Progress/MenuBar 30\nsleep 3\n"
            "mark SignedIn\nsleep " +
            QByteArray::number(kWindows * 10 + 3) + "\nquit\n";
    double loginWake = -1;
    std::vector<long> signedInWindows;
    bool ok = soakOnly || runApp(server, idle, [&](const QByteArray& mark, qint64 pid) {
                  // The script's own step after the mark (its settle pause) is left out.
                  QThread::msleep(1000);
                  const int windows = mark.endsWith("Login") ? 1 : kWindows;
                  for (int i = 0; i < windows; ++i) {
                      const long before = wakeups(pid);
                      QThread::msleep(10000);
                      const long n = wakeups(pid) - before;
                      if (mark.endsWith("Login"))
                          loginWake = n / 10.0;
                      else
                          signedInWindows.push_back(n);
                  }
              });
    // The automation mode itself does not run while the script sleeps.
    if (ok && signedInWindows.size() == size_t(kWindows)) {
        QByteArray series;
        for (long n : signedInWindows)
            series += QByteArray::number(qlonglong(n)) + ' ';
        const double atRest = signedInWindows.back() / 10.0;
        std::printf("bench_app: idle wake-ups of the UI thread: login %.1f/s over 10 s; signed-in "
                    "schedule, per 10 s window over 90 s: %s (at rest %.1f/s)\n",
                    loginWake, series.trimmed().constData(), atRest);
        bench::figure("idle wake-ups, signed-in screen at rest (10 s, after 80 s)", atRest, "/s",
                      "0", atRest == 0);
        bench::figure("idle wake-ups, signed-in screen, first 10 s", signedInWindows.front() / 10.0,
                      "/s", "-", true);
        bench::figure("idle wake-ups, login screen (10 s)", loginWake, "/s", "0", loginWake == 0);
    }

    // Soak of a student's session: tab switches and, in turn, the animation, the e-book and the
    // quiz game opened from the unit menu and left; a warm-up round, then 400 steps with
    // checkpoints. Then a teacher's session: the message list, a post's detail, the composer
    // opened and left, and the class roster, the same way.
    QByteArray soak = kSignIn;
    auto change = [&](int i) {
        const Tab& t = kTabs[i % 5];
        soak += QByteArray("click ") + t.button + "\nwait " + t.screen + "/MenuBar 30\n";
        // From the learning tab: one of the players opened from unit 1 and left.
        if (i % 5 == 0) {
            static const char* const kPlayers[][2] = {
                {"ConAnimBtn", "VideoCast"}, {"VideoEBookBtn", "VideoEBook"}, {"GameBtn", "Game"}};
            const auto& pl = kPlayers[(i / 5) % 3];
            soak += QByteArray("wait Learning/UnitBtn1 30\nclick UnitBtn1\nwait Learning/") +
                    pl[0] + " 30\nclick " + pl[0] + "\nwait " + pl[1] + "/BackBtn 30\nsleep 0.3\n" +
                    "click BackBtn\nwait Learning/MenuBar 30\n";
        }
    };
    for (int i = 0; i < 20; ++i)
        change(i);
    soak += "sleep 1\nmark 0\nsleep 1\n";
    for (int i = 1; i <= 400; ++i) {
        change(i + 19);
        if (i % 100 == 0) soak += "sleep 1\nmark " + QByteArray::number(i) + "\nsleep 1\n";
    }
    soak += "quit\n";
    std::vector<double> mem;
    ok = runApp(server, soak,
                [&](const QByteArray&, qint64 pid) { mem.push_back(privateMiB(pid)); }) &&
         ok;
    // The teacher's session: 200 rounds after a warm-up of 10.
    QByteArray teacher = "wait Login/BulletinPage 30\nclick BulletinCloseBtn\nclick TeacherBtn\n"
                         "type AccountInput t2001\ntype PasswordInput pass2001\nclick LoginBtn\n"
                         "wait SelectSchool_Content/1/Name 30\n"
                         "select SelectSchool_Content 0\nwait Progress/MenuBar 30\nsleep 1\n";
    auto round = [&](int i) {
        // The class list, then in turn a post's detail or the composer opened and left, out of
        // the list through the screen's header; then the roster of the class.
        teacher += "click Tab_Messages\nwait Message/MessageBtn 30\nclick MessageBtn\n"
                   "wait ContainerContent/RowColumn/RowPage/MessageListBox 30\nsleep 0.5\n";
        teacher += i % 2 ? "row 0\nwait CloseDetailButton 30\nsleep 0.3\nclick CloseDetailButton\n"
                         : "click PostButton\nwait AddMsgPanel 30\nsleep 0.3\nclick CancelBtn\n";
        teacher += "wait ContainerContent/RowColumn/RowPage/MessageListBox 30\nclick ExitButton\n"
                   "wait Message/MessageBtn 30\nclick Tab_LearningRecord\n"
                   "wait LearningRecord/ToolImage 30\nclick Tool_PersonalRecord\n"
                   "wait SelectStudent_Content/3 30\nsleep 0.3\nclick PresonalRecord_Back\n"
                   "click Tab_Schedule\nwait Progress/MenuBar 30\n";
    };
    for (int i = 0; i < 10; ++i)
        round(i);
    teacher += "sleep 1\nmark 0\nsleep 1\n";
    for (int i = 1; i <= 200; ++i) {
        round(i);
        if (i % 50 == 0) teacher += "sleep 1\nmark " + QByteArray::number(i) + "\nsleep 1\n";
    }
    teacher += "quit\n";
    std::vector<double> teacherMem;
    ok = runApp(server, teacher,
                [&](const QByteArray&, qint64 pid) { teacherMem.push_back(privateMiB(pid)); }) &&
         ok;
    if (teacherMem.size() == 5) {
        std::printf("bench_app: private memory over 200 teacher rounds (class list, a detail or "
                    "the composer, roster; after a warm-up of 10): %.1f, then %.1f / %.1f / %.1f / "
                    "%.1f MiB at "
                    "50 / 100 / 150 / 200\n",
                    teacherMem[0], teacherMem[1], teacherMem[2], teacherMem[3], teacherMem[4]);
        const double growth = (teacherMem[4] - teacherMem[2]) / teacherMem[2] * 100;
        bench::figure("soak, teacher: private memory 100 -> 200 rounds", growth, "%", "flat (+-5)",
                      std::abs(growth) <= 5);
    } else {
        std::fprintf(stderr, "teacher soak: %zu of 5 checkpoints reached\n", teacherMem.size());
    }
    if (mem.size() == 5) {
        std::printf("bench_app: private memory over 400 steps (tab switches, a player opened and "
                    "left from every fifth; after a warm-up of 20): "
                    "%.1f, then %.1f / %.1f / %.1f / %.1f MiB at 100 / 200 / 300 / 400\n",
                    mem[0], mem[1], mem[2], mem[3], mem[4]);
        const double growth = (mem[4] - mem[2]) / mem[2] * 100;
        bench::figure("soak, student: private memory 200 -> 400 steps", growth, "%", "flat (+-5)",
                      std::abs(growth) <= 5);
        bench::figure("soak, student: private memory per step (100 -> 400)",
                      (mem[4] - mem[1]) * 1024 / 300, "KiB", "~0",
                      (mem[4] - mem[1]) * 1024 / 300 <= 2);
    }

    // Tab opening: each tap's time to its screen built, its data in and painted, read from the
    // automation's own timing; the two tabs in turn, so both meet the same warm app.
    if (soakOnly) return ok ? 0 : 1;
    QByteArray tabs = kSignIn;
    const int rounds = 9;
    for (int i = 0; i < rounds; ++i)
        tabs += "click Tab_LearningRecord\ntime LearningRecord 30\nsleep 0.5\n"
                "click Tab_Schedule\ntime Progress 30\nsleep 0.5\n";
    tabs += "quit\n";
    std::vector<double> record, schedule;
    ok = runApp(server, tabs,
                [&](const QByteArray& line, qint64) {
                    const QList<QByteArray> w = line.split(' ');
                    if (w.size() != 3 || w[0] != "time") return;
                    (w[1] == "LearningRecord" ? record : schedule).push_back(w[2].toDouble());
                }) &&
         ok;
    if (record.size() == rounds && schedule.size() == rounds) {
        // The first round builds each screen for the first time: left out of the medians.
        record.erase(record.begin());
        schedule.erase(schedule.begin());
        const double r = bench::median(record), p = bench::median(schedule);
        std::printf("bench_app: opening a tab (tap to its screen filled and painted), median of "
                    "%d: learning record %.0f ms, schedule %.0f ms\n",
                    rounds - 1, r, p);
        bench::figure("learning-record tab open, over the schedule tab", r - p, "ms", "<= 100",
                      r - p <= 100);
    }
    return ok ? 0 : 1;
}
