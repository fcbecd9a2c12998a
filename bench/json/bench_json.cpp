// Reading a 5 MB JSON reply (a message list): speed and the memory the parsed tree holds, for
// the app's JSON tree and for nlohmann::json side by side. Memory is the heap in use while the
// tree lives, less before (glibc's mallinfo2), divided by the reply's size; the app's tree
// counts the reply's bytes it keeps.
#include "BeforeTree.h"
#include "BenchReport.h"
#include "app/JsonNode.h"
#include <QByteArray>
#include <QElapsedTimer>
#include <QString>
#include <algorithm>
#include <cstdio>
#include <malloc.h>
#include <nlohmann/json.hpp>
#include <vector>

using namespace zuvo;

namespace {

// The size is tested before each entry is added, so the text ends up at or a little past atLeast,
// and an entry is never cut short. With atLeast at 0 the result is just an empty array.
QByteArray reply(qsizetype atLeast) {
    QByteArray out = "[";
    for (int i = 0; out.size() < atLeast; ++i) {
        if (i) out += ',';
        // One arg call fills every place with the same number, so the Id and both numbers in the
        // title agree. For i = 28 the Id is 29, the day is 1 + 0, written 01, and the score is
        // 28.25. Days stay within 01 to 28.
        out += QStringLiteral(
                   R"({"content":"%1","Id":%2,"type":%3,"title":"第%2號通知 notice number %2 with a longer title","status":"2","startDate":"2026-12-%4T08:30:00","endDate":"2027-01-31T00:00:00","up":"0","score":%5.25})")
                   .arg(i % 3)
                   .arg(i + 1)
                   .arg(i % 4)
                   .arg(1 + i % 28, 2, 10, QLatin1Char('0'))
                   .arg(i % 100)
                   .toUtf8();
    }
    return out + "]";
}

size_t heapInUse() {
    malloc_trim(0);
    return mallinfo2().uordblks;
}

// Keeps the shortest run, since other work on the machine can only add time. Whatever f creates
// locally is destroyed before the clock is read, so each figure covers freeing the tree as well as
// building it.
template <class F> double bestSeconds(int runs, F f) {
    double best = 1e9;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer t;
        t.start();
        f();
        best = std::min(best, t.nsecsElapsed() / 1e9);
    }
    return best;
}

} // namespace

int main() {
    const QByteArray bytes = reply(5 << 20);
    const double mb = bytes.size() / 1e6;
    const int runs = 9;
    // Every result is added to this volatile, so the compiler cannot drop a parse as unused.
    volatile int sink = 0;

    const double ours = bestSeconds(runs, [&] {
        const JsonNode n = JsonNode::parse(bytes);
        sink = sink + n.count();
    });
    const double theirs = bestSeconds(runs, [&] {
        const auto j = nlohmann::json::parse(bytes.begin(), bytes.end());
        sink = sink + int(j.size());
    });
    const double old = bestSeconds(runs, [&] {
        const auto t = before::parse(bytes);
        sink = sink + int(t ? t->items.size() : 0);
    });
    // The same reply read from a text (as replies used to be handed over): the UTF-8 trip.
    const QString text = QString::fromUtf8(bytes);
    // The QString is made outside the timed part; only the way from UTF-16 to the tree counts
    // here.
    const double fromText = bestSeconds(runs, [&] {
        const JsonNode n = JsonNode::parse(text);
        sink = sink + n.count();
    });

    size_t before = heapInUse();
    double oursMem = 0;
    {
        QByteArray copy(bytes.constData(), bytes.size()); // the reply as it arrives
        // Read after the copy is made, so that tree holds only what parsing adds. The copy's size
        // is then added once: a tree of twice the reply's size gives 3.00, just within the limit
        // below.
        const size_t withReply = heapInUse();
        JsonNode n = JsonNode::parse(copy);
        const size_t tree = heapInUse() - withReply;
        oursMem = double(tree + size_t(copy.size())) / double(copy.size());
        sink = sink + n.count();
    }
    // A new baseline, taken once the app's tree and its copy of the reply are gone.
    before = heapInUse();
    double theirsMem = 0;
    {
        auto j = nlohmann::json::parse(bytes.begin(), bytes.end());
        theirsMem = double(heapInUse() - before) / double(bytes.size());
        sink = sink + int(j.size());
    }

    before = heapInUse();
    double oldMem = 0;
    {
        auto t = before::parse(bytes);
        oldMem = double(heapInUse() - before) / double(bytes.size());
        sink = sink + int(t ? t->items.size() : 0);
    }

    std::printf("bench_json: a %.1f MB reply, best of %d runs\n", mb, runs);
    std::printf("  tree before:     %.0f MB/s, holds %.2f x the reply\n", mb / old, oldMem);
    std::printf("  app tree:        %.0f MB/s, holds %.2f x the reply\n", mb / ours, oursMem);
    std::printf("  nlohmann::json:  %.0f MB/s, holds %.2f x the reply\n", mb / theirs, theirsMem);
    std::printf("  app tree from a text (UTF-16 to UTF-8 first): %.0f MB/s\n", mb / fromText);
    bench::figure("JSON reading speed (5 MB reply)", mb / ours, "MB/s", "-", true);
    // These are seconds, so the slower time goes on top: 0.4 s before against 0.1 s now gives 4.
    bench::figure("JSON reading vs the tree before", old / ours, "x", ">= 4", old / ours >= 4);
    bench::figure("JSON reading from a text vs the tree before", old / fromText, "x", "-", true);
    bench::figure("JSON reading vs nlohmann::json", theirs / ours, "x", "> 1", theirs / ours > 1);
    bench::figure("JSON tree memory / reply size", oursMem, "x", "<= 3", oursMem <= 3);
    bench::figure("JSON tree memory before / reply size", oldMem, "x", "-", true);
    bench::figure("nlohmann::json memory / reply size", theirsMem, "x", "-", true);
    return sink == -1;
}
