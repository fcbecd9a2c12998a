// Reading a 5 MB JSON reply (a message list) the way the app reads one: parse it and read every
// field of every entry by its key (texts as the app's strings, numbers as numbers), for the
// app's JSON tree, for nlohmann::json and for the tree the app used before, side by side. The
// app's own paths: the tree from the bytes, and a reply read the way every call site reads one
// (readReply), as UTF-8 and in another character set (Big5, decoded first). Memory is the heap
// in use while the tree lives (glibc's mallinfo2), less before, over the reply's size; it counts
// the reply's bytes (the reply as it arrives is held while its tree is read) and whatever the
// reading made. Medians of several runs.
#include "BeforeTree.h"
#include "BenchReport.h"
#include "app/JsonNode.h"
#include "platform/Http.h"
#include <QByteArray>
#include <QElapsedTimer>
#include <QString>
#include <QStringEncoder>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <malloc.h>
#include <nlohmann/json.hpp>
#include <vector>

using namespace zuvo;

namespace {

QByteArray reply(qsizetype atLeast) {
    QByteArray out = "[";
    for (int i = 0; out.size() < atLeast; ++i) {
        if (i) out += ',';
        out +=
            QStringLiteral(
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

template <class F> double medianSeconds(int runs, F f) {
    std::vector<double> t;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer c;
        c.start();
        f();
        t.push_back(c.nsecsElapsed() / 1e9);
    }
    return bench::median(t);
}

const char* const kTextKeys[] = {"content", "title", "status", "startDate", "endDate", "up"};
const char* const kNumberKeys[] = {"Id", "type", "score"};

// Every field of every entry, as the list readers take them.
qsizetype readAll(const JsonNode& root) {
    qsizetype sum = 0;
    const int n = root.count();
    for (int i = 0; i < n; ++i) {
        const JsonNode e = root[i];
        for (const char* k : kTextKeys)
            sum += e[k].text().size();
        for (const char* k : kNumberKeys)
            sum += qsizetype(e[k].number());
    }
    return sum;
}

qsizetype readAll(const nlohmann::json& root) {
    qsizetype sum = 0;
    for (const auto& e : root) {
        for (const char* k : kTextKeys)
            sum += QString::fromStdString(e.at(k).get_ref<const std::string&>()).size();
        for (const char* k : kNumberKeys)
            sum += qsizetype(e.at(k).get<double>());
    }
    return sum;
}

qsizetype readAll(const before::JsonValue& root) {
    qsizetype sum = 0;
    auto field = [](const before::JsonValue& e, const char* k) -> const before::JsonValue* {
        for (const auto& m : e.members)
            if (m.first == k) return &m.second;
        return nullptr;
    };
    for (const auto& e : root.items) {
        for (const char* k : kTextKeys)
            if (const auto* v = field(e, k)) sum += QString::fromStdString(v->text).size();
        for (const char* k : kNumberKeys)
            if (const auto* v = field(e, k))
                sum += qsizetype(std::strtod(v->text.c_str(), nullptr));
    }
    return sum;
}

} // namespace

int main() {
    const QByteArray bytes = reply(5 << 20);
    const double mb = bytes.size() / 1e6;
    const int runs = 9;
    volatile qsizetype sink = 0;

    const double ours = medianSeconds(runs, [&] { sink = sink + readAll(JsonNode::parse(bytes)); });
    const double theirs = medianSeconds(
        runs, [&] { sink = sink + readAll(nlohmann::json::parse(bytes.begin(), bytes.end())); });
    const double old = medianSeconds(runs, [&] {
        const auto t = before::parse(bytes);
        sink = sink + (t ? readAll(*t) : 0);
    });
    // A reply as the network layer hands it over, read as the call sites read it.
    auto replyOf = [](const QByteArray& body, const QByteArray& charset) {
        Reply r;
        r.bytes = QByteArray(body.constData(), body.size()); // the reply as it arrives
        r.charset = charset;
        return r;
    };
    const Reply utf8Reply = replyOf(bytes, {});
    const double asReply =
        medianSeconds(runs, [&] { sink = sink + readAll(readReply(utf8Reply)); });
    QStringEncoder toBig5("Big5");
    if (!toBig5.isValid()) {
        std::fprintf(stderr, "bench_json: no Big5 encoder\n");
        return 1;
    }
    const QByteArray big5 = toBig5(QString::fromUtf8(bytes));
    const double big5Mb = big5.size() / 1e6;
    const Reply big5Reply = replyOf(big5, "big5");
    const double asBig5 = medianSeconds(runs, [&] { sink = sink + readAll(readReply(big5Reply)); });
    // The index alone, no field read (what this figure used to be).
    const double indexOnly =
        medianSeconds(runs, [&] { sink = sink + JsonNode::parse(bytes).count(); });

    auto heap = [] {
        malloc_trim(0);
        return double(mallinfo2().uordblks);
    };
    double oursMem = 0, replyMem = 0, big5Mem = 0, theirsMem = 0, oldMem = 0;
    {
        const double before = heap();
        QByteArray copy(bytes.constData(), bytes.size()); // the reply as it arrives
        JsonNode n = JsonNode::parse(copy);
        oursMem = (heap() - before) / double(bytes.size());
        sink = sink + n.count();
    }
    {
        const double before = heap();
        const Reply r = replyOf(bytes, {});
        JsonNode n = readReply(r);
        replyMem = (heap() - before) / double(bytes.size());
        sink = sink + n.count();
    }
    {
        const double before = heap();
        const Reply r = replyOf(big5, "big5");
        JsonNode n = readReply(r);
        big5Mem = (heap() - before) / double(big5.size());
        sink = sink + n.count();
    }
    {
        const double before = heap();
        auto j = nlohmann::json::parse(bytes.begin(), bytes.end());
        theirsMem = (heap() - before) / double(bytes.size());
        sink = sink + qsizetype(j.size());
    }
    {
        const double before = heap();
        auto t = before::parse(bytes);
        oldMem = (heap() - before) / double(bytes.size());
        sink = sink + qsizetype(t ? t->items.size() : 0);
    }

    std::printf("bench_json: a %.1f MB reply, every field read, median of %d runs\n", mb, runs);
    std::printf("  app tree from the bytes: %.0f MB/s, holds %.2f x the reply (its bytes kept)\n",
                mb / ours, oursMem);
    std::printf("  a UTF-8 reply, as call sites read it: %.0f MB/s, holds %.2f x the reply\n",
                mb / asReply, replyMem);
    std::printf("  a Big5 reply (%.1f MB), as call sites read it: %.0f MB/s, holds %.2f x the "
                "reply\n",
                big5Mb, big5Mb / asBig5, big5Mem);
    std::printf("  nlohmann::json:          %.0f MB/s, holds %.2f x the reply\n", mb / theirs,
                theirsMem);
    std::printf("  tree before:             %.0f MB/s, holds %.2f x the reply\n", mb / old, oldMem);
    std::printf("  app tree, index only (no field read): %.0f MB/s\n", mb / indexOnly);
    bench::figure("JSON reading every field, from the bytes (5 MB)", mb / ours, "MB/s", ">= 500",
                  mb / ours >= 500);
    bench::figure("JSON reading every field, a UTF-8 reply as call sites read it", mb / asReply,
                  "MB/s", ">= 500", mb / asReply >= 500);
    bench::figure("JSON reading every field, a Big5 reply as call sites read it", big5Mb / asBig5,
                  "MB/s", ">= 500", big5Mb / asBig5 >= 500);
    bench::figure("JSON reading every field vs nlohmann::json", theirs / ours, "x", "> 1",
                  theirs / ours > 1);
    bench::measured("JSON reading every field vs the tree before", old / ours, "x");
    bench::figure("JSON tree memory from the bytes / reply size", oursMem, "x", "<= 1.5",
                  oursMem <= 1.5);
    bench::figure("JSON memory, a UTF-8 reply as call sites read it / reply size", replyMem, "x",
                  "<= 1.5", replyMem <= 1.5);
    bench::figure("JSON memory, a Big5 reply as call sites read it / reply size", big5Mem, "x",
                  "<= 1.5", big5Mem <= 1.5);
    bench::measured("nlohmann::json memory / reply size", theirsMem, "x");
    bench::measured("JSON tree memory before / reply size", oldMem, "x");
    return sink == -1;
}
