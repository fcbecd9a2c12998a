// Writes the seed corpora of the fuzz targets from the stand-in server and its fixtures:
//   record_seeds FUZZ_DIR [TARGET...]
// Screen targets: each seed run of ScreenTargets.cpp is played against the running server over
// TLS; the replies it gave, in the order the requests were sent, and the run's user steps make
// one seed. The other targets take their seeds from the fixture files and the server's replies.
// Files are named seed-*; files of any other name (cases that once failed) are left alone.
#include "LiveStack.h"
#include "ScreenFuzz.h"
#include "StandInServer.h"
#include "app/wiring/ScreenRegistry.h"
#include "platform/fake/TestPlatform.h"
#include "platform/qt/QtHttp.h"
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMap>
#include <QPointer>
#include <QtTest>
#include <cstdio>
#include <nlohmann/json.hpp>

using namespace zuvo;
using namespace zuvo::fuzz;
using Json = nlohmann::ordered_json;

namespace {

// Recorded bodies are cut at this size: pictures and sounds stay recognisable (and a cut one is
// a broken file, which is worth fuzzing too) without making slow seeds.
constexpr qsizetype kMaxBody = 24 * 1024;

// Turns a reply into the text of one seed step. A failure with no status becomes "!drop"; a 404
// becomes "!status 404", a newline and the body; anything else is the bare body. The order of the
// tests matters: a failed reply that does carry a status keeps it.
QByteArray asStep(const Reply& r) {
    if (r.failed && r.status == 0) return "!drop";
    const QByteArray body = r.bytes.left(kMaxBody);
    if (r.status >= 400) return "!status " + QByteArray::number(r.status) + '\n' + body;
    return body;
}

// Forwards to the real adapter and keeps each reply under the number of its request.
class RecordingHttp : public Http {
  public:
    explicit RecordingHttp(Http& inner) : m_inner(inner) {}
    void send(const Request& request, QObject* context, ReplyHandler done,
              ProgressHandler progress) override {
        // The number is taken when the request is sent, so the order of answers does not matter:
        // if request 1 answers before request 0, the map still lists 0 first.
        const int index = m_sent++;
        // Entered before the inner send, so a reply delivered during that call finds an entry to
        // remove instead of leaving one behind that inFlight() would count.
        m_contexts[index] = context;
        m_inner.send(
            request, context,
            [this, index, done](const Reply& r) {
                // The reply is stored and the request marked finished before the caller's handler
                // runs, since that handler may send further requests, which then take later
                // numbers.
                m_replies[index] = asStep(r);
                m_contexts.remove(index);
                done(r);
            },
            std::move(progress));
    }
    // Streamed downloads (videos) are recorded like any reply, cut at kMaxBody: a replay
    // answers requests in order, so each one needs its step, and a cut video is a fair seed.
    void stream(const QString& url, qint64 limit, QObject* context,
                StreamHandlers handlers) override {
        const int index = m_sent++;
        m_contexts[index] = context;
        // Shared because two separate handlers need the same buffer: one gathers the pieces, the
        // other reads them at the end, after stream() itself has returned.
        auto body = std::make_shared<QByteArray>();
        StreamHandlers mine;
        mine.started = handlers.started;
        mine.data = [body, data = handlers.data](const QByteArray& piece) {
            // The size is tested before the append, so the buffer may pass the limit by part of
            // one piece: 24000 bytes plus a piece of 16384 gives 40384, then no more is added.
            // asStep() makes the final cut to 24576.
            if (body->size() < kMaxBody) *body += piece;
            if (data) data(piece);
        };
        mine.done = [this, index, body, done = handlers.done](const Reply& r) {
            // Only the recorded copy gets the gathered body; the caller's handler below still
            // receives the reply exactly as it came.
            Reply whole = r;
            whole.bytes = *body;
            m_replies[index] = asStep(whole);
            m_contexts.remove(index);
            if (done) done(r);
        };
        m_inner.stream(url, limit, context, std::move(mine));
    }
    // Requests still on their way (those whose screen is gone never answer).
    int inFlight() {
        // A QPointer turns null when its object is destroyed, so requests of a closed screen drop
        // out of the count even though their entries stay in the map.
        int n = 0;
        for (auto it = m_contexts.begin(); it != m_contexts.end(); ++it)
            n += it.value() ? 1 : 0;
        return n;
    }
    // The replies not yet written, in request order.
    QList<QByteArray> takeReplies() {
        // Hands each reply out once and clears it. Numbering goes on across calls, so a reply that
        // arrives late falls into the next group, ahead of the replies to newer requests.
        QList<QByteArray> out;
        for (auto it = m_replies.begin(); it != m_replies.end(); ++it)
            out << it.value();
        m_replies.clear();
        return out;
    }

  private:
    Http& m_inner;
    int m_sent = 0;
    QMap<int, QPointer<QObject>> m_contexts;
    QMap<int, QByteArray> m_replies;
};

// Opening for writing replaces a file of the same name but does not create folders; freshCorpus()
// has to have made the folder first.
bool writeFile(const QString& path, const QByteArray& data) {
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return false;
    }
    f.write(data);
    return true;
}

// Removes the seeds of a target (the files this tool wrote before) and returns its folder.
QString freshCorpus(const QString& fuzzDir, const QString& target) {
    const QString dir = fuzzDir + QStringLiteral("/corpus/") + target;
    QDir().mkpath(dir);
    for (const QString& f : QDir(dir).entryList({QStringLiteral("seed-*")}, QDir::Files))
        QFile::remove(dir + QLatin1Char('/') + f);
    return dir;
}

// Until no request is on its way and the screen has had the time a replay gives it before
// the next user step.
void waitIdle(TestPlatform& tp, RecordingHttp& rec) {
    // Two measures of time are at work: this timer limits the wait to 15 real seconds, while
    // `quiet` adds up the 0.25 steps given to the test platform. A request seen in flight sets
    // `quiet` back to 0. At the limit the run simply goes on with the replies it has.
    QElapsedTimer t;
    t.start();
    double quiet = 0;
    while (t.elapsed() < 15000 && quiet < kSettleSeconds + 0.5) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        tp.advance(0.25);
        quiet = rec.inFlight() == 0 ? quiet + 0.25 : 0;
    }
}

// Plays one plan and returns its seed: the replies to loading the screen, then for each user step
// the step itself followed by the replies it caused. A step that caused none is followed directly
// by the next step. Without a connection the result is empty.
QByteArray recordRun(const StandInServer& server, const ScreenTarget& target,
                     const QList<QByteArray>& plan) {
    TestPlatform tp;
    QtHttp http;
    if (!connectToServer(http, server)) return {};
    RecordingHttp rec(http);
    // The current platform is copied and only its http replaced, so the other services stay as
    // they were. This comes before sign-in and loading so that requests made through the platform
    // from then on are recorded.
    Platform p = platform();
    p.http = &rec;
    installPlatform(p);
    if (target.signedIn) signIn(*tp.session, target);
    registerAllScreens(*tp.screens);
    tp.screens->load(QString::fromLatin1(target.screen));
    QList<QByteArray> steps;
    waitIdle(tp, rec);
    steps << rec.takeReplies();
    for (const QByteArray& step : plan) {
        steps << step;
        userStep(tp, step);
        waitIdle(tp, rec);
        steps << rec.takeReplies();
    }
    return steps.join(kStepSeparator);
}

int recordScreens(const StandInServer& server, const QString& fuzzDir, const QStringList& only) {
    for (const ScreenTarget& t : screenTargets()) {
        const QString name = QStringLiteral("screen_") + QLatin1String(t.name);
        // Names on the command line carry the "screen_" prefix. The test stands before
        // freshCorpus(), which deletes old seeds, so targets not asked for keep theirs.
        if (!only.isEmpty() && !only.contains(name)) continue;
        const QString dir = freshCorpus(fuzzDir, name);
        int n = 0;
        QSet<QByteArray> seen;
        for (const auto& plan : t.plans) {
            const QByteArray seed = recordRun(server, t, plan);
            // Two plans may yield the same bytes. The repeat is skipped before n goes up, which
            // keeps the file numbers free of gaps.
            if (seen.contains(seed)) continue;
            seen.insert(seed);
            writeFile(dir + QStringLiteral("/seed-%1").arg(n++, 2, 10, QLatin1Char('0')), seed);
        }
        std::printf("%s: %d seeds\n", qPrintable(name), n);
    }
    return 0;
}

// ---- seeds of the reader targets, from the fixture files -------------------------------------

Json fixture(const QString& fuzzDir, const char* name) {
    QFile f(fuzzDir + QStringLiteral("/../server/fixtures/") + QLatin1String(name) +
            QStringLiteral(".json"));
    if (!f.open(QIODevice::ReadOnly)) return Json();
    // With exceptions turned off, malformed text gives a discarded value, and an unreadable file
    // gives null above. Neither is an array or object, so collect() visits just that value and
    // goes no deeper.
    return Json::parse(f.readAll().toStdString(), nullptr, false);
}

// Every value of `j` at any depth, for which `take` says yes.
template <class F> void collect(const Json& j, F take) {
    // A parent is visited before its children, so outer values come first when a seed limit cuts
    // the walk short. `take` is copied at each level; callers that count do so through captured
    // references, which all copies share.
    take(j);
    if (j.is_structured())
        for (const auto& v : j)
            collect(v, take);
}

// Writes the distinct seeds of one target. Creating it already deletes the target's old seeds, so
// it must be created only once the target is known to be wanted; the count is printed when it goes
// out of scope.
class SeedWriter {
  public:
    SeedWriter(const QString& fuzzDir, const QString& target)
        : m_dir(freshCorpus(fuzzDir, target)), m_target(target) {}
    ~SeedWriter() { std::printf("%s: %d seeds\n", qPrintable(m_target), int(m_seen.size())); }
    void add(const QByteArray& seed, int limit = 48) {
        // The limit is compared with all seeds kept so far, not with those of one caller. In the
        // json target 40 come from the fixtures at most, and the default of 48 then leaves room
        // for the hand-written one.
        if (m_seen.contains(seed) || m_seen.size() >= limit) return;
        m_seen.insert(seed);
        writeFile(m_dir + QStringLiteral("/seed-%1").arg(m_seen.size() - 1, 2, 10, QChar('0')),
                  seed);
    }

  private:
    QString m_dir, m_target;
    QSet<QByteArray> m_seen;
};

QByteArray dumped(const Json& j) {
    return QByteArray::fromStdString(j.dump());
}

// The counterpart of parts() in FuzzSupport.h, which cuts at each NUL. A NUL inside any field but
// the last would shift the fields after it.
QByteArray joined(std::initializer_list<QByteArray> parts) {
    return QList<QByteArray>(parts).join('\0');
}

// The type is tested first because get<std::string>() throws on a value that is not a string.
bool isTextWith(const Json& j, const char* part) {
    return j.is_string() && j.get<std::string>().find(part) != std::string::npos;
}

void readerSeeds(const QString& fuzzDir, const QStringList& only, const StandInServer* server) {
    auto wanted = [&](const char* t) { return only.isEmpty() || only.contains(QLatin1String(t)); };
    // The order counts: the blocks below pick messages as all[1], learning as all[2] and records
    // as all[3].
    const QList<Json> all = {fixture(fuzzDir, "login"),    fixture(fuzzDir, "messages"),
                             fixture(fuzzDir, "learning"), fixture(fuzzDir, "records"),
                             fixture(fuzzDir, "schedule"), fixture(fuzzDir, "activities"),
                             fixture(fuzzDir, "rights")};
    if (wanted("json")) {
        SeedWriter w(fuzzDir, QStringLiteral("json"));
        // Sub-trees small enough to mutate quickly, of every shape the fixtures hold.
        for (const Json& f : all)
            collect(f, [&](const Json& j) {
                const QByteArray d = dumped(j);
                if (j.is_structured() && d.size() > 40 && d.size() < 3000) w.add(d, 40);
            });
        // Edge values: a number too large for a double, a negative zero, an integer above the
        // signed 64-bit range and an emoji written as a surrogate pair.
        w.add("[1e400,-0,0.0000001,12345678901234567890,\"\\u00e9\\ud83d\\ude00\",null,true]");
    }
    if (wanted("sound_lists")) {
        SeedWriter w(fuzzDir, QStringLiteral("sound_lists"));
        for (const Json& f : {all[2], all[3]})
            for (const char* key : {"soundBooks", "sounds"})
                if (f.contains(key))
                    for (const auto& list : f[key])
                        w.add(dumped(list));
    }
    if (wanted("url_escape")) {
        SeedWriter w(fuzzDir, QStringLiteral("url_escape"));
        for (const Json& f : all)
            collect(f, [&](const Json& j) {
                if (isTextWith(j, "/uploads/") || isTextWith(j, "http"))
                    w.add(QByteArray("https://api.zuvo-school.example") +
                              QByteArray::fromStdString(j.get<std::string>()),
                          24);
            });
        // Mixes a raw space and Chinese letters with a lone "%", a valid "%2F" and an invalid
        // "%zz". By the rule of percentDecoded(), "%2F" is 2 * 16 + 15 = 47, a slash, while the
        // other two stay as they are.
        w.add("https://api.test/api/appMessage/getMessageDetail/王 小明/100%/a%2Fb?x=1&y=%zz");
    }
    if (wanted("form")) {
        SeedWriter w(fuzzDir, QStringLiteral("form"));
        // In the form seeds the first part is empty or a single byte 1, and names and values
        // alternate after it.
        w.add(joined({"", "account", "s1001", "password", "pass 1001&x=+%"}));
        w.add(joined({"", "schoolCode", "TP01", "classCode", "C101", "kind", "0", "type", "1",
                      "account", "s1001"}));
        w.add(joined({"", "content", "謝謝老師！See you 明天 👍", "replyId", "0"}));
        w.add(joined({"\x01", "account", "t2001", "file", "\x89PNG\r\n\x1a\n--zuvo"}));
        w.add(joined({"\x01", "name\"with\\quotes\r\n", "x", "photo", "\xff\xd8\xff\xe0"}));
    }
    if (wanted("document_name")) {
        SeedWriter w(fuzzDir, QStringLiteral("document_name"));
        collect(all[1], [&](const Json& j) {
            if (!j.is_object()) return;
            for (const auto& [k, v] : j.items()) {
                if (!isTextWith(v, ".pdf") && !isTextWith(v, ".doc") && !isTextWith(v, ".xls"))
                    continue;
                // Takes postDate, else date, else a fixed text, so the middle of the three parts
                // is there even for entries with no date. The document string serves as both first
                // and last part.
                const std::string date =
                    j.value("postDate", j.value("date", "2026-09-01T08:00:00.123"));
                w.add(joined({QByteArray::fromStdString(v.get<std::string>()),
                              QByteArray::fromStdString(date),
                              QByteArray::fromStdString(v.get<std::string>())}));
            }
        });
        w.add(joined({"課程說明.pdf", "2026-09-01T08:00:00.12345", "/uploads/docs/a.pdf"}));
        w.add(joined({"../../etc/passwd", "2026-09-01T08:00:00", "/x/..\\..\\y.pdf"}));
        w.add(joined({"report", "", "/uploads/docs/report.docx"}));
    }
    if (wanted("dates")) {
        SeedWriter w(fuzzDir, QStringLiteral("dates"));
        // Packs 15 bytes: an 8-byte double, a 4-byte year and one byte each for month, day and
        // language, with the numbers in the byte order of the machine that runs the tool.
        auto tail = [](double seconds, qint32 y, qint8 m, qint8 d, qint8 lang) {
            QByteArray b(reinterpret_cast<const char*>(&seconds), sizeof seconds);
            b += QByteArray(reinterpret_cast<const char*>(&y), sizeof y);
            b += char(m);
            b += char(d);
            b += char(lang);
            return b;
        };
        int k = 0;
        for (const Json& f : all)
            collect(f, [&](const Json& j) {
                if (!j.is_string()) return;
                const std::string s = j.get<std::string>();
                // The length test also guards the look at s[4]. "2026-09-01" passes; "20260901"
                // has no separator there and is left out, which is why one such date is added by
                // hand below.
                if (s.size() < 8 || s.size() > 30 || !(s[4] == '-' || s[4] == '/')) return;
                ++k;
                // k varies the numbers from seed to seed: k = 1 gives 37.5 seconds, year 2021,
                // month 2, day 2 and language 1. Month and day run independently, so impossible
                // dates can come up.
                w.add(QByteArray::fromStdString(s) + '\0' +
                          tail(k * 37.5, 2020 + k % 8, qint8(1 + k % 12), qint8(1 + k % 31),
                               qint8(k % 3)),
                      30);
            });
        w.add(QByteArray("20190305") + '\0' + tail(3599.99, 2024, 2, 29, 1));
    }
    if (wanted("listening_test") && server) {
        SeedWriter w(fuzzDir, QStringLiteral("listening_test"));
        QtHttp http;
        http.addTrustedCa(server->caPath());
        for (const char* id : {"s1001", "s1002", "s9001", "nobody"}) {
            Request req;
            // `id + 1` skips the first letter, so "s1001" contributes "1001".
            req.url = server->oltBase() + QStringLiteral("/test/Portal.aspx?Command=2&UserID=") +
                      QLatin1String(id) + QStringLiteral("&UserPWD=pass") + QLatin1String(id + 1) +
                      QStringLiteral("&Identity=S&ClassCode=C101");
            // Lives for one request only. After a timeout it is destroyed with the locals the
            // handler refers to, and a request whose context is gone does not answer.
            QObject ctx;
            bool done = false;
            http.send(req, &ctx, [&](const Reply& r) {
                if (!r.bytes.isEmpty()) w.add(r.bytes);
                done = true;
            });
            if (!QTest::qWaitFor([&] { return done; }, 10000))
                std::fprintf(stderr, "no listening-test reply for %s\n", id);
        }
        // Declares two items but holds only TestItem2, and adds an internal entity and a CDATA
        // section.
        w.add("<?xml version=\"1.0\"?><!DOCTYPE r [<!ENTITY a \"aaaa\">]><TestResult>"
              "<TotalNumber>2</TotalNumber><TestItem2><TestDate>&a;</TestDate></TestItem2>"
              "<ErrorMessage><![CDATA[x]]></ErrorMessage></TestResult>");
    }
}

// Makes the asynchronous request look synchronous by running the event loop for up to 10 seconds.
// The status is not looked at, so error bodies are returned too; a timeout gives an empty array,
// which still fills its place in a joined seed.
QByteArray liveGet(QtHttp& http, const QString& url) {
    Request req;
    req.url = url;
    QObject ctx;
    QByteArray body;
    bool done = false;
    http.send(req, &ctx, [&](const Reply& r) {
        body = r.bytes;
        done = true;
    });
    if (!QTest::qWaitFor([&] { return done; }, 10000))
        std::fprintf(stderr, "no reply for %s\n", qPrintable(url));
    return body;
}

// The teacher-side readers, from the server's replies (and list entries from the fixtures).
void teacherSeeds(const QString& fuzzDir, const QStringList& only, const StandInServer& server) {
    auto wanted = [&](const char* t) { return only.isEmpty() || only.contains(QLatin1String(t)); };
    QtHttp http;
    http.addTrustedCa(server.caPath());
    const QString api = server.officialBase();
    const Json messages = fixture(fuzzDir, "messages");
    if (wanted("teacher_messages")) {
        SeedWriter w(fuzzDir, QStringLiteral("teacher_messages"));
        Json entries = Json::array();
        for (const Json& m : messages.value("messages", Json::array())) {
            Json e = m;
            // The bulky fields are dropped so that more messages fit into the 6000 bytes kept
            // below; that cut may fall in the middle of an entry.
            for (const char* big : {"reply", "replys", "readBy", "recipients", "exceptList"})
                e.erase(big);
            entries.push_back(e);
        }
        const QByteArray list = dumped(entries).left(6000);
        // Fetched once, since it does not depend on the message and goes into each seed as the
        // last part.
        const QByteArray white =
            liveGet(http, api + QStringLiteral("/api/appMessage/listWhiteUser/TP01"));
        for (const Json& m : messages.value("messages", Json::array())) {
            const QString id = QString::number(m.value("Id", 0));
            w.add(joined({list, liveGet(http, api + "/api/appMessage/showMessageCheck/" + id),
                          liveGet(http, api + "/api/appMessage/getSurveyList/" + id), white}),
                  24);
        }
    }
    if (wanted("teacher_records")) {
        SeedWriter w(fuzzDir, QStringLiteral("teacher_records"));
        const Json records = fixture(fuzzDir, "records");
        QList<QByteArray> rates;
        // Held in locals: items() of a temporary would outlive it.
        const Json rateTable = records.value("rates", Json::object());
        const Json logTimes = records.value("logTimes", Json::object());
        for (const auto& [cls, r] : rateTable.items())
            for (const auto& [k, v] : r.items())
                rates << QByteArray::fromStdString(v.get<std::string>());
        QList<qint64> times;
        for (const auto& [who, t] : logTimes.items())
            times << t.value("totalTime", qint64(0));
        int k = 0;
        for (const char* cls : {"TP01/C101", "HC02/C301"})
            for (const char* who : {"s1001", "s1002", "s1003"}) {
                // Wraps around when there are fewer times than seeds: with 4 times, k = 5 takes
                // index 1. The rates below are picked the same way.
                const qint64 seconds = times.isEmpty() ? 0 : times.value(k % times.size());
                QByteArray tail(reinterpret_cast<const char*>(&seconds), sizeof seconds);
                tail += char(k % 3);
                // The tail has to come last: its raw integer contains zero bytes, which would be
                // taken for separators anywhere else.
                w.add(joined({liveGet(http, api + "/api/appStudents/getStudentsByClass/" + cls),
                              liveGet(http, api + "/api/appStudents/getStars/" + who),
                              rates.isEmpty() ? QByteArray("20") : rates.value(k % rates.size()),
                              tail}));
                ++k;
            }
    }
}

} // namespace

// Exits with 2 when no folder is given, 1 when the server did not start, and otherwise with the
// result of recordScreens().
int main(int argc, char** argv) {
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    initScreenFuzzing();
    if (args.isEmpty()) {
        std::fprintf(stderr, "usage: record_seeds FUZZ_DIR [TARGET...]\n");
        return 2;
    }
    const QString fuzzDir = QDir(args[0]).absolutePath();
    const QStringList only = args.mid(1);
    StandInServer server;
    const bool live = server.start();
    if (!live) std::fprintf(stderr, "stand-in server: %s\n", qPrintable(server.errorString()));
    // Runs before the server test below, so seeds that need only fixtures are renewed even without
    // a server. The null pointer makes it skip listening_test, whose old seeds then stay.
    readerSeeds(fuzzDir, only, live ? &server : nullptr);
    if (!live) return 1;
    teacherSeeds(fuzzDir, only, server);
    return recordScreens(server, fuzzDir, only);
}
