// A class list reply of 1,000 entries on the real messages screen (fake network, styled
// widgets, offscreen): the time from the reply to every row built, the longest single
// UI-thread burst while building (the frame budget is 16 ms), and the burst that shows the
// rows when the list's 1.5 s wait ends. Medians of several runs.
#include "app/ui/Widgets.h"
#include "messages/MessageScreen.h"
#include "messages/StudentMsgManager.h"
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
    double replyToBuiltMs = 0;  // UI-thread work from the reply until the last row exists
    int frames = 0;             // frames that building took
    double longestBurstMs = 0;  // the longest single burst while building
    double showMs = 0;          // the frame that shows the list when the wait ends
    double revealLongestMs = 0; // the longest frame while the rest of the rows appear
    int revealFrames = 0;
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
    registerMessageScreens(*tp.screens);
    tp.screens->load(QStringLiteral("Message"));
    tp.settle();
    QTest::mouseClick(tp.find(QStringLiteral("classBtn")), Qt::LeftButton);
    tp.settle();
    StudentMsgManager* m = StudentMsgManager::instance();

    QElapsedTimer burst;
    burst.start();
    tp.http.replyTo(QStringLiteral("getMessagesForStudent"), FakeReply::json(reply));
    double work = burst.nsecsElapsed() / 1e6;
    out.longestBurstMs = work;
    const int total = int(m->ClassList.size());
    QWidget* content = tp.find(QStringLiteral("classContent"));
    auto built = [&] {
        return int(content->findChildren<QPushButton*>(QStringLiteral("messageContainer")).size());
    };
    while (built() < total) {
        burst.restart();
        tp.clock.runFrame(1.0 / 60);
        const double ms = burst.nsecsElapsed() / 1e6;
        work += ms;
        out.longestBurstMs = std::max(out.longestBurstMs, ms);
        ++out.frames;
    }
    out.replyToBuiltMs = work;
    // Idle frames until the wait ends; then the frames that show the rows (with their layout
    // and paint), from the top, until every row is on the list.
    while (content->isHidden()) {
        burst.restart();
        tp.clock.runFrame(1.0 / 60);
        QCoreApplication::processEvents();
        out.showMs = burst.nsecsElapsed() / 1e6;
    }
    while (!m->rowsShown(0)) {
        burst.restart();
        tp.clock.runFrame(1.0 / 60);
        QCoreApplication::processEvents();
        out.revealLongestMs = std::max(out.revealLongestMs, burst.nsecsElapsed() / 1e6);
        ++out.revealFrames;
    }
    return out;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    Q_INIT_RESOURCE(resources); // the style sheet lives in the static GUI library
    QFile qss(QStringLiteral(":/zuvo/zuvo.qss"));
    if (qss.open(QIODevice::ReadOnly)) app.setStyleSheet(QString::fromUtf8(qss.readAll()));
    const QByteArray reply = bigList(1000);
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 9;
    std::vector<double> built, longest, show, frames, reveal, revealFrames;
    for (int i = 0; i < runs; ++i) {
        const Run r = once(reply);
        built.push_back(r.replyToBuiltMs);
        longest.push_back(r.longestBurstMs);
        show.push_back(r.showMs);
        frames.push_back(r.frames);
        reveal.push_back(r.revealLongestMs);
        revealFrames.push_back(r.revealFrames);
    }
    std::printf("bench_msglist: class list of 1000 entries, %d runs (medians)\n", runs);
    std::printf("  reply to rows built:   %.1f ms of UI-thread work over %.0f frames (~%.2f s at "
                "60 Hz, inside the 1.5 s wait)\n",
                median(built), median(frames), median(frames) / 60.0);
    std::printf("  longest single burst:  %.1f ms (frame budget 16 ms)\n", median(longest));
    std::printf(
        "  showing the list:      %.1f ms (the frame the wait ends: top rows, layout, paint)\n",
        median(show));
    std::printf("  the other rows appear: longest frame %.1f ms, over %.0f more frames\n",
                median(reveal), median(revealFrames));
    return 0;
}
