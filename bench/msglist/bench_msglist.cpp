// A student's class list on the real messages screen, run by the real event loop (real frame
// clock and timers, posted layout and paint included; the network is the fake one), for 100,
// 1,000 and 5,000 entries. The reply arrives as an event of its own and is timed with the rest:
// every event the UI thread handles is timed, and events with no idle gap between them form
// one burst (the same definition as the teacher list's); the longest burst is what a user feels
// as a stutter, and its CPU time on the UI thread is the app's own cost in it (the same on a
// loaded machine, where the wall time also holds what the other processes ran). Also measured
// from the reply's arrival: when the last row was built, when every row was on the list, the
// UI thread's busy time per row built and per row shown after the wait, and the heap the rows
// hold per row. Medians of several runs.
#include "BenchReport.h"
#include "Bursts.h"
#include "app/ui/StyleSheet.h"
#include "messages/MessageScreen.h"
#include "messages/StudentMsgManager.h"
#include "platform/qt/QtClock.h"
#include "testsupport/TestPlatform.h"
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <cstdio>

using namespace zuvo;

namespace {

QByteArray bigList(int n) {
    QByteArray out = "[";
    for (int i = 0; i < n; ++i) {
        if (i) out += ',';
        out +=
            QStringLiteral(
                R"({"content":"%1","Id":%2,"type":%3,"title":"  %4 第%2號通知 notice number %2 with a title long enough to need shortening","status":"2","startDate":"2026-12-%5T08:30:00","endDate":"2027-01-31T00:00:00","up":"%6"})")
                .arg(i % 3 == 0 ? "1" : "0")
                .arg(i + 1)
                .arg(i % 4 == 0 ? 1 : 0)
                .arg(i % 2 ? QStringLiteral("Class") : QStringLiteral("班級"))
                .arg(1 + i % 28, 2, 10, QLatin1Char('0'))
                .arg(i < 3 ? "1" : "0")
                .toUtf8();
    }
    return out + "]";
}

struct Run {
    double heapPerRowKiB = 0;
    double longestBurstMs = 0;    // the longest UI-thread burst, reply to every row shown
    double longestBurstCpuMs = 0; // the UI thread's CPU time in its costliest burst
    double longestBurstAtMs = 0;  // when the longest burst began, from the reply
    double lastRowMs = -1;        // the last row built, from the reply
    double shownMs = -1;          // every row on the list, from the reply
    double busyWhileBuildingMs = 0;
    double busyWhileShowingMs = 0; // from the last row built to every row shown
    int rows = 0;
};

Run once(const QByteArray& reply) {
    Run out;
    TestPlatform tp;
    ControllerSystem* s = tp.session;
    s->Status = QStringLiteral("Student");
    s->Status_ID = 9;
    s->Account = QStringLiteral("s1001");
    s->EnglishName = QStringLiteral("Tom Wang");
    s->NowSchoolCode = QStringLiteral("TP01");
    s->NowClassCode = QStringLiteral("C101");
    Rights& r = s->UserRights;
    r.messageClass_view = r.messageClassVote_view = 1;
    tp.http.route(QStringLiteral("unreadCount/"), FakeReply::json("[0,0,0,0,0]"));
    tp.screens->setScreenBuilt(styleScreen);
    registerMessageScreens(*tp.screens);
    tp.screens->resize(375, 667);
    tp.screens->load(QStringLiteral("Message"));
    tp.settle();
    QTest::mouseClick(tp.find(QStringLiteral("classBtn")), Qt::LeftButton);
    tp.settle();
    StudentMsgManager* m = StudentMsgManager::instance();
    QWidget* content = tp.find(QStringLiteral("classContent"));

    // From here on the real clock drives frames and waits.
    QtClock clock;
    Platform p = platform();
    p.frames = &clock;
    p.scheduler = &clock;
    p.clock = &clock;
    installPlatform(p);

    auto* app = static_cast<bench::BurstApp*>(qApp);
    QElapsedTimer sinceReply;
    QEventLoop loop;
    // Checked every 5 ms, between the app's bursts; its own time is not counted.
    QTimer probe;
    app->ignore(&probe);
    double busyAtLastRow = 0, heapBefore = 0;
    QObject::connect(&probe, &QTimer::timeout, [&] {
        const int total = int(m->ClassList.size());
        if (out.lastRowMs < 0 && total > 0 &&
            content->findChildren<QAbstractButton*>(QStringLiteral("messageContainer")).size() >=
                total) {
            out.lastRowMs = sinceReply.nsecsElapsed() / 1e6;
            busyAtLastRow = app->busyMs();
            out.heapPerRowKiB = (bench::heapInUseKiB() - heapBefore) / total;
        }
        if (out.shownMs < 0 && out.lastRowMs >= 0 && m->rowsShown(0)) {
            out.shownMs = sinceReply.nsecsElapsed() / 1e6;
            out.busyWhileShowingMs = app->busyMs() - busyAtLastRow;
            loop.quit();
        }
    });
    // Measuring starts before the reply's own event, so its parse and first rows are timed.
    heapBefore = bench::heapInUseKiB();
    app->startMeasuring();
    QTimer::singleShot(0, &tp.http, [&] {
        sinceReply.start();
        tp.http.replyTo(QStringLiteral("getMessagesForStudent"), FakeReply::json(reply));
        probe.start(5);
    });
    QTimer::singleShot(20000, &loop, &QEventLoop::quit);
    loop.exec();
    app->stopMeasuring();
    out.longestBurstMs = app->longestMs();
    out.longestBurstCpuMs = app->longestCpuMs();
    out.longestBurstAtMs = app->longestAtMs();
    out.busyWhileBuildingMs = busyAtLastRow;
    out.rows = int(m->ClassList.size());
    installPlatform(Platform{}); // TestPlatform tears down with its own services
    return out;
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    bench::BurstApp app(argc, argv);
    Q_INIT_RESOURCE(resources); // the style sheet lives in the static widgets library
    QFile qss(QStringLiteral(":/zuvo/zuvo.qss"));
    if (qss.open(QIODevice::ReadOnly)) installStyleSheet(QString::fromUtf8(qss.readAll()));
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 7;
    const std::vector<int> sizes =
        argc > 2 ? std::vector<int>{atoi(argv[2])} : std::vector<int>{100, 1000, 5000};
    for (const int n : sizes) {
        const QByteArray reply = bigList(n);
        std::vector<double> longest, longestCpu, lastRow, shown, perRow, perRowShown, heap;
        int rows = 0;
        for (int i = 0; i < runs; ++i) {
            const Run r = once(reply);
            if (r.shownMs < 0 || r.lastRowMs < 0) {
                std::fprintf(stderr, "%d rows, run %d: the rows never all showed\n", n, i + 1);
                return 1;
            }
            rows = r.rows;
            longest.push_back(r.longestBurstMs);
            longestCpu.push_back(r.longestBurstCpuMs);
            perRowShown.push_back(r.busyWhileShowingMs / std::max(1, r.rows));
            lastRow.push_back(r.lastRowMs);
            shown.push_back(r.shownMs);
            perRow.push_back(r.busyWhileBuildingMs / std::max(1, r.rows));
            heap.push_back(r.heapPerRowKiB);
            std::printf("%d rows, run %d: longest burst %.1f ms (%.1f ms CPU) at %.0f ms, last row "
                        "built %.0f ms, all shown %.0f ms, %.1f KiB heap per row\n",
                        n, i + 1, r.longestBurstMs, r.longestBurstCpuMs, r.longestBurstAtMs,
                        r.lastRowMs, r.shownMs, r.heapPerRowKiB);
        }
        const std::string what = "student list of " + std::to_string(rows) + ": ";
        bench::figure(what + "longest UI-thread burst", bench::median(longest), "ms", "<= 16",
                      bench::median(longest) <= 16);
        bench::figure(what + "longest UI-thread burst, its CPU time (the app's own cost)",
                      bench::median(longestCpu), "ms", "<= 16", bench::median(longestCpu) <= 16);
        bench::figure(what + "last row built after the reply", bench::median(lastRow), "ms",
                      "<= 1500 (inside the wait)", bench::median(lastRow) <= 1500);
        bench::measured(what + "every row on the list after the reply", bench::median(shown), "ms");
        bench::figure(what + "UI-thread time per row built", bench::median(perRow), "ms", "<= 0.2",
                      bench::median(perRow) <= 0.2);
        bench::measured(what + "UI-thread time per row shown after the wait",
                        bench::median(perRowShown) * 1000, "us");
        bench::measured(what + "heap per row", bench::median(heap), "KiB");
    }
    return 0;
}
