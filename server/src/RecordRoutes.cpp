// Learning records, stars and test scores of students: the records the activity screens send
// ("/api/appRecord/setRecord/..."), what the learning-record screen reads back, the star
// summary and history, the assessment scores, and the online-test portal's listening-test
// scores. Starting points come from fixtures/records.json; everything earned while the server
// runs is kept in memory.

#include "Router.h"
#include "Routes.h"
#include "ServerState.h"

#include <QDateTime>
#include <QSet>
#include <memory>

namespace {

// Record kinds as the app numbers them.
enum Kind { Sound = 0, Phonics = 1, Conversation = 2, EBook = 3, Rhythm = 4, Game = 5 };
// Each e-book report adds one star to a unit until this many are held; later reports earn nothing.
constexpr int kMaxEBookStars = 5;
// Limit for each of the three games separately, so one unit can yield up to 15 game stars.
constexpr int kMaxGameStars = 5;

// What one student has done in one unit. setRecord() compares a report with this state and pays
// just the difference, so the fields double as the record of what has already been rewarded.
struct UnitRecord {
    QSet<qint64> heard; // sound ids heard to their end
    // Indexed directly by Kind, which is why it has five slots although 0 and 3 are not used.
    bool anim[5] = {};  // by kind 1, 2, 4
    qint64 ebook = 0;   // e-book stars
    // Best result per game, in the order v1, v2, v3 of the report.
    qint64 games[3] = {};
};

// A redemption has a negative value, and editStarChange() refuses to change an entry that is zero
// or above.
struct StarEntry {
    QString date; // ISO date-time
    qint64 value = 0;
    qint64 id = 0;
};

// Stars of one student. The balance is earned + used, a plain sum because used is kept at or below
// zero.
struct Ledger {
    qint64 earned = 0;
    qint64 used = 0;    // zero or negative
    bool known = false; // false: the account has never had stars (the reply is [])
    // Redemptions made while running go to the front; seeded entries keep the order of the
    // fixture.
    QList<StarEntry> history;
};

// Writers reach the maps through operator[], which creates a missing entry; most readers use
// value(), which returns a default copy and leaves the map unchanged.
struct RecordStore {
    QMap<QString, UnitRecord> units; // "site|account|unit"
    QMap<QString, Ledger> ledgers;   // "site|account"
    // Highest id in use. seed() raises it to the largest id it reads and addStarChange()
    // increments it before use.
    qint64 lastEntryId = 0;          // star-history ids are unique over all accounts
    bool seeded = false;
};

// The site comes first so that the same account name on both sites has separate stars, and so that
// editStarChange() can select one site by key prefix.
QString accountKey(Site site, const QString& account) {
    return QString::fromLatin1(siteName(site)) + u'|' + account;
}

std::string str(const QString& s) {
    return s.toStdString();
}

// Reads a missing, textual or fractional value as 0 instead of throwing.
qint64 intOf(const Json& v) {
    return v.is_number_integer() ? v.get<qint64>() : 0;
}

// Fills the store from records.json once, for every account of every site.
void seed(RecordStore& store, const ServerState& state) {
    // Runs before every request that uses the store. A second pass would append the history again
    // and put earned and used back to their starting values.
    if (store.seeded) return;
    store.seeded = true;
    const Json& f = state.fixture("records");
    const Json records = f.value("records", Json::object());
    const Json stars = f.value("stars", Json::object());
    // Driven by the accounts, not by the fixture: entries for unknown accounts are ignored, and a
    // name present on both sites gets the same starting data on each.
    for (const Account& a : state.accounts()) {
        const std::string id = str(a.account);
        if (stars.contains(id)) {
            const Json& s = stars[id];
            Ledger& l = store.ledgers[accountKey(a.site, a.account)];
            l.known = true;
            l.earned = intOf(s.value("earnStars", Json(0)));
            // The fixture may write the used stars with either sign: 8 and -8 both become -8.
            l.used = -std::abs(intOf(s.value("usedStars", Json(0))));
            for (const Json& h : s.value("history", Json::array())) {
                l.history.append({jsonText(h.value("date", Json(""))),
                                  intOf(h.value("value", Json(0))), intOf(h.value("Id", Json(0)))});
                store.lastEntryId = std::max(store.lastEntryId, l.history.last().id);
            }
        }
        if (!records.contains(id)) continue;
        for (const auto& [unit, r] : records[id].items()) {
            UnitRecord& u =
                store.units[accountKey(a.site, a.account) + u'|' + QString::fromStdString(unit)];
            for (const Json& s : r.value("heard", Json::array()))
                u.heard.insert(intOf(s));
            // The fixture lists the finished kinds: [1, 4] sets slots 1 and 4 and leaves 2 false.
            for (int k : {1, 2, 4})
                u.anim[k] = r.value("anim", Json::array()).contains(Json(k));
            u.ebook = intOf(r.value("ebook", Json(0)));
            // A shorter list leaves the remaining games at 0; values after the third are ignored.
            const Json g = r.value("games", Json::array());
            for (std::size_t i = 0; i < 3 && i < g.size(); ++i)
                u.games[i] = intOf(g[i]);
        }
    }
}

void earn(Ledger& l, qint64 stars) {
    // A report that earns nothing must not set known, or a student without stars would get a zero
    // summary instead of [].
    if (stars <= 0) return;
    l.known = true;
    l.earned += stars;
}

// The sound books of a unit ("title") with their clips ("Id", "name", "title"): the learning
// area's catalogue when it has one, so the ids are those the player reports; else our copy.
Json unitBooks(const ServerState& state, const QString& unit) {
    const Json& learning = state.fixture("learning");
    const Json& catalogue = learning.is_object() && learning.contains("soundBooks")
                                ? learning
                                : state.fixture("records");
    const Json byUnit = catalogue.value("soundBooks", Json::object());
    const Json byBook = catalogue.value("sounds", Json::object());
    Json out = Json::array();
    const std::string id = str(unit);
    // The key is tested first because operator[] on a const Json requires it to exist. A unit
    // without books gives an empty array.
    if (!byUnit.contains(id) || !byUnit[id].is_array()) return out;
    for (const Json& book : byUnit[id]) {
        if (!book.is_object()) continue;
        // Object keys are text, so a book id written as 12 or as "12" has to lead to the same key.
        const std::string bookId = str(jsonText(book.value("Id", Json(""))));
        const Json songs = byBook.contains(bookId) ? byBook[bookId] : Json::array();
        // "songs" is made an array whatever the catalogue holds, so getRecord() can loop over it
        // without a check.
        out.push_back({{"title", book.value("title", Json(""))},
                       {"songs", songs.is_array() ? songs : Json::array()}});
    }
    return out;
}

// Finds the student named in the path on the request's site. A teacher is refused just like an
// unknown account. On nullptr the refusal is filled in and the caller returns it; otherwise it is
// left untouched.
const Account* student(const ServerState& state, const Request& r, Response* refusal) {
    const Account* a = state.findAccount(r.site, r.param("account"));
    if (!a || a->teacher) {
        *refusal = reply::error(404, QStringLiteral("unknown student"));
        return nullptr;
    }
    return a;
}

// Stores one activity result and pays the stars it newly deserves. What the values mean depends on
// the kind, but all three must be whole numbers even where the kind ignores them.
Response setRecord(RecordStore& store, const ServerState& state, const Request& r) {
    Response refusal;
    const Account* a = student(state, r, &refusal);
    if (!a) return refusal;
    const auto unit = r.intParam("unit"), kind = r.intParam("kind");
    const auto v1 = r.intParam("v1"), v2 = r.intParam("v2"), v3 = r.intParam("v3");
    if (!unit || !kind || !v1 || !v2 || !v3 || *kind > Game)
        return reply::error(400, QStringLiteral("unit, kind and values must be whole numbers"));
    // Keyed by the stored account name, as in seed(), with the unit as written in the path.
    // getRecord() must build the same key to find the record.
    UnitRecord& u = store.units[accountKey(r.site, a->account) + u'|' + r.param("unit")];
    Ledger& l = store.ledgers[accountKey(r.site, a->account)];
    qint64 earned = 0;
    switch (int(*kind)) {
    case Sound:
        // v1 is the sound id. Each clip gives one star the first time it is reported.
        if (!u.heard.contains(*v1)) {
            u.heard.insert(*v1);
            earned = 1;
        }
        break;
    case Phonics:
    case Conversation:
    case Rhythm:
        // One star for the first report of each of these kinds in a unit; the values are not
        // looked at.
        if (!u.anim[*kind]) {
            u.anim[*kind] = true;
            earned = 1;
        }
        break;
    case EBook:
        // Repeats count here: a unit at 3 earns on the next two reports and nothing after that.
        if (u.ebook < kMaxEBookStars) {
            ++u.ebook;
            earned = 1;
        }
        break;
    case Game: {
        const qint64 played[3] = {*v1, *v2, *v3};
        for (int i = 0; i < 3; ++i) {
            // Capping before comparing keeps the stored best within the limit. With {3, 0, 5}
            // stored, a report of 4, 7, 2 earns 1 + 5 + 0 = 6 and leaves {4, 5, 5}; a lower result
            // takes nothing away.
            const qint64 best = std::min<qint64>(played[i], kMaxGameStars);
            if (best > u.games[i]) {
                earned += best - u.games[i];
                u.games[i] = best;
            }
        }
        break;
    }
    }
    earn(l, earned);
    // "earned" is what this report added, not the student's total.
    Response ok = reply::json(Json{{"result", "success"}, {"earned", earned}});
    ok.note = QStringLiteral("kind %1 recorded, %2 star(s)").arg(*kind).arg(earned);
    return ok;
}

// Reads back what setRecord() stored. The shape follows the kind: a list of books for sounds, an
// object with "data1" and, for games, "data2" and "data3" otherwise.
Response getRecord(RecordStore& store, const ServerState& state, const Request& r) {
    Response refusal;
    const Account* a = student(state, r, &refusal);
    if (!a) return refusal;
    const auto kind = r.intParam("kind");
    if (!r.intParam("unit") || !kind || *kind > Game)
        return reply::error(400,
                            QStringLiteral("unit and kind must be whole numbers, kind 0 to 5"));
    // A unit without any record reads as a default one, all zeros, and is not created by asking.
    const UnitRecord u = store.units.value(accountKey(r.site, a->account) + u'|' + r.param("unit"));
    switch (int(*kind)) {
    case Sound: {
        Json books = Json::array();
        // The catalogue decides what is listed and the record just sets the stars, so a heard id
        // that the catalogue lacks does not show up.
        for (const Json& b : unitBooks(state, r.param("unit"))) {
            Json songs = Json::array();
            for (const Json& s : b["songs"]) {
                if (!s.is_object()) continue;
                songs.push_back(
                    {{"name", s.value("name", Json(""))},
                     {"title", s.value("title", Json(""))},
                     {"star", u.heard.contains(intOf(s.value("Id", Json(-1)))) ? 1 : 0}});
            }
            books.push_back({{"title", b["title"]}, {"songs", songs}});
        }
        return reply::json(books);
    }
    case EBook:
        return reply::json(Json{{"data1", u.ebook}});
    case Game:
        return reply::json(
            Json{{"data1", u.games[0]}, {"data2", u.games[1]}, {"data3", u.games[2]}});
    // Phonics, conversation and rhythm end here, with 1 for done and 0 for not done.
    default:
        return reply::json(Json{{"data1", u.anim[*kind] ? 1 : 0}});
    }
}

Response stars(RecordStore& store, const ServerState& state, const Request& r) {
    Response refusal;
    const Account* a = student(state, r, &refusal);
    if (!a) return refusal;
    const Ledger l = store.ledgers.value(accountKey(r.site, a->account));
    if (!l.known) return reply::json(Json::array());
    // One object inside an array, matching the empty array above. With 20 earned and -8 used,
    // "nowStars" is 12.
    return reply::json(Json::array(
        {{{"earnStars", l.earned}, {"usedStars", l.used}, {"nowStars", l.earned + l.used}}}));
}

Response starHistory(RecordStore& store, const ServerState& state, const Request& r) {
    Response refusal;
    const Account* a = student(state, r, &refusal);
    if (!a) return refusal;
    Json out = Json::array();
    for (const StarEntry& e : store.ledgers.value(accountKey(r.site, a->account)).history)
        out.push_back({{"date", str(e.date)}, {"value", e.value}, {"Id", e.id}});
    return reply::json(out);
}

// A teacher redeems stars for a student: the history gets a new first entry.
Response addStarChange(RecordStore& store, const ServerState& state, const Request& r) {
    QString error;
    const auto form = readForm(r, &error);
    if (!form || !requireFields(*form, {"userId", "value"}, &error))
        return reply::error(400, error);
    // The account comes from the form instead of the path, so student() cannot be used; the same
    // refusals are repeated here.
    const Account* a = state.findAccount(r.site, form->value("userId"));
    if (!a || a->teacher) return reply::error(404, QStringLiteral("unknown student"));
    bool ok = false;
    const qint64 value = form->value("value").toLongLong(&ok);
    // This may create a ledger even if the request is refused below, but known stays false and
    // stars() still replies [].
    Ledger& l = store.ledgers[accountKey(r.site, a->account)];
    if (!ok || value <= 0) return reply::error(400, QStringLiteral("value must be above 0"));
    // used is negative, so the sum is what is left: with 20 earned and -8 used, 12 is accepted and
    // 13 refused.
    if (value > l.earned + l.used)
        return reply::error(400, QStringLiteral("more stars than the student has left"));
    l.known = true;
    // The total and the history entry change together; editStarChange() relies on each redemption
    // being contained in used.
    l.used -= value;
    l.history.prepend({state.now().toString(Qt::ISODate), -value, ++store.lastEntryId});
    Response ok200 = reply::text("success");
    ok200.note = QStringLiteral("%1 redeemed %2").arg(a->account).arg(value);
    return ok200;
}

// Corrects the amount of a redemption; the summary follows.
Response editStarChange(RecordStore& store, const Request& r) {
    const auto id = r.intParam("id"), value = r.intParam("value");
    if (!id || !value || *value <= 0)
        return reply::error(400, QStringLiteral("id and a value above 0 are needed"));
    // The request names no account, so the ledgers of its site are searched for the id. The site
    // filter matters because an account name seeded on both sites brings the same entry ids to
    // each.
    for (auto it = store.ledgers.begin(); it != store.ledgers.end(); ++it) {
        if (!it.key().startsWith(QString::fromLatin1(siteName(r.site)) + u'|')) continue;
        Ledger& l = it.value();
        for (StarEntry& e : l.history) {
            if (e.id != *id) continue;
            if (e.value >= 0) return reply::error(400, QStringLiteral("not a redemption"));
            // Gives this redemption back before checking the new amount: with 20 earned, -8 used
            // and an entry of -5, up to 17 may be redeemed.
            const qint64 available = l.earned + l.used - e.value;
            if (*value > available)
                return reply::error(400, QStringLiteral("more stars than the student has"));
            // Uses the old entry value, so it must come before the next assignment. Changing that
            // -5 to 7 moves used from -8 to -10.
            l.used += -e.value - *value;
            e.value = -*value;
            Response ok = reply::text("success");
            ok.note = QStringLiteral("entry %1 now redeems %2").arg(*id).arg(*value);
            return ok;
        }
    }
    return reply::error(404, QStringLiteral("no such star entry"));
}

// "GetScoreData_App4Quorvel": parallel lists, or single values when there is one test.
Response assessments(const ServerState& state, const Request& r) {
    Response refusal;
    const Account* a = student(state, r, &refusal);
    if (!a) return refusal;
    // Read straight from the fixture; nothing a client sends changes these, so the store is not
    // involved.
    const Json all = state.fixture("records").value("assessments", Json::object());
    const std::string key = str(a->account + u'/' + r.param("course"));
    const Json tests = all.contains(key) ? all[key] : Json::array();
    Json data;
    if (tests.empty()) {
        data = {{"Result", "Error"}};
    } else if (tests.size() == 1) {
        data = {{"Result", "Success"},
                {"DataDetail",
                 {{"PaperName", tests[0].value("PaperName", Json(""))},
                  {"TestDate", tests[0].value("TestDate", Json(""))},
                  {"TestScores", tests[0].value("TestScores", Json(""))}}}};
    } else {
        // Position i in all three lists is the same test. A missing field adds an empty string so
        // that the lists stay aligned.
        Json names = Json::array(), dates = Json::array(), scores = Json::array();
        for (const Json& t : tests) {
            names.push_back(t.value("PaperName", Json("")));
            dates.push_back(t.value("TestDate", Json("")));
            scores.push_back(t.value("TestScores", Json("")));
        }
        data = {
            {"Result", "Success"},
            {"DataDetail", {{"PaperName", names}, {"TestDate", dates}, {"TestScores", scores}}}};
    }
    return reply::json(Json{{"GetScoreData_App4Quorvel", data}});
}

// Escapes markup characters so that fixture text cannot break the XML, and encodes as UTF-8 to
// match the declaration.
QByteArray xmlEscape(const QString& s) {
    return s.toHtmlEscaped().toUtf8();
}

// Reports a failure inside the same TestResult root element that a successful reply uses.
QByteArray portalError(const QString& message) {
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<TestResult><ErrorMessage>" +
           xmlEscape(message) + "</ErrorMessage></TestResult>\n";
}

// The online-test portal: Command=2 asks for a student's listening-test results.
Response portal(const ServerState& state, const Request& r) {
    QMap<QString, QString> q;
    for (const QByteArray& pair : r.rawQuery.split('&')) {
        // Splits at the first '=', so a value may contain more of them. A pair without one is a
        // name with an empty value, and the last of repeated names wins.
        const qsizetype eq = pair.indexOf('=');
        const auto name = percentDecode(pair.left(eq < 0 ? pair.size() : eq), true);
        const auto value = percentDecode(eq < 0 ? QByteArray() : pair.mid(eq + 1), true);
        if (!name || !value) return reply::error(400, QStringLiteral("bad query encoding"));
        q.insert(*name, *value);
    }
    const QByteArray xml = "application/xml; charset=utf-8";
    if (q.value("Command") != u"2" || q.value("Identity") != u"S")
        return reply::text(portalError(QStringLiteral("不支援的查詢")), xml);
    // The portal is one site for both API sites' students.
    const Account* a = state.findAccount(Site::Official, q.value("UserID"));
    // Tried just when the official site lacks the id. If both sites have it, the official account
    // and its password decide.
    if (!a) a = state.findAccount(Site::Test, q.value("UserID"));
    // An unknown id, a teacher and a wrong password get the same message, so the reply does not
    // tell which it was.
    if (!a || a->teacher || a->password != q.value("UserPWD"))
        return reply::text(portalError(QStringLiteral("帳號或密碼錯誤")), xml);
    const Json all = state.fixture("records").value("listeningTests", Json::object());
    const std::string id = str(a->account);
    const Json tests = all.contains(id) ? all[id] : Json::array();
    // The fixture can hold this text in place of a list to make the portal answer with an HTML
    // page. It has to be caught before the loop, since a JSON string counts as one element there.
    if (tests.is_string() && tests.get<std::string>() == "failure page")
        return reply::html("<!DOCTYPE html><html><body><p>Service unavailable</p>"
                           "<audio src=\"/busy.mp3\"></audio></body></html>");
    QByteArray out = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<TestResult><TotalNumber>" +
                     QByteArray::number(qsizetype(tests.size())) + "</TotalNumber>";
    int n = 0;
    for (const Json& t : tests) {
        // The elements are numbered from 1: TestItem1, TestItem2 and so on, up to TotalNumber.
        const QByteArray tag = "TestItem" + QByteArray::number(++n);
        out += "<" + tag + "><RoundCode>" + xmlEscape(jsonText(t.value("RoundCode", Json("")))) +
               "</RoundCode><TestDate>" + xmlEscape(jsonText(t.value("TestDate", Json("")))) +
               "</TestDate><TotalScore>" + xmlEscape(jsonText(t.value("TotalScore", Json("")))) +
               "</TotalScore></" + tag + ">";
    }
    out += "</TestResult>\n";
    return reply::text(out, xml);
}

} // namespace

void registerRecordRoutes(Router& api, Router& portalSite, ServerState& state) {
    // The handlers hold copies of this pointer, which keeps the store alive after this function
    // returns. state is held by reference and must outlive both routers.
    auto store = std::make_shared<RecordStore>();
    // Handlers get the store through this call, so the fixture is loaded at the first request that
    // needs it, not at registration.
    auto ready = [store, &state]() -> RecordStore& {
        seed(*store, state);
        return *store;
    };
    api.get("/api/appRecord/setRecord/{account}/{unit}/{kind}/{v1}/{v2}/{v3}",
            [ready, &state](const Request& r) { return setRecord(ready(), state, r); });
    api.get("/api/appRecord/getRecord/{account}/{unit}/{kind}",
            [ready, &state](const Request& r) { return getRecord(ready(), state, r); });
    api.get("/api/appStudents/getStars/{account}",
            [ready, &state](const Request& r) { return stars(ready(), state, r); });
    api.get("/api/appStudents/getStarHistoryById/{account}",
            [ready, &state](const Request& r) { return starHistory(ready(), state, r); });
    api.post("/api/appStudents/addStarChange",
             [ready, &state](const Request& r) { return addStarChange(ready(), state, r); });
    api.get("/api/appStudents/editStarChange/{id}/{value}",
            [ready](const Request& r) { return editStarChange(ready(), r); });
    // This route and the portal below read fixtures and accounts alone, so they bypass ready().
    api.get("/api/appRecord/getOnlineRecord/{account}/{course}",
            [&state](const Request& r) { return assessments(state, r); });
    portalSite.get("/test/Portal.aspx", [&state](const Request& r) { return portal(state, r); });
}
