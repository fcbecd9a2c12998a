// The attachment picker and the upload, measured as a teacher meets them on the real event
// loop: walking a storage folder of 50,000 files (time from the tap until the wait indicator
// is gone and the complete list is laid out and painted, and the longest time the UI thread was
// busy without a break; a frame is 16 ms), and posting a
// 50 MiB video to the stand-in server over TLS (time, and the peak memory it added).
// Medians of three runs.
#include "BenchReport.h"
#include "ComposeFixture.h"
#include "LiveStack.h"
#include "StandInEnv.h"
#include "StandInServer.h"
#include "app/RequestLayer.h"
#include "platform/qt/QtClock.h"
#include "teacher_messages/ui/RecyclingList.h"
#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <algorithm>
#include <cstdio>

using namespace zuvo;

namespace {

// Peak and current resident memory of this process in KiB, from /proc.
qint64 procKb(const char* key) {
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith(key))
            return line.mid(qstrlen(key)).trimmed().split(' ').first().toLongLong();
    return -1;
}
void resetPeak() {
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    if (f.open(QIODevice::WriteOnly)) f.write("5");
}

// Runs the event loop until `done`, noting the longest gap between two turns of the loop.
double runUntil(const std::function<bool()>& done, double* longestGapMs) {
    QElapsedTimer total, gap;
    total.start();
    gap.start();
    double longest = 0;
    QTimer probe;
    probe.setInterval(0);
    QObject::connect(&probe, &QTimer::timeout, [&] {
        longest = std::max(longest, gap.nsecsElapsed() / 1e6);
        gap.restart();
    });
    probe.start();
    while (!done() && total.elapsed() < 600000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    if (longestGapMs) *longestGapMs = longest;
    return total.nsecsElapsed() / 1e6;
}

void makeTree(const QString& root, int files) {
    // 50 folders of 5 subfolders, the files spread evenly over the 250 subfolders.
    for (int i = 0; i < files; ++i) {
        const QString dir = QStringLiteral("%1/f%2/s%3").arg(root).arg(i % 50).arg((i / 50) % 5);
        if (i < 250) QDir().mkpath(dir);
        QFile f(QStringLiteral("%1/doc-%2.pdf").arg(dir).arg(i));
        f.open(QIODevice::WriteOnly);
    }
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    bench::useBuildDefaults();
    QtClock frames;
    constexpr int kFiles = 50000;

    QList<double> walkMs, walkBurst;
    for (int run = 0; run < 3; ++run) {
        ComposeFixture f(true);
        Platform p = platform();
        p.frames = &frames;
        p.scheduler = &frames;
        installPlatform(p);
        if (run == 0 || !QFileInfo::exists(f.storageRoot + QStringLiteral("/f0")))
            makeTree(f.storageRoot, kFiles);
        f.msg->init();
        double burst = 0;
        QElapsedTimer t;
        t.start();
        f.msg->Browser(QStringLiteral("File"));
        const double setup = t.nsecsElapsed() / 1e6;
        QWidget* wait = f.host.wait->view();
        RecyclingList* list = f.picker()->ui.FileScroll;
        const double ms = runUntil(
            [&] { return !f.picker()->walking() && wait->isHidden() && list->count() == kFiles; },
            &burst);
        if (f.picker()->FilesList.size() != kFiles || list->count() != kFiles) {
            std::fprintf(stderr, "walk found %lld files\n", qint64(f.picker()->FilesList.size()));
            return 1;
        }
        // The list set up at the end of the walk is laid out and painted in the turns that
        // follow: that is part of what the user waits for.
        t.restart();
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        const double paint = t.nsecsElapsed() / 1e6;
        walkMs << setup + ms + paint;
        walkBurst << std::max({setup, burst, paint});
    }
    std::printf(
        "storage walk, %d files: %.0f ms to the full list, longest UI-thread burst %.1f ms\n",
        kFiles, bench::median(walkMs), bench::median(walkBurst));
    bench::figure("storage walk of 50,000 files: time to the full list", bench::median(walkMs),
                  "ms", "-", true);
    bench::figure("storage walk of 50,000 files: longest UI-thread burst", bench::median(walkBurst),
                  "ms", "<= 16", bench::median(walkBurst) <= 16);

    StandInServer server;
    if (!server.start()) {
        std::fprintf(stderr, "%s\n", qPrintable(server.errorString()));
        return 1;
    }
    QList<double> postMs, postKb;
    for (int run = 0; run < 3; ++run) {
        ComposeFixture f(true);
        QtHttp http;
        if (!connectToServer(http, server)) return 1;
        Platform p = platform();
        p.frames = &frames;
        p.scheduler = &frames;
        installPlatform(p);
        const QString video = f.tp.dir.path() + QStringLiteral("/clip.mp4");
        {
            QFile v(video);
            v.open(QIODevice::WriteOnly);
            QByteArray chunk(1 << 20, 'v');
            for (int i = 0; i < 50; ++i)
                v.write(chunk);
        }
        f.msg->init();
        f.fillMessage();
        f.tp.gallery.nextPaths = {video};
        f.msg->Browser(QStringLiteral("Video"));
        QCoreApplication::processEvents();
        resetPeak();
        const qint64 before = procKb("VmRSS:");
        QElapsedTimer t;
        t.start();
        f.msg->SendMessage();
        runUntil([&] { return !f.host.results.isEmpty(); }, nullptr);
        postMs << t.nsecsElapsed() / 1e6;
        postKb << double(procKb("VmHWM:") - before);
        if (f.host.results.first() == QStringLiteral("Sent failed")) {
            std::fprintf(stderr, "the post failed\n");
            return 1;
        }
    }
    std::printf("posting a 50 MiB video: %.0f ms, peak memory added %.1f MiB\n",
                bench::median(postMs), bench::median(postKb) / 1024.0);
    bench::figure("posting a 50 MiB video: time", bench::median(postMs), "ms", "-", true);
    bench::figure("posting a 50 MiB video: peak memory added", bench::median(postKb) / 1024.0,
                  "MiB", "< 10", bench::median(postKb) / 1024.0 < 10);

    // The same upload with the file read into memory first, as a yardstick for the figure above.
    {
        ComposeFixture f(true);
        QtHttp http;
        if (!connectToServer(http, server)) return 1;
        const QString video = f.tp.dir.path() + QStringLiteral("/clip.mp4");
        {
            QFile v(video);
            v.open(QIODevice::WriteOnly);
            v.write(QByteArray(50 << 20, 'v'));
        }
        f.msg->init();
        f.fillMessage();
        f.tp.gallery.nextPaths = {video};
        f.msg->Browser(QStringLiteral("Video"));
        const MsgDatas d = f.msg->BuildRecord();
        resetPeak();
        const qint64 before = procKb("VmRSS:");
        bool done = false;
        {
            QFile v(video);
            v.open(QIODevice::ReadOnly);
            Form form;
            form.addFile(QStringLiteral("fileUpload"), QStringLiteral("fileUpload.dat"),
                         QStringLiteral("application/octet-stream"), v.readAll());
            form.add(QStringLiteral("PostData"), QString::fromUtf8(toJson(d)));
            formPost(server.officialBase() + QStringLiteral("/api/appMessage/postMessage2"), form,
                     f.tp.carrier, [&](const Reply&) { done = true; });
        }
        runUntil([&] { return done; }, nullptr);
        std::printf("the same post with the file read whole first: peak memory added %.1f MiB\n",
                    double(procKb("VmHWM:") - before) / 1024.0);
    }
    return 0;
}
