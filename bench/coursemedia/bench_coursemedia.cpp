// Course media as a student meets it, against the stand-in server over TLS with the real
// player, the real frame clock and the real event loop (offscreen): from a tap on the unit
// menu's animation button until the video's first frame is on screen, from a tap on its e-book
// button until the first page's picture is painted, and the longest time the UI thread was busy
// without a break while the e-book turns to its next page (the tap on the page button until the
// new page is painted and its first clip plays). Medians of several runs. Then the animation
// opened and left 200 times after a warm-up, with the process's private memory and the heap in
// use at every 25. ZUVO_BENCH_ONLY=soak runs the soak alone; ZUVO_BENCH_SOAK_OPENS=N opens it N
// times and prints the checkpoints only (for comparing what a longer soak leaves behind).
#include "BenchReport.h"
#include "Bursts.h"
#include "LiveStack.h"
#include "StandInEnv.h"
#include "StandInServer.h"
#include "app/ui/StyleSheet.h"
#include "learning/LearningScreens.h"
#include "learning/VideoCastManager.h"
#include "learning/VideoEbookController.h"
#include "platform/Media.h"
#include "platform/qt/QtClock.h"
#include "platform/qt/QtHttp.h"
#include "platform/qt/QtMedia.h"
#include "testsupport/TestPlatform.h"
#include <QElapsedTimer>
#include <QFile>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <algorithm>
#include <cmath>
#include <cstdio>

using namespace zuvo;

namespace {

// Runs the event loop until `done` holds; false after 30 seconds.
bool runUntil(const std::function<bool()>& done) {
    QElapsedTimer t;
    t.start();
    while (!done()) {
        if (t.elapsed() > 30000) return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 2);
    }
    return true;
}

// Notes when a picture label is first painted carrying a picture (other than the one it
// showed when reset).
class PaintWatch : public QObject {
  public:
    explicit PaintWatch(QLabel* label) : m_label(label) { label->installEventFilter(this); }
    bool painted = false;
    void reset() {
        painted = false;
        m_old = m_label->pixmap().cacheKey();
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (watched == m_label && e->type() == QEvent::Paint && !m_label->pixmap().isNull() &&
            m_label->pixmap().cacheKey() != m_old)
            painted = true;
        return false;
    }

  private:
    QLabel* m_label;
    qint64 m_old = 0;
};

struct Run {
    double videoFirstFrameMs = -1;
    double bookFirstPageMs = -1;
    double pageTurnBurstMs = -1;
    double pageTurnMs = -1;
};

bool once(const StandInServer& server, Run* out) {
    TestPlatform tp;
    QtHttp http;
    if (!connectToServer(http, server)) return false;
    QtMediaFactory media;
    QtClock clock;
    Platform p = platform();
    p.media = &media;
    p.frames = &clock;
    p.scheduler = &clock;
    p.clock = &clock;
    installPlatform(p);
    ControllerSystem* s = tp.session;
    signInSampleStudent(*s);
    Rights& r = s->UserRights;
    r.onLineSound = r.animSpeech = r.animCoversation = r.animDancing = r.book = 1;
    tp.screens->setScreenBuilt(styleScreen);
    registerLearningScreens(*tp.screens);
    tp.screens->resize(750, 1334);
    auto button = [&](const char* path) {
        return qobject_cast<QPushButton*>(tp.find(QString::fromLatin1(path)));
    };
    auto hubReady = [&] {
        QWidget* wait = tp.find(QStringLiteral("Learning/Loading"));
        QPushButton* b = button("Learning/ConAnimBtn");
        return wait && wait->isHidden() && b && b->isVisible();
    };

    // The unit hub with unit 1 open.
    tp.screens->load(QStringLiteral("Learning"));
    if (!runUntil([&] {
            QWidget* wait = tp.find(QStringLiteral("Learning/Loading"));
            return wait && wait->isHidden() && button("Learning/UnitBtn1");
        }))
        return false;
    QTest::mouseClick(button("Learning/UnitBtn1"), Qt::LeftButton);
    if (!runUntil(hubReady)) return false;

    // The conversation animation: tap until its first frame.
    QElapsedTimer t;
    bool framed = false;
    QMetaObject::Connection watch;
    t.start();
    QTest::mouseClick(button("Learning/ConAnimBtn"), Qt::LeftButton);
    if (!runUntil([&] {
            if (!watch) {
                auto* cast = tp.screens->current()->findChild<VideoCastManager*>();
                if (cast)
                    watch = QObject::connect(cast->_mediaPlayer, &VideoPlayer::firstFrame,
                                             [&] { framed = true; });
            }
            return framed;
        }))
        return false;
    out->videoFirstFrameMs = t.nsecsElapsed() / 1e6;
    QTest::mouseClick(button("VideoCast/BackBtn"), Qt::LeftButton);
    if (!runUntil(hubReady)) return false;

    // The e-book: tap until the first page's picture is painted.
    std::unique_ptr<PaintWatch> painted;
    t.restart();
    QTest::mouseClick(button("Learning/VideoEBookBtn"), Qt::LeftButton);
    if (!runUntil([&] {
            if (!painted) {
                auto* label =
                    qobject_cast<QLabel*>(tp.find(QStringLiteral("VideoEBook/PageTexture")));
                if (label) painted = std::make_unique<PaintWatch>(label);
            }
            return painted && painted->painted;
        }))
        return false;
    out->bookFirstPageMs = t.nsecsElapsed() / 1e6;

    // The page turn, once the first page reads aloud.
    auto* book = tp.screens->current()->findChild<VideoEbookController*>();
    if (!runUntil([&] { return book->isPlay && book->audiosource->isPlaying(); })) return false;
    auto* app = static_cast<bench::BurstApp*>(qApp);
    painted->reset();
    app->startMeasuring();
    t.restart();
    QTest::mouseClick(button("VideoEBook/NextPageBtn"), Qt::LeftButton);
    const bool turned = runUntil([&] {
        return book->NowPageIndex == 1 && painted->painted && book->isPlay &&
               book->audiosource->isPlaying();
    });
    app->stopMeasuring();
    if (!turned) return false;
    out->pageTurnMs = t.nsecsElapsed() / 1e6;
    out->pageTurnBurstMs = app->longestMs();
    QTest::mouseClick(button("VideoEBook/BackBtn"), Qt::LeftButton);
    runUntil([&] { return tp.screens->currentName() == QLatin1String("Learning"); });
    painted.reset();
    installPlatform(Platform{}); // TestPlatform tears down with its own services
    return true;
}

// The pages only this process has written to, resident or swapped out (smaps_rollup).
double privateMiB() {
    QFile f(QStringLiteral("/proc/self/smaps_rollup"));
    if (!f.open(QIODevice::ReadOnly)) return -1;
    long kib = 0;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith("Private_Dirty:") || line.startsWith("Swap:"))
            kib += line.mid(line.indexOf(':') + 1).trimmed().split(' ').first().toLong();
    return kib / 1024.0;
}

// Opens the conversation animation from the unit menu and leaves it, `times` times, after a
// warm-up of 20, each time until its first frame is on screen; private memory at every 50.
bool videoSoak(const StandInServer& server, int times, std::vector<double>* mem,
               std::vector<double>* heap) {
    TestPlatform tp;
    QtHttp http;
    if (!connectToServer(http, server)) return false;
    QtMediaFactory media;
    QtClock clock;
    Platform p = platform();
    p.media = &media;
    p.frames = &clock;
    p.scheduler = &clock;
    p.clock = &clock;
    installPlatform(p);
    signInSampleStudent(*tp.session);
    Rights& r = tp.session->UserRights;
    r.onLineSound = r.animSpeech = r.animCoversation = r.animDancing = r.book = 1;
    tp.screens->setScreenBuilt(styleScreen);
    registerLearningScreens(*tp.screens);
    tp.screens->resize(750, 1334);
    auto button = [&](const char* path) {
        return qobject_cast<QPushButton*>(tp.find(QString::fromLatin1(path)));
    };
    auto hubReady = [&] {
        QWidget* wait = tp.find(QStringLiteral("Learning/Loading"));
        QPushButton* b = button("Learning/ConAnimBtn");
        return wait && wait->isHidden() && b && b->isVisible();
    };
    tp.screens->load(QStringLiteral("Learning"));
    if (!runUntil([&] {
            QWidget* wait = tp.find(QStringLiteral("Learning/Loading"));
            return wait && wait->isHidden() && button("Learning/UnitBtn1");
        }))
        return false;
    QTest::mouseClick(button("Learning/UnitBtn1"), Qt::LeftButton);
    if (!runUntil(hubReady)) return false;
    for (int i = -20; i < times; ++i) {
        bool framed = false;
        QMetaObject::Connection watch;
        QTest::mouseClick(button("Learning/ConAnimBtn"), Qt::LeftButton);
        if (!runUntil([&] {
                if (!watch)
                    if (auto* cast = tp.screens->current()->findChild<VideoCastManager*>())
                        watch = QObject::connect(cast->_mediaPlayer, &VideoPlayer::firstFrame,
                                                 [&] { framed = true; });
                return framed;
            })) {
            std::fprintf(stderr, "open %d: no first frame\n", i);
            return false;
        }
        QTest::mouseClick(button("VideoCast/BackBtn"), Qt::LeftButton);
        if (!runUntil(hubReady)) {
            std::fprintf(stderr, "open %d: the unit menu never came back\n", i);
            return false;
        }
        // A checkpoint once the warm-up is done and at every 25 opens after it.
        if (i == -1 || (i >= 0 && (i + 1) % 25 == 0)) {
            // What the screen left for later deletion goes first.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
            mem->push_back(privateMiB());
            heap->push_back(bench::heapInUseKiB());
            // The heap's own pages beside what is in use: what freed blocks still hold.
            const struct mallinfo2 mi = mallinfo2();
            std::printf("  after %d opens: private %.1f MiB, heap in use %.0f KiB (heap pages %zu "
                        "KiB, of them free %zu KiB; own mappings %zu KiB)\n",
                        i + 1, mem->back(), heap->back(), mi.arena / 1024, mi.fordblks / 1024,
                        mi.hblkhd / 1024);
        }
    }
    installPlatform(Platform{});
    return true;
}

} // namespace

int main(int argc, char** argv) {
    // The player's decoder reports its hardware probing on the debug channel: not a figure.
    if (qEnvironmentVariableIsEmpty("QT_LOGGING_RULES"))
        qputenv("QT_LOGGING_RULES", "*.debug=false");
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    bench::BurstApp app(argc, argv);
    bench::useBuildDefaults();
    Q_INIT_RESOURCE(resources); // the style sheet lives in the static widgets library
    QFile qss(QStringLiteral(":/zuvo/zuvo.qss"));
    if (qss.open(QIODevice::ReadOnly)) installStyleSheet(QString::fromUtf8(qss.readAll()));
    StandInServer server;
    if (!server.start()) {
        std::fprintf(stderr, "%s\n", qPrintable(server.errorString()));
        return 1;
    }
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 5;
    std::vector<double> frame, page, burst, turn;
    const bool soakOnly = qgetenv("ZUVO_BENCH_ONLY") == "soak";
    for (int i = 0; i < runs && !soakOnly; ++i) {
        Run r;
        if (!once(server, &r)) {
            std::fprintf(stderr, "run %d: a screen never showed (frame %.0f, page %.0f)\n", i + 1,
                         r.videoFirstFrameMs, r.bookFirstPageMs);
            return 1;
        }
        frame.push_back(r.videoFirstFrameMs);
        page.push_back(r.bookFirstPageMs);
        burst.push_back(r.pageTurnBurstMs);
        turn.push_back(r.pageTurnMs);
        std::printf("run %d: animation first frame %.0f ms, e-book first page %.0f ms, page turn "
                    "%.0f ms with a longest burst of %.1f ms\n",
                    i + 1, r.videoFirstFrameMs, r.bookFirstPageMs, r.pageTurnMs, r.pageTurnBurstMs);
    }
    if (!soakOnly) {
        std::printf(
            "bench_coursemedia: stand-in server over TLS, real player and event loop, %d runs "
            "(medians)\n",
            runs);
        std::printf("  unit menu to the animation's first frame: %.0f ms\n", bench::median(frame));
        std::printf("  unit menu to the e-book's first page:     %.0f ms\n", bench::median(page));
        std::printf("  e-book page turn, tap to the page reading: %.0f ms\n", bench::median(turn));
        std::printf("  longest UI-thread burst while it turns:   %.1f ms\n", bench::median(burst));
        bench::figure("Unit menu to the animation's first frame", bench::median(frame), "ms",
                      "<= 1000", bench::median(frame) <= 1000);
        bench::figure("Unit menu to the e-book's first page", bench::median(page), "ms", "<= 1000",
                      bench::median(page) <= 1000);
        bench::figure("E-book page turn: longest UI-thread burst", bench::median(burst), "ms",
                      "<= 16", bench::median(burst) <= 16);
    }

    std::vector<double> mem, heap;
    // ZUVO_BENCH_SOAK_OPENS: a shorter or longer soak, to compare what stays after each.
    const int opens = qEnvironmentVariableIntValue("ZUVO_BENCH_SOAK_OPENS") > 0
                          ? qEnvironmentVariableIntValue("ZUVO_BENCH_SOAK_OPENS")
                          : 200;
    const bool soaked = videoSoak(server, opens, &mem, &heap);
    if (opens != 200) return soaked ? 0 : 1; // the checkpoints are printed; no figure
    if (!soaked || mem.size() != 9) {
        std::fprintf(stderr, "video soak: the animation never showed\n");
        return 1;
    }
    // The start (0, 25 and 50 opens after the warm-up) against the end (150, 175 and 200),
    // medians of three readings each: a growth shows as the end above the start, a single
    // reading's noise does not. The slope over all nine readings is printed beside it.
    const double start = bench::median(std::vector<double>(mem.begin(), mem.begin() + 3));
    const double end = bench::median(std::vector<double>(mem.end() - 3, mem.end()));
    std::printf("bench_coursemedia: private memory over 200 animation opens (after a warm-up of "
                "20), every 25: ");
    for (double m : mem)
        std::printf("%.1f ", m);
    std::printf("MiB; start %.1f, end %.1f (medians of three)\n", start, end);
    const double growth = (end - start) / start * 100;
    bench::figure("video screen opened and left 200 times: private memory", growth, "%",
                  "flat (+-5)", std::abs(growth) <= 5);
    // Least-squares slopes, per open.
    auto slope = [](const std::vector<double>& y) {
        const double n = double(y.size());
        double sx = 0, sy = 0, sxx = 0, sxy = 0;
        for (size_t k = 0; k < y.size(); ++k) {
            const double x = 25.0 * double(k);
            sx += x;
            sy += y[k];
            sxx += x * x;
            sxy += x * y[k];
        }
        return (n * sxy - sx * sy) / (n * sxx - sx * sx);
    };
    bench::measured("video screen opened and left: private memory per open (slope)",
                    slope(mem) * 1024, "KiB");
    // What the heap keeps per open, apart from how the allocator holds its pages.
    bench::measured("video screen opened and left: heap kept per open (slope)", slope(heap), "KiB");
    return 0;
}
