// Messages and surveys: the students' lists, details, mark-read, survey answers and replies,
// and the message counts. Everything clients change stays in memory while the server runs.

#include "Router.h"
#include "Routes.h"
#include "ServerState.h"

#include <QDate>
#include <QDateTime>
#include <QSet>
#include <algorithm>
#include <memory>

namespace {

// The result is a bare array, so the position of a count is all that tells a client what it
// counts.
Json countsJson(const std::array<int, 5>& counts) {
    Json out = Json::array();
    for (int c : counts)
        out.push_back(c);
    return out;
}

// The account must exist on this site and belong to the class it asks about.
const Account* classMember(const ServerState& state, const Request& req, Response* refusal,
                           const QString& school, const QString& cls, const QString& who) {
    // A null result means *refusal holds the answer to send, so callers test the pointer and
    // return the refusal. On success *refusal is left untouched.
    const Account* account = state.findAccount(req.site, who);
    if (!account) {
        *refusal = reply::error(404, QStringLiteral("unknown account"));
        return nullptr;
    }
    if (!account->inClass(school, cls)) {
        *refusal = reply::error(404, QStringLiteral("account is not in that school and class"));
        return nullptr;
    }
    return account;
}

// For routes that carry school, class and account in the path; listForStudent() takes them from
// its form and calls the longer overload.
const Account* classMember(const ServerState& state, const Request& req, Response* refusal) {
    return classMember(state, req, refusal, req.param("school"), req.param("class"),
                       req.param("account"));
}

// A missing key gives a null string, so a test such as str(m, "up") == u"1" is simply false. The
// contains() check is needed because [] on a const object requires the key to exist.
QString str(const Json& m, const char* key) {
    return m.contains(key) ? jsonText(m[key]) : QString();
}
// Converts to the UTF-8 std::string that Json stores; used for values as well as for keys.
std::string key(const QString& s) {
    return s.toStdString();
}

// "today+3T10:00:00" -> the date three days from `today` with that time ("T00:00:00" when none).
void resolveDates(Json& node, const QDate& today) {
    if (node.is_object() || node.is_array()) {
        for (auto& child : node)
            resolveDates(child, today);
        return;
    }
    if (!node.is_string()) return;
    const QString text = QString::fromStdString(node.get<std::string>());
    if (!text.startsWith(QLatin1String("today"))) return;
    // In "today+3T10:00:00" t is 8, the offset "+3" and the time "T10:00:00". "todayT08:00:00" has
    // an empty offset, which means 0 days. "today-1" has no T, so the offset runs to the end of
    // the text and midnight is added.
    const qsizetype t = text.indexOf(u'T', 5);
    const QString offset = text.mid(5, t < 0 ? -1 : t - 5);
    bool ok = offset.isEmpty();
    const int days = offset.isEmpty() ? 0 : offset.toInt(&ok);
    // All strings of a message pass through here, titles and contents too. Text that merely begins
    // with "today" fails the number test and stays as it is: "today is Tuesday" gives the offset "
    // is ".
    if (!ok) return;
    const QString time = t < 0 ? QStringLiteral("T00:00:00") : text.mid(t);
    node = key(today.addDays(days).toString(Qt::ISODate) + time);
}

// Uses only the ten characters of the day and ignores the time. Empty or malformed text gives an
// invalid date, which setSurvey() takes as no limit on that side.
QDate dateOf(const QString& dateTime) {
    return QDate::fromString(dateTime.left(10), Qt::ISODate);
}

// The messages, surveys, reads, votes and replies the server keeps.
struct MessageStore {
    // find() and surveyOfOption() return pointers into this vector, and state.posts points at the
    // vector itself. Adding or removing elements while such an element pointer is in use would
    // leave it dangling.
    std::vector<Json> messages;
    // Kept above the highest reply Id in the fixture. It starts at 1, which leaves 0 free as the
    // mark addReply() uses for a reply to the message itself.
    qint64 nextReplyId = 1;

    // Brings each message into one shape, so the other methods can index readBy, votes and replys
    // without checking for them. Entries without an Id are dropped, since find() and listEntry()
    // depend on it.
    MessageStore(const Json& fixture, const QDate& today) {
        for (const Json& m : fixture.value("messages", Json::array())) {
            if (!m.is_object() || !m.contains("Id")) continue;
            Json copy = m;
            // Resolved once, when the store is built: the dates then stay fixed, even if the
            // server runs on into the next day.
            resolveDates(copy, today);
            if (!copy.contains("readBy") || !copy["readBy"].is_array())
                copy["readBy"] = Json::array();
            if (!copy.contains("votes") || !copy["votes"].is_object())
                copy["votes"] = Json::object();
            if (!copy.contains("replys") || !copy["replys"].is_array())
                copy["replys"] = Json::array();
            // With fixture replies 3 and 7 the next new reply gets 8. The maximum runs over all
            // messages, so a new Id does not repeat one from another message.
            for (const Json& r : copy["replys"])
                nextReplyId = std::max(nextReplyId, r.value("Id", qint64(0)) + 1);
            messages.push_back(std::move(copy));
        }
    }

    Json* find(qint64 id) {
        for (Json& m : messages)
            if (m.value("Id", qint64(-1)) == id) return &m;
        return nullptr;
    }

    static bool approved(const Json& m) { return str(m, "status") == u"2"; }
    // The default of -1 matches no value tested for, so a message without a kind reaches no class
    // and one without a type is left out of the unread counts.
    static int kind(const Json& m) { return m.value("kind", -1); }
    static int type(const Json& m) { return m.value("type", -1); }

    // A class item reaches its class; a school item every class of its school.
    static bool reaches(const Json& m, const QString& school, const QString& cls) {
        if (str(m, "school") != school) return false;
        return kind(m) == 1 || (kind(m) == 0 && str(m, "class") == cls);
    }
    // Whether the account may see the item at all (any of its classes).
    static bool visibleTo(const Json& m, const Account& a) {
        for (const Account::Row& row : a.rows())
            if (reaches(m, row.schoolCode, row.classCode)) return true;
        return false;
    }
    // A class post sent to chosen students reaches only them (and the teachers).
    static bool addressedTo(const Json& m, const Account& a) {
        // Without a recipients list the item is for everyone it reaches; with an empty list no
        // student matches and only teachers see it.
        if (a.teacher || !m.contains("recipients") || !m["recipients"].is_array()) return true;
        for (const Json& who : m["recipients"])
            if (jsonText(who) == a.account) return true;
        return false;
    }
    static bool isRead(const Json& m, const QString& account) {
        for (const Json& who : m["readBy"])
            if (jsonText(who) == account) return true;
        return false;
    }

    std::array<int, 4> unread(const Account& a, const QString& school, const QString& cls) const {
        std::array<int, 4> counts{};
        for (const Json& m : messages) {
            if (!approved(m) || !reaches(m, school, cls) || !addressedTo(m, a) ||
                isRead(m, a.account))
                continue;
            const int t = type(m);
            if (t != 0 && t != 1) continue;
            // Slots 0 and 1 are class items of type 0 and 1, slots 2 and 3 the same for school
            // items, so a school survey lands in 2 + 1 = 3. reaches() has limited kind to 0 or 1
            // and the test above did so for type, which keeps the index below 4.
            counts[std::size_t((kind(m) == 1 ? 2 : 0) + t)] += 1;
        }
        return counts;
    }

    Json listEntry(const Json& m, const QString& account) const {
        Json e = Json::object();
        // In a list entry "content" is the read flag for this account, not the text; the text is
        // sent by detail().
        e["content"] = isRead(m, account) ? "1" : "0";
        e["Id"] = m["Id"];
        e["type"] = type(m);
        e["title"] = m.value("title", "");
        e["status"] = m.value("status", "");
        e["startDate"] = m.value("startDate", "");
        e["endDate"] = m.value("endDate", "");
        e["up"] = m.value("up", "0");
        return e;
    }

    // Copies named fields instead of the whole message, which keeps readBy, recipients and votes
    // out of the reply. A field the message lacks is sent as empty text, so the key is present
    // either way.
    static Json detail(const Json& m) {
        Json main = Json::object();
        for (const char* k :
             {"Id", "kind", "type", "title", "content", "filePath", "uploadName", "postDate",
              "userId", "userName", "reply", "status", "startDate", "endDate"})
            main[k] = m.contains(k) ? m[k] : Json("");
        // Corrections read the pinned flag as a number.
        main["up"] = str(m, "up") == u"1" ? 1 : 0;
        if (type(m) == 1)
            for (const char* k : {"surveyStartDate", "surveyEndDate", "isSingle"})
                main[k] = m.contains(k) ? m[k] : Json("");
        // "options" has two meanings: for a survey (type 1) the choices, whose Ids the votes refer
        // to, and for other types the attached files, which carry no Id.
        Json options = Json::array();
        for (const Json& o : m.value("options", Json::array())) {
            Json out = Json::object();
            if (type(m) == 1) {
                out["Id"] = o.value("Id", 0);
                out["title"] = o.value("title", "");
                out["filePath"] = o.value("filePath", "");
            } else {
                out["filePath"] = o.value("filePath", "");
                out["uploadName"] = o.value("uploadName", "");
                out["postDate"] = o.value("postDate", "");
            }
            options.push_back(out);
        }
        Json one = Json::object();
        one["main"] = main;
        one["options"] = options;
        one["replys"] = m["replys"];
        return Json::array({one});
    }

    // Votes are stored under the option Id written as text, so option 12 is looked up as "12". An
    // option nobody chose still gets an entry, with an empty "survey" list.
    static Json surveyList(const Json& m) {
        Json out = Json::array();
        for (const Json& o : m.value("options", Json::array())) {
            Json e = Json::object();
            const std::string id = std::to_string(o.value("Id", qint64(0)));
            e["optionId"] = o.value("Id", 0);
            e["survey"] = m["votes"].contains(id) ? m["votes"][id] : Json::array();
            out.push_back(e);
        }
        return out;
    }

    // Searches the voters of every option, since an earlier answer may be stored under any of
    // them.
    static bool hasVoted(const Json& m, const QString& account) {
        for (const auto& [option, voters] : m["votes"].items())
            for (const Json& v : voters)
                if (str(v, "userId") == account) return true;
        return false;
    }

    // The survey that owns an option id.
    Json* surveyOfOption(qint64 optionId) {
        // setSurvey() gets option Ids but no survey Id, so option Ids must be unique across all
        // surveys; with a duplicate, the first survey in the list would win.
        for (Json& m : messages) {
            if (type(m) != 1) continue;
            for (const Json& o : m.value("options", Json::array()))
                if (o.value("Id", qint64(-1)) == optionId) return &m;
        }
        return nullptr;
    }
};

std::optional<qint64> intField(const Form& form, const char* name) {
    // Failure gives nothing rather than 0, because 0 is a valid kind and a valid replayId. Empty
    // text and "1.5" both fail.
    bool ok = false;
    const qint64 v = form.value(QLatin1String(name)).toLongLong(&ok);
    return ok ? std::optional<qint64>(v) : std::nullopt;
}

Response listForStudent(ServerState& state, MessageStore& store, const Request& r) {
    QString error;
    const auto form = readForm(r, &error);
    if (!form || !requireFields(*form, {"BranchCode", "ClassCode", "kind", "userId"}, &error))
        return reply::error(400, error);
    const auto kind = intField(*form, "kind");
    if (!kind || (*kind != 0 && *kind != 1))
        return reply::error(400, QStringLiteral("kind is not 0 or 1"));
    Response refusal;
    const QString school = form->value("BranchCode"), cls = form->value("ClassCode");
    const Account* account = classMember(state, r, &refusal, school, cls, form->value("userId"));
    if (!account) return refusal;
    // Pointers, so sorting moves no message. They stay valid because nothing changes the store
    // before the reply is built.
    std::vector<const Json*> items;
    for (const Json& m : store.messages)
        if (MessageStore::approved(m) && MessageStore::kind(m) == *kind &&
            MessageStore::reaches(m, school, cls) && MessageStore::addressedTo(m, *account))
            items.push_back(&m);
    // Pinned first, then the newest.
    std::stable_sort(items.begin(), items.end(), [](const Json* a, const Json* b) {
        // ISO dates order correctly as text, so startDate is compared without parsing, later dates
        // first. A missing date is empty text and goes last within its group. Equal entries keep
        // their stored order because the sort is stable.
        const bool pa = str(*a, "up") == u"1", pb = str(*b, "up") == u"1";
        if (pa != pb) return pa;
        return str(*a, "startDate") > str(*b, "startDate");
    });
    Json out = Json::array();
    for (const Json* m : items)
        out.push_back(store.listEntry(*m, account->account));
    return reply::json(out);
}

Response markRead(ServerState& state, MessageStore& store, const Request& r) {
    const auto id = r.intParam("id");
    if (!id) return reply::error(400, QStringLiteral("message id is not an integer"));
    Json* m = store.find(*id);
    if (!m) return reply::error(404, QStringLiteral("unknown message"));
    const Account* account = state.findAccount(r.site, r.param("account"));
    if (!account) return reply::error(404, QStringLiteral("unknown account"));
    if (!MessageStore::visibleTo(*m, *account) && !account->teacher)
        return reply::error(403, QStringLiteral("message is not for this account"));
    // A client may call this repeatedly: the account is added once and the reply is the same each
    // time.
    if (!MessageStore::isRead(*m, account->account))
        (*m)["readBy"].push_back(key(account->account));
    Json out = Json::object();
    out["Id"] = *id;
    out["read"] = true;
    return reply::json(out);
}

Response setSurvey(ServerState& state, MessageStore& store, const Request& r) {
    QString error;
    const auto body = readJson(r, &error);
    if (!body) return reply::error(400, error);
    // Refusing an empty array here guarantees that the loop below runs and sets survey, which is
    // dereferenced afterwards without a null check.
    if (!body->is_object() || !body->contains("surveyOptions") ||
        !(*body)["surveyOptions"].is_array() || (*body)["surveyOptions"].empty())
        return reply::error(400, QStringLiteral("no surveyOptions"));
    Json* survey = nullptr;
    QString user, userName;
    QSet<qint64> chosen;
    // Only checks and collects; votes are stored after the last test has passed, so a refused
    // request leaves the survey as it was.
    for (const Json& o : (*body)["surveyOptions"]) {
        if (!o.is_object() || !o.contains("optionId") || !o["optionId"].is_number_integer() ||
            !o.contains("userId") || !o["userId"].is_string() || !o.contains("userName") ||
            !o["userName"].is_string() || !o.contains("Id") || !o["Id"].is_number_integer())
            return reply::error(
                400, QStringLiteral("a survey option lacks Id, optionId, userId or userName"));
        Json* owner = store.surveyOfOption(o["optionId"].get<qint64>());
        if (!owner) return reply::error(404, QStringLiteral("unknown option"));
        if (survey && owner != survey)
            return reply::error(400, QStringLiteral("options of two surveys"));
        if (!user.isEmpty() && str(o, "userId") != user)
            return reply::error(400, QStringLiteral("two users"));
        survey = owner;
        user = str(o, "userId");
        userName = str(o, "userName");
        // A set, so an option sent twice counts once: 12 and 12 passes the single-choice test and
        // stores one vote.
        chosen.insert(o["optionId"].get<qint64>());
    }
    const Account* account = state.findAccount(r.site, user);
    if (!account) return reply::error(404, QStringLiteral("unknown account"));
    if (!MessageStore::visibleTo(*survey, *account))
        return reply::error(403, QStringLiteral("survey is not for this account"));
    const QDate today = state.today();
    const QDate start = dateOf(str(*survey, "surveyStartDate")),
                end = dateOf(str(*survey, "surveyEndDate"));
    // Both end days are included: a survey from Monday to Wednesday is open on three days. A
    // missing or unreadable date leaves that side open.
    if ((start.isValid() && today < start) || (end.isValid() && today > end))
        return reply::error(409, QStringLiteral("survey is not open"));
    // Several choices are allowed only when isSingle is the number 0; a survey without the field
    // takes one choice.
    const bool single = !(survey->contains("isSingle") && (*survey)["isSingle"] == 0);
    if (single && chosen.size() > 1) return reply::error(400, QStringLiteral("one choice only"));
    if (MessageStore::hasVoted(*survey, user))
        return reply::error(409, QStringLiteral("already answered"));
    // For an option without votes, [] creates a null entry and push_back() turns it into an array,
    // so the first vote needs no preparation.
    for (qint64 option : chosen) {
        Json voter = Json::object();
        voter["userId"] = key(user);
        voter["userName"] = key(userName);
        (*survey)["votes"][std::to_string(option)].push_back(voter);
    }
    return reply::json(true);
}

Response addReply(ServerState& state, MessageStore& store, const Request& r) {
    QString error;
    const auto form = readForm(r, &error);
    if (!form ||
        !requireFields(
            *form, {"messageId", "userName", "userId", "content", "replayId", "empStatus"}, &error))
        return reply::error(400, error);
    const auto messageId = intField(*form, "messageId");
    // Selects the target: 0 adds a new reply to the message, another value answers the existing
    // reply with that Id.
    const auto replayId = intField(*form, "replayId");
    const auto empStatus = intField(*form, "empStatus");
    if (!messageId || !replayId || !empStatus)
        return reply::error(400,
                            QStringLiteral("messageId, replayId and empStatus must be integers"));
    if (form->value("content").trimmed().isEmpty())
        return reply::error(400, QStringLiteral("empty reply"));
    Json* m = store.find(*messageId);
    if (!m) return reply::error(404, QStringLiteral("unknown message"));
    const Account* account = state.findAccount(r.site, form->value("userId"));
    if (!account) return reply::error(404, QStringLiteral("unknown account"));
    if (!account->teacher && !MessageStore::visibleTo(*m, *account))
        return reply::error(403, QStringLiteral("message is not for this account"));
    const QString now = state.now().toString(Qt::ISODate);
    if (*replayId == 0) {
        // contains() has to come first, because [] on this non-const message would insert an empty
        // "reply" field into the store.
        if (!(m->contains("reply") && (*m)["reply"] == 1))
            return reply::error(403, QStringLiteral("replies are closed"));
        Json reply = Json::object();
        reply["Id"] = store.nextReplyId++;
        reply["userId"] = key(account->account);
        reply["userName"] = key(form->value("userName"));
        reply["replayTime"] = key(now);
        reply["content"] = key(form->value("content"));
        reply["empStatus"] = *empStatus;
        // Set from the start, so a reply nobody has answered is sent with an empty list instead of
        // lacking the field.
        reply["nextReply"] = Json::array();
        (*m)["replys"].push_back(reply);
        return reply::json(true);
    }
    for (Json& existing : (*m)["replys"]) {
        if (existing.value("Id", qint64(-1)) != *replayId) continue;
        // Answers get neither an Id nor a nextReply list, so threads are two levels deep and an
        // answer cannot itself be answered.
        Json answer = Json::object();
        answer["userId"] = key(account->account);
        answer["userName"] = key(form->value("userName"));
        answer["replayTime"] = key(now);
        answer["content"] = key(form->value("content"));
        answer["empStatus"] = *empStatus;
        existing["nextReply"].push_back(answer);
        return reply::json(true);
    }
    // Only the replies of this message were searched, so the Id of a reply to another message ends
    // here too.
    return reply::error(404, QStringLiteral("unknown reply"));
}

} // namespace

void registerMessageRoutes(Router& api, ServerState& state) {
    // The handlers and unreadCounter each hold a shared_ptr, and the store lives as long as one of
    // them does. state.posts is a plain pointer that depends on those copies. state itself is
    // captured by reference and must outlive the handlers.
    auto store = std::make_shared<MessageStore>(state.fixture("messages"), state.today());
    state.posts = &store->messages;
    // The unread counts of every area (login's selection too) are counted over these messages.
    state.unreadCounter = [store](const Account& a, const QString& school, const QString& cls) {
        return store->unread(a, school, cls);
    };

    api.get("/api/appMessage/unreadCount/{school}/{class}/{account}", [&state](const Request& r) {
        Response refusal;
        const Account* account = classMember(state, r, &refusal);
        if (!account) return refusal;
        return reply::json(
            countsJson(state.unreadCounts(*account, r.param("school"), r.param("class"))));
    });
    api.get("/api/appMessage/uninspectMessage/{school}/{class}/{account}/{status}",
            [&state](const Request& r) {
                if (!r.intParam("status"))
                    return reply::error(400, QStringLiteral("status is not an integer"));
                Response refusal;
                const Account* account = classMember(state, r, &refusal);
                if (!account) return refusal;
                return reply::json(countsJson(
                    state.awaitingReviewCounts(*account, r.param("school"), r.param("class"))));
            });

    api.post("/api/appMessage/getMessagesForStudent",
             [&state, store](const Request& r) { return listForStudent(state, *store, r); });
    // Changes the store although it is a GET. markRead() reads only id and account, so the route
    // without a name can share it.
    api.get("/api/appMessage/addMessageCheck/{id}/{account}/{name}",
            [&state, store](const Request& r) { return markRead(state, *store, r); });
    // A user without an English name sends an empty last segment.
    api.get("/api/appMessage/addMessageCheck/{id}/{account}/",
            [&state, store](const Request& r) { return markRead(state, *store, r); });
    api.get("/api/appMessage/getMessageDetail/{id}", [store](const Request& r) {
        const auto id = r.intParam("id");
        if (!id) return reply::error(400, QStringLiteral("message id is not an integer"));
        const Json* m = store->find(*id);
        if (!m) return reply::error(404, QStringLiteral("unknown message"));
        return reply::json(MessageStore::detail(*m));
    });
    api.get("/api/appMessage/getSurveyList/{id}", [store](const Request& r) {
        const auto id = r.intParam("id");
        if (!id) return reply::error(400, QStringLiteral("message id is not an integer"));
        const Json* m = store->find(*id);
        if (!m) return reply::error(404, QStringLiteral("unknown message"));
        return reply::json(MessageStore::surveyList(*m));
    });
    api.post("/api/appMessage/setSurvey",
             [&state, store](const Request& r) { return setSurvey(state, *store, r); });
    // A new reply or answer appears in the next getMessageDetail at once, since both handlers work
    // on the same store.
    api.post("/api/appMessage/addReply",
             [&state, store](const Request& r) { return addReply(state, *store, r); });
}
