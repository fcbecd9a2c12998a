// A teacher's class message list of 1,000 entries on the real messages screen (fake network,
// styled widgets, offscreen, the real event loop): each row needs its read-state request before
// the next row is built. Measures the time from the list reply to every row showing its read
// count (the network answering each request as soon as the app is idle, so the figure is the
// app's own cost), the most requests in flight at once, and the longest single UI-thread burst
// (any one event or reply handled, layout and paint included; the frame budget is 16 ms).
// Medians of several runs.
#include "BenchReport.h"
#include "app/ui/StyleSheet.h"
#include "app/ui/ZLabel.h"
#include "messages/MessageScreen.h"
#include "teacher_messages/TeacherMsgManager.h"
#include "teacher_messages/TeacherPanels.h"
#include "teacher_messages/ui/TeacherRows.h"
#include "testsupport/TestPlatform.h"
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QPushButton>
#include <QTest>
#include <algorithm>
#include <cstdio>

using namespace zuvo;

namespace {

// Times every event the loop hands out (the outermost delivery only).
class TimedApp : public QApplication {
  public:
    using QApplication::QApplication;
    bool measuring = false;
    double longestMs = 0;
    bool notify(QObject* o, QEvent* e) override {
        if (m_depth > 0 || !measuring) {
            ++m_depth;
            const bool r = QApplication::notify(o, e);
            --m_depth;
            return r;
        }
        QElapsedTimer t;
        t.start();
        ++m_depth;
        const bool r = QApplication::notify(o, e);
        --m_depth;
        longestMs = std::max(longestMs, t.nsecsElapsed() / 1e6);
        return r;
    }

  private:
    int m_depth = 0;
};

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

struct Run {
    double toAllCountsMs = 0;
    double longestMs = 0;
    int maxInFlight = 0;
    int requests = 0;
};

Run once(TimedApp& app, const QByteArray& list, const QByteArray& state) {
    Run out;
    TestPlatform tp;
    installTeacherMessages();
    ControllerSystem* s = tp.session;
    s->Status = QStringLiteral("Teacher");
    s->Status_ID = 2;
    s->Account = QStringLiteral("t2001");
    s->EnglishName = QStringLiteral("Grace Lin");
    s->NowSchoolCode = QStringLiteral("TP01");
    s->NowClassCode = QStringLiteral("C101");
    Rights& r = s->UserRights;
    r.messageClass_view = r.messageClassVote_view = r.messageClass_post = 1;
    // Styled as the app styles its screens: app-wide rules on the app, each screen's own rules
    // on that screen.
    tp.screens->setScreenBuilt(styleScreen);
    registerMessageScreens(*tp.screens);
    tp.screens->load(QStringLiteral("Message"));
    tp.settle();
    QTest::mouseClick(tp.find(QStringLiteral("MessageBtn")), Qt::LeftButton);
    tp.settle();
    TeacherMsgManager* m = TeacherMsgManager::instance();
    const int listIndex = tp.http.last(QStringLiteral("appMessage/getMessages"));

    auto pendingReads = [&] {
        QList<int> out;
        for (int i : tp.http.pending())
            if (tp.http.sent()[i].url.contains(QLatin1String("showMessageCheck/"))) out << i;
        return out;
    };
    // Cheap to ask each turn: the read counts land in row order, so the last row tells.
    auto countsShown = [&] {
        if (out.requests < 1000 || !m->rowsShown()) return false;
        const QList<SelectedItem*> rows = m->rows();
        return rows.size() == 1000 &&
               !rows.last()->row->ReadUnreadText->storedText().startsWith(QLatin1Char('-'));
    };
    app.longestMs = 0;
    app.measuring = true;
    QElapsedTimer total;
    total.start();
    QElapsedTimer burst;
    burst.start();
    tp.http.reply(listIndex, FakeReply::json(list));
    app.longestMs = std::max(app.longestMs, burst.nsecsElapsed() / 1e6);
    QElapsedTimer frame;
    frame.start();
    while (!countsShown()) {
        // The loop turns as a phone's would: posted layout and paint, then the next answer.
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        if (frame.nsecsElapsed() > 16'000'000) {
            burst.restart();
            tp.clock.runFrame(frame.nsecsElapsed() / 1e9);
            app.longestMs = std::max(app.longestMs, burst.nsecsElapsed() / 1e6);
            frame.restart();
        }
        const QList<int> waiting = pendingReads();
        out.maxInFlight = std::max(out.maxInFlight, int(waiting.size()));
        for (int i : waiting) {
            ++out.requests;
            burst.restart();
            tp.http.reply(i, FakeReply::json(state));
            app.longestMs = std::max(app.longestMs, burst.nsecsElapsed() / 1e6);
        }
    }
    out.toAllCountsMs = total.nsecsElapsed() / 1e6;
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    app.measuring = false;
    out.longestMs = app.longestMs;
    setTeacherMsgFactory({});
    return out;
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    TimedApp app(argc, argv);
    Q_INIT_RESOURCE(resources); // the style sheet lives in the static GUI library
    QFile qss(QStringLiteral(":/zuvo/zuvo.qss"));
    if (qss.open(QIODevice::ReadOnly)) installStyleSheet(QString::fromUtf8(qss.readAll()));
    const QByteArray list = bigList(1000);
    const QByteArray state = readState();
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 5;
    std::vector<double> toAll, longest, inFlight, requests;
    for (int i = 0; i < runs; ++i) {
        const Run r = once(app, list, state);
        toAll.push_back(r.toAllCountsMs);
        longest.push_back(r.longestMs);
        inFlight.push_back(r.maxInFlight);
        requests.push_back(r.requests);
    }
    std::printf("bench_teacherlist: teacher class list of 1000 entries, %d runs (medians)\n", runs);
    std::printf("  list reply to every row with its read count: %.0f ms (app time; %.0f "
                "read-state requests, answered at once)\n",
                bench::median(toAll), bench::median(requests));
    std::printf("  read-state requests in flight at once:      %.0f\n", bench::median(inFlight));
    std::printf("  longest single UI-thread burst:             %.1f ms (frame budget 16 ms)\n",
                bench::median(longest));
    bench::figure("teacher list of 1,000: every row with its read count", bench::median(toAll), "ms", "-",
                  true);
    bench::figure("teacher list of 1,000: read-state requests in flight", bench::median(inFlight), "",
                  "1 (one row at a time)", bench::median(inFlight) <= 1);
    bench::figure("teacher list of 1,000: longest UI-thread burst", bench::median(longest), "ms", "<= 16",
                  bench::median(longest) <= 16);
    return 0;
}
