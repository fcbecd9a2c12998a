// A teacher's class message list on the real messages screen (styled widgets, offscreen, the
// real event loop with the real frame clock and timers): each row needs its read-state request
// before the next row is built, and 1.5 s after the last row the list is shown.
//
// With the fake network (every read state answered 1 ms after it was asked, as from a server
// on loopback), for 100, 1,000 and 5,000 entries: the time from the list reply's arrival to the
// last row's read count, and the UI thread's busy time in it (the app's own cost); the wait
// after it until the list is shown, apart; the busy time per row; the heap the rows hold per
// row; the longest UI-thread burst (events with no idle gap between them, the same definition
// as the student list's) and its CPU time (the app's own cost in it); and the most read-state
// requests in flight.
//
// Against the stand-in server over TLS (the real HTTPS adapter on loopback), 5,000 entries:
// from the tap on the message entry to the last row's read count, and the UI thread's busy
// time in it (the rest is the server's and the network's).
//
// Medians of several runs.
#include "BenchReport.h"
#include "Bursts.h"
#include "LiveStack.h"
#include "StandInEnv.h"
#include "StandInServer.h"
#include "app/ui/StyleSheet.h"
#include "messages/MessageScreen.h"
#include "platform/qt/QtClock.h"
#include "platform/qt/QtHttp.h"
#include "teacher_messages/TeacherMsgManager.h"
#include "teacher_messages/TeacherPanels.h"
#include "teacher_messages/ui/TeacherRows.h"
#include "testsupport/TestPlatform.h"
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPushButton>
#include <QTemporaryDir>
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
                R"({"content":"%1","Id":%2,"type":0,"title":"  %3 第%2號通知 notice number %2 with a title long enough to need shortening","status":"%4","startDate":"2026-12-%5T08:30:00","endDate":"2027-01-31T00:00:00","up":"%6","userId":"t2001","userName":"Grace Lin"})")
                .arg(i % 3 == 0 ? "1" : "0")
                .arg(i + 1)
                .arg(i % 2 ? QStringLiteral("Class") : QStringLiteral("班級"))
                .arg(i % 10 == 0 ? "1" : "2")
                .arg(1 + i % 28, 2, 10, QLatin1Char('0'))
                .arg(i < 3 ? "1" : "0")
                .toUtf8();
    }
    return out + "]";
}

QByteArray readState() {
    QByteArray checked, except;
    for (int i = 1; i <= 20; ++i) {
        except += QStringLiteral(R"(%1{"targetId":"s%2","userName":"Student %2"})")
                      .arg(i > 1 ? "," : "")
                      .arg(i)
                      .toUtf8();
        if (i <= 14)
            checked += QStringLiteral(R"(%1{"userId":"s%2","userName":"Student %2"})")
                           .arg(i > 1 ? "," : "")
                           .arg(i)
                           .toUtf8();
    }
    return "{\"checkedList\":[" + checked + "],\"exceptList\":[" + except + "]}";
}

void signInTeacher(ControllerSystem* s) {
    s->Status = QStringLiteral("Teacher");
    s->Status_ID = 2;
    s->Account = QStringLiteral("t2001");
    s->EnglishName = QStringLiteral("Grace Lin");
    s->NowSchoolCode = QStringLiteral("TP01");
    s->NowClassCode = QStringLiteral("C101");
    Rights& r = s->UserRights;
    r.messageClass_view = r.messageClassVote_view = r.messageClass_post = 1;
}

void useRealClock(QtClock& clock) {
    Platform p = platform();
    p.frames = &clock;
    p.scheduler = &clock;
    p.clock = &clock;
    installPlatform(p);
}

// True once the last of `n` rows shows its read count. The counts land in row order.
bool lastCountShown(TeacherMsgManager* m, int n) {
    const QList<SelectedItem*> rows = m->rows();
    return rows.size() == n && !rows.last()->row->ReadUnreadText->storedText().startsWith('-');
}

// The fake network as a phone's loop meets a fast server: every read-state request is
// answered by an event of its own 1 ms after it was sent (the fake's routes would answer a
// whole chain of requests inside one event, and an answer on the very next turn would leave
// the loop no idle moment a real network leaves it).
class ReadStateNetwork : public QObject, public Http {
  public:
    ReadStateNetwork(FakeHttp& fake, QByteArray state) : m_fake(fake), m_state(std::move(state)) {}
    int maxInFlight = 0;
    void send(const Request& request, QObject* context, ReplyHandler done,
              ProgressHandler progress) override {
        if (!request.url.contains(QLatin1String("showMessageCheck/"))) {
            m_fake.send(request, context, std::move(done), std::move(progress));
            return;
        }
        // Answered here, as the real adapter answers: nothing kept once it is delivered.
        maxInFlight = std::max(maxInFlight, ++m_open);
        QTimer::singleShot(1, Qt::PreciseTimer, this,
                           [this, ctx = QPointer<QObject>(context), hasContext = context != nullptr,
                            done = std::move(done)] {
                               --m_open;
                               if (hasContext && !ctx) return; // its screen was left
                               Reply r;
                               r.status = 200;
                               r.bytes = m_state;
                               done(r);
                           });
    }
    void stream(const QString& url, qint64 limit, QObject* context,
                StreamHandlers handlers) override {
        m_fake.stream(url, limit, context, std::move(handlers));
    }

  private:
    FakeHttp& m_fake;
    QByteArray m_state;
    int m_open = 0;
};

struct Run {
    double appMs = -1;  // list reply's arrival to the last read count
    double busyMs = 0;  // the UI thread's busy time in it
    double waitMs = -1; // the last read count to the list shown
    double busyPerRowMs = 0;
    double heapPerRowKiB = 0;
    double longestMs = 0;
    double longestCpuMs = 0; // the UI thread's CPU time in its costliest burst
    double longestAtMs = 0;  // when it began, from the reply
    int maxInFlight = 0;
};

// A signed-in teacher's messages screen at a phone's size, styled as the app styles its
// screens: app-wide rules on the app, each screen's own rules on that screen.
void openMessages(TestPlatform& tp) {
    installTeacherMessages();
    signInTeacher(tp.session);
    tp.screens->setScreenBuilt(styleScreen);
    registerMessageScreens(*tp.screens);
    tp.screens->resize(375, 667);
    tp.screens->load(QStringLiteral("Message"));
}

Run once(int n, const QByteArray& list, const QByteArray& state) {
    Run out;
    TestPlatform tp;
    openMessages(tp);
    tp.settle();
    QTest::mouseClick(tp.find(QStringLiteral("MessageBtn")), Qt::LeftButton);
    tp.settle();
    TeacherMsgManager* m = TeacherMsgManager::instance();
    const int listIndex = tp.http.last(QStringLiteral("appMessage/getMessages"));
    ReadStateNetwork net(tp.http, state);
    QtClock clock;
    useRealClock(clock);
    Platform p = platform();
    p.http = &net;
    installPlatform(p);
    auto* app = static_cast<bench::BurstApp*>(qApp);
    QEventLoop loop;
    QElapsedTimer sinceReply;
    QTimer probe; // between the app's events; its own time is not counted
    app->ignore(&probe);
    double busyAtCounts = 0, heapBefore = 0;
    QObject::connect(&probe, &QTimer::timeout, [&] {
        if (out.appMs < 0 && lastCountShown(m, n)) {
            out.appMs = sinceReply.nsecsElapsed() / 1e6;
            busyAtCounts = app->busyMs();
            out.heapPerRowKiB = (bench::heapInUseKiB() - heapBefore) / n;
        }
        if (out.appMs >= 0 && m->rowsShown()) {
            out.waitMs = sinceReply.nsecsElapsed() / 1e6 - out.appMs;
            loop.quit();
        }
    });
    heapBefore = bench::heapInUseKiB();
    app->startMeasuring();
    // The reply arrives as its own event of the loop, timed like every other.
    QTimer::singleShot(0, &tp.http, [&] {
        sinceReply.start();
        tp.http.reply(listIndex, FakeReply::json(list));
        probe.start(2);
    });
    QTimer::singleShot(600000, &loop, &QEventLoop::quit);
    loop.exec();
    app->stopMeasuring();
    out.longestMs = app->longestMs();
    out.longestCpuMs = app->longestCpuMs();
    out.longestAtMs = app->longestAtMs();
    out.busyPerRowMs = busyAtCounts / n;
    out.busyMs = busyAtCounts;
    out.maxInFlight = net.maxInFlight;
    installPlatform(Platform{}); // TestPlatform tears down with its own services
    setTeacherMsgFactory({});
    return out;
}

// The stand-in server's fixtures with `n` more approved class messages of TP01/C101.
bool writeFixtures(const QString& dir, int n) {
    const QDir from(QString::fromLocal8Bit(qgetenv("ZUVO_SOURCE_DIR")) +
                    QStringLiteral("/server/fixtures"));
    for (const QString& f : from.entryList({QStringLiteral("*.json")}, QDir::Files))
        if (!QFile::copy(from.filePath(f), dir + QLatin1Char('/') + f)) return false;
    QFile f(dir + QStringLiteral("/messages.json"));
    if (!f.open(QIODevice::ReadOnly)) return false;
    QJsonObject doc = QJsonDocument::fromJson(f.readAll()).object();
    f.close();
    QJsonArray messages = doc.value(QStringLiteral("messages")).toArray();
    for (int i = 0; i < n; ++i) {
        QJsonObject m;
        m[QStringLiteral("Id")] = 100000 + i;
        m[QStringLiteral("kind")] = 0;
        m[QStringLiteral("type")] = 0;
        m[QStringLiteral("school")] = QStringLiteral("TP01");
        m[QStringLiteral("class")] = QStringLiteral("C101");
        m[QStringLiteral("status")] = QStringLiteral("2");
        m[QStringLiteral("up")] = QStringLiteral("0");
        m[QStringLiteral("title")] =
            QStringLiteral("  Notice %1 with a title long enough to need shortening").arg(i);
        m[QStringLiteral("startDate")] = QStringLiteral("today-3T08:00:00");
        m[QStringLiteral("endDate")] = QStringLiteral("today+30T00:00:00");
        m[QStringLiteral("userId")] = QStringLiteral("t2001");
        m[QStringLiteral("userName")] = QStringLiteral("Grace Lin");
        m[QStringLiteral("content")] = QStringLiteral("Text of notice %1").arg(i);
        m[QStringLiteral("readBy")] = QJsonArray{QStringLiteral("s1003"), QStringLiteral("s1004")};
        messages.append(m);
    }
    doc[QStringLiteral("messages")] = messages;
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
    f.write(QJsonDocument(doc).toJson(QJsonDocument::Compact));
    return true;
}

struct TlsRun {
    double toLastCountMs = -1;
    double busyMs = 0;
    int rows = 0;
};

TlsRun overTls(const StandInServer& server) {
    TlsRun out;
    TestPlatform tp;
    QtHttp http;
    if (!connectToServer(http, server)) return out;
    QtClock clock;
    useRealClock(clock);
    openMessages(tp);
    // The screen's own opening requests (counts, roster) are answered before the tap.
    QElapsedTimer settle;
    settle.start();
    while (settle.elapsed() < 1500)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    auto* app = static_cast<bench::BurstApp*>(qApp);
    TeacherMsgManager* m = TeacherMsgManager::instance();
    QEventLoop loop;
    QElapsedTimer sinceTap;
    QTimer probe;
    app->ignore(&probe);
    int expected = -1;
    QObject::connect(&probe, &QTimer::timeout, [&] {
        if (expected < 0) {
            const int n = int(m->messageDatas.classMsgData.size());
            if (n > 0) expected = n;
            return;
        }
        if (lastCountShown(m, expected)) {
            out.toLastCountMs = sinceTap.nsecsElapsed() / 1e6;
            out.busyMs = app->busyMs();
            out.rows = expected;
            loop.quit();
        }
    });
    QObject tapper; // the tap is an event of its own, timed like every other
    app->startMeasuring();
    QTimer::singleShot(0, &tapper, [&] {
        sinceTap.start();
        QTest::mouseClick(tp.find(QStringLiteral("MessageBtn")), Qt::LeftButton);
        probe.start(2);
    });
    QTimer::singleShot(120000, &loop, &QEventLoop::quit);
    loop.exec();
    app->stopMeasuring();
    installPlatform(Platform{});
    setTeacherMsgFactory({});
    return out;
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    bench::useBuildDefaults();
    bench::BurstApp app(argc, argv);
    Q_INIT_RESOURCE(resources); // the style sheet lives in the static GUI library
    QFile qss(QStringLiteral(":/zuvo/zuvo.qss"));
    if (qss.open(QIODevice::ReadOnly)) installStyleSheet(QString::fromUtf8(qss.readAll()));
    const QByteArray state = readState();
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 5;
    int failures = 0;
    // A second argument runs only that list size, and not the TLS part (for profiling).
    const std::vector<int> sizes =
        argc > 2 ? std::vector<int>{atoi(argv[2])} : std::vector<int>{100, 1000, 5000};
    for (const int n : sizes) {
        const QByteArray list = bigList(n);
        std::vector<double> app, busy, wait, perRow, heap, longest, longestCpu, inFlight;
        const int r = n >= 5000 ? std::max(1, runs - 2) : runs;
        for (int i = 0; i < r; ++i) {
            const Run x = once(n, list, state);
            if (x.appMs < 0 || x.waitMs < 0) {
                std::fprintf(stderr, "%d rows, run %d: the read counts never all showed\n", n,
                             i + 1);
                return 1;
            }
            app.push_back(x.appMs);
            busy.push_back(x.busyMs);
            wait.push_back(x.waitMs);
            perRow.push_back(x.busyPerRowMs);
            heap.push_back(x.heapPerRowKiB);
            longest.push_back(x.longestMs);
            longestCpu.push_back(x.longestCpuMs);
            inFlight.push_back(x.maxInFlight);
            std::printf("%d rows, run %d: last read count %.0f ms after the reply, list shown "
                        "%.0f ms later; %.3f ms UI time and %.1f KiB heap per row; longest "
                        "burst %.1f ms, %.0f ms after the reply\n",
                        n, i + 1, x.appMs, x.waitMs, x.busyPerRowMs, x.heapPerRowKiB, x.longestMs,
                        x.longestAtMs);
        }
        const std::string what = "teacher list of " + std::to_string(n) + ": ";
        const bool big = n == 5000;
        bench::measured(what + "reply to the last read count (1 ms network)", bench::median(app),
                        "ms");
        bench::measured(what + "UI-thread busy in it (the app's own cost)", bench::median(busy),
                        "ms");
        bench::measured(what + "then the wait until the list shows", bench::median(wait), "ms");
        bench::figure(what + "UI-thread time per row", bench::median(perRow), "ms",
                      big ? "<= 0.5" : "-", bench::median(perRow) <= 0.5);
        bench::figure(what + "heap per row", bench::median(heap), "KiB", big ? "<= 20" : "-",
                      bench::median(heap) <= 20);
        bench::figure(what + "longest UI-thread burst", bench::median(longest), "ms", "<= 16",
                      bench::median(longest) <= 16);
        bench::figure(what + "longest UI-thread burst, its CPU time (the app's own cost)",
                      bench::median(longestCpu), "ms", "<= 16", bench::median(longestCpu) <= 16);
        bench::figure(what + "read-state requests in flight", bench::median(inFlight), "", "1",
                      bench::median(inFlight) <= 1);
    }

    if (argc > 2) return 0;
    QTemporaryDir fixtures;
    if (!writeFixtures(fixtures.path(), 5000)) {
        std::fprintf(stderr, "could not write the 5,000-message fixtures\n");
        return 1;
    }
    StandInServer server;
    server.setExtraArguments({QStringLiteral("--fixtures"), fixtures.path()});
    if (!server.start()) {
        std::fprintf(stderr, "stand-in server: %s\n", qPrintable(server.errorString()));
        return 1;
    }
    std::vector<double> total, busy;
    for (int i = 0; i < std::max(1, runs - 2); ++i) {
        const TlsRun x = overTls(server);
        if (x.toLastCountMs < 0) {
            std::fprintf(stderr, "over TLS, run %d: the read counts never all showed\n", i + 1);
            ++failures;
            break;
        }
        total.push_back(x.toLastCountMs);
        busy.push_back(x.busyMs);
        std::printf("over TLS, run %d: %d rows, tap to the last read count %.0f ms, UI thread "
                    "busy %.0f ms of it\n",
                    i + 1, x.rows, x.toLastCountMs, x.busyMs);
    }
    if (!total.empty()) {
        bench::figure("teacher list of 5000 over TLS: tap to the last read count",
                      bench::median(total), "ms", "<= 4000", bench::median(total) <= 4000);
        bench::measured("teacher list of 5000 over TLS: UI-thread busy in it", bench::median(busy),
                        "ms");
    }
    return failures ? 1 : 0;
}
