// The teacher side of messages: the teacher lists (by review state), who read a class post,
// school survey counts, deleting posts, the review verdict, and each school's list of senders
// exempt from review. Works on the posts the message routes keep (state.posts).

#include "Router.h"
#include "Routes.h"
#include "ServerState.h"

#include <algorithm>
#include <memory>

namespace {

// An absent key and a null value both give empty text, so callers can compare fields without
// testing for them first.
QString str(const Json& m, const char* key) {
    return m.contains(key) ? jsonText(m[key]) : QString();
}
std::string key(const QString& s) {
    return s.toStdString();
}
// The result -1 covers both an absent key and a value that is not an integer, so a kind stored as
// the text "1" matches neither kind 0 nor kind 1.
int intOf(const Json& m, const char* k) {
    return m.contains(k) && m[k].is_number_integer() ? m[k].get<int>() : -1;
}

// Senders exempt from review, per school: account -> name, in the order they were added.
struct ExemptList {
    // A list of pairs rather than a map, because a map would sort the accounts and lose the order
    // of adding.
    QMap<QString, QList<QPair<QString, QString>>> bySchool;

    // Loads through add, so fixture entries with an empty userId or a repeated one are dropped by
    // the same rule as later additions.
    explicit ExemptList(const Json& fixture) {
        // Kept in a named variable because items() only refers to its object; called on the
        // temporary that value() returns, it could leave the loop reading a destroyed object.
        const Json lists = fixture.value("whiteUsers", Json::object());
        for (const auto& [school, users] : lists.items())
            for (const Json& u : users)
                add(QString::fromStdString(school), str(u, "userId"), str(u, "userName"));
    }
    // value() gives an empty list for an unknown school without creating an entry for it.
    bool has(const QString& school, const QString& account) const {
        for (const auto& [a, n] : bySchool.value(school))
            if (a == account) return true;
        return false;
    }
    // An account appears at most once per school. Adding it again changes nothing, so the first
    // name stays.
    void add(const QString& school, const QString& account, const QString& name) {
        if (!account.isEmpty() && !has(school, account)) bySchool[school].append({account, name});
    }
    // remove_if moves the remaining senders forward in their old order and erase cuts off the
    // tail. An account that is not listed leaves the list as it was.
    void remove(const QString& school, const QString& account) {
        auto& list = bySchool[school];
        list.erase(std::remove_if(list.begin(), list.end(),
                                  [&](const auto& u) { return u.first == account; }),
                   list.end());
    }
};

// The pointer leads into the shared vector, so writing through it changes the stored post. It must
// not be kept across an insertion or a deletion.
Json* findPost(ServerState& state, qint64 id) {
    for (Json& m : *state.posts)
        if (m.value("Id", qint64(-1)) == id) return &m;
    return nullptr;
}

// Kind 1 goes to the whole school and ignores the class, while kind 0 also needs the matching
// class. A kind 1 post of school S therefore reaches each class of S; a post with another kind
// reaches none.
bool reaches(const Json& m, const QString& school, const QString& cls) {
    if (str(m, "school") != school) return false;
    return intOf(m, "kind") == 1 || (intOf(m, "kind") == 0 && str(m, "class") == cls);
}

// Entries are compared as text, so a stored number 1001 matches the account "1001".
bool readBy(const Json& m, const QString& account) {
    for (const Json& who : m.value("readBy", Json::array()))
        if (jsonText(who) == account) return true;
    return false;
}

// The name of an account as the school knows it: from the post's recipients, else the account.
QString nameOf(const ServerState& state, Site site, const Json& post, const QString& account) {
    // The first recipient entry with this targetId wins, even when a sign-in account with another
    // name exists.
    for (const Json& e : post.value("exceptList", Json::array()))
        if (str(e, "targetId") == account) return str(e, "userName");
    if (const Account* a = state.findAccount(site, account))
        return a->dataResponse.contains("EnglishName") ? jsonText(a->dataResponse["EnglishName"])
                                                       : account;
    return account;
}

// The teacher list: a reviewer (employee status 1) sees every post of the side; other teachers
// the published posts and their own in any review state.
Response teacherList(ServerState& state, const Request& r) {
    QString error;
    const auto form = readForm(r, &error);
    if (!form ||
        !requireFields(*form, {"BranchCode", "ClassCode", "kind", "type", "userId", "empStatus"},
                       &error))
        return reply::error(400, error);
    // toInt returns 0 for text that is not a number, and 0 is a valid kind and type. Only the
    // flags tell "abc" from "0".
    bool okKind = false, okType = false, okStatus = false;
    const int kind = form->value("kind").toInt(&okKind);
    const int type = form->value("type").toInt(&okType);
    const int empStatus = form->value("empStatus").toInt(&okStatus);
    if (!okKind || !okType || !okStatus || (kind != 0 && kind != 1) || (type != 0 && type != 1))
        return reply::error(400, QStringLiteral("kind, type or empStatus is not valid"));
    const QString school = form->value("BranchCode"), cls = form->value("ClassCode");
    const QString who = form->value("userId");
    const Account* account = state.findAccount(r.site, who);
    if (!account || !account->teacher) return reply::error(404, QStringLiteral("unknown teacher"));
    // The membership test is on one row, so school and class have to belong together for this
    // teacher.
    if (!account->inClass(school, cls))
        return reply::error(404, QStringLiteral("teacher is not in that school and class"));
    // Holds pointers into the posts instead of copies; they stay valid because nothing below adds
    // or removes a post before the reply is built.
    std::vector<const Json*> items;
    for (const Json& m : *state.posts) {
        if (intOf(m, "kind") != kind || intOf(m, "type") != type || !reaches(m, school, cls))
            continue;
        // With empStatus 2, a colleague's post in state "0" is skipped, while the teacher's own
        // post in state "0" and a colleague's in state "2" are kept.
        if (empStatus != 1 && str(m, "status") != u"2" && str(m, "userId") != who) continue;
        items.push_back(&m);
    }
    // Posts with up "1" come first, then later start dates before earlier ones. Dates are compared
    // as text, which follows the calendar when they are fixed-width and year-first. Posts equal in
    // both keep their stored order because the sort is stable.
    std::stable_sort(items.begin(), items.end(), [](const Json* a, const Json* b) {
        const bool pa = str(*a, "up") == u"1", pb = str(*b, "up") == u"1";
        // Decides only when the two differ, so an up post from January stands before an ordinary
        // one from March. Otherwise the dates decide.
        if (pa != pb) return pa;
        return str(*a, "startDate") > str(*b, "startDate");
    });
    // Created as an array so that an empty result is sent as [] and not as null.
    Json out = Json::array();
    for (const Json* m : items) {
        Json e = Json::object();
        // In this list "content" carries the read mark of the asking teacher, not the text of the
        // post.
        e["content"] = readBy(*m, who) ? "1" : "0";
        e["Id"] = (*m)["Id"];
        e["type"] = type;
        e["title"] = m->value("title", "");
        e["status"] = m->value("status", "");
        e["startDate"] = m->value("startDate", "");
        e["endDate"] = m->value("endDate", "");
        e["up"] = m->value("up", "0");
        e["userId"] = m->value("userId", "");
        e["userName"] = m->value("userName", "");
        // The survey period is added for type 1 only; other entries lack both keys.
        if (type == 1) {
            e["surveyStartDate"] = m->value("surveyStartDate", "");
            e["surveyEndDate"] = m->value("surveyEndDate", "");
        }
        out.push_back(e);
    }
    return reply::json(out);
}

// Splits the audience in two: checkedList is built from the post's readBy accounts with names
// looked up, and exceptList is passed on as the post stores it.
Response readState(ServerState& state, const Request& r) {
    const auto id = r.intParam("id");
    if (!id) return reply::error(400, QStringLiteral("message id is not an integer"));
    const Json* m = findPost(state, *id);
    if (!m) return reply::error(404, QStringLiteral("unknown message"));
    Json checked = Json::array();
    for (const Json& who : m->value("readBy", Json::array())) {
        Json e = Json::object();
        // The account is sent with its stored JSON type, while the name lookup below works on its
        // text.
        e["userId"] = who;
        e["userName"] = key(nameOf(state, r.site, *m, jsonText(who)));
        checked.push_back(e);
    }
    Json out = Json::object();
    out["checkedList"] = checked;
    out["exceptList"] = m->value("exceptList", Json::array());
    return reply::json(out);
}

Response schoolCounts(ServerState& state, const Request& r) {
    const auto id = r.intParam("id");
    if (!id) return reply::error(400, QStringLiteral("message id is not an integer"));
    const Json* m = findPost(state, *id);
    if (!m) return reply::error(404, QStringLiteral("unknown message"));
    // A post that exists but is not a survey gets the same 404 status as an unknown id; only the
    // text differs.
    if (intOf(*m, "type") != 1) return reply::error(404, QStringLiteral("not a survey"));
    Json out = Json::array();
    // Votes are an object from option id, written as text, to the entries for that option.
    const Json votes = m->value("votes", Json::object());
    for (const Json& o : m->value("options", Json::array())) {
        // JSON object keys are strings, so option 3 is looked up as "3". Votes of {"3": ["a",
        // "b"]} give it a count of 2, and an option without a votes entry gets 0.
        const std::string option = std::to_string(o.value("Id", qint64(0)));
        Json e = Json::object();
        e["optionId"] = o.value("Id", 0);
        e["count"] = votes.contains(option) ? int(votes[option].size()) : 0;
        out.push_back(e);
    }
    return reply::json(out);
}

// Names are compared position by position, so the right names in another order fail too. This
// needs a Json type that keeps insertion order, since the list used by verdict is not
// alphabetical.
bool exactKeys(const Json& o, std::initializer_list<const char*> keys) {
    // The size test has to come first: it keeps k from running past the end of keys in the loop.
    if (!o.is_object() || o.size() != keys.size()) return false;
    auto k = keys.begin();
    for (const auto& [name, value] : o.items())
        if (name != *k++) return false;
    return true;
}

// The checks run from the shape of the body to the state of the post, and nothing is written until
// all have passed. A refused request therefore changes neither the post nor the exempt list.
Response verdict(ServerState& state, ExemptList& exempt, const Request& r) {
    QString error;
    const auto body = readJson(r, &error);
    if (!body) return reply::error(400, error);
    const Json& b = *body;
    // exactKeys stands first because indexing a const Json with an absent key is undefined; the
    // type tests after it rely on the keys being there.
    if (!exactKeys(b, {"msgId", "status", "BranchCode", "whiteUserid", "whiteUserName"}) ||
        !b["msgId"].is_number_integer() || !b["status"].is_number_integer() ||
        !b["BranchCode"].is_string() || !b["whiteUserid"].is_string() ||
        !b["whiteUserName"].is_string())
        return reply::error(400, QStringLiteral("not an inspectDTO"));
    const int status = b["status"].get<int>();
    if (status != 1 && status != 2)
        return reply::error(400, QStringLiteral("status is not 1 or 2"));
    Json* m = findPost(state, b["msgId"].get<qint64>());
    if (!m) return reply::error(404, QStringLiteral("unknown message"));
    const QString school = str(b, "BranchCode");
    // The exemption below is recorded under this school, so it has to be the post's own.
    if (str(*m, "school") != school)
        return reply::error(403, QStringLiteral("message is not of that school"));
    // Only a post in state "0" can be decided. A second verdict on the same post gets 409 and
    // leaves the first in force.
    if (str(*m, "status") != u"0")
        return reply::error(409, QStringLiteral("message is not awaiting review"));
    // The text "0" means a verdict without an exemption. Another value must name the sender of
    // this very post, so the request cannot exempt somebody else.
    const QString white = str(b, "whiteUserid");
    if (white != u"0" && white != str(*m, "userId"))
        return reply::error(400, QStringLiteral("whiteUserid is not the post's sender"));
    (*m)["status"] = status == 2 ? "2" : "1";
    // A sender already on the list stays there under the earlier name.
    if (white != u"0") exempt.add(school, white, str(b, "whiteUserName"));
    return reply::json(true);
}

Response removeExempt(ExemptList& exempt, const Request& r) {
    QString error;
    const auto body = readJson(r, &error);
    if (!body) return reply::error(400, error);
    if (!exactKeys(*body, {"whiteUsers"}) || !(*body)["whiteUsers"].is_array() ||
        (*body)["whiteUsers"].empty())
        return reply::error(400, QStringLiteral("not a whiteListDTO with users"));
    // A full pass of checks before the first removal: if the third entry is malformed, the first
    // two senders stay on their lists.
    for (const Json& u : (*body)["whiteUsers"])
        if (!exactKeys(u, {"Id", "BranchCode", "userId", "userName"}) ||
            !u["Id"].is_number_integer() || !u["BranchCode"].is_string() ||
            !u["userId"].is_string() || !u["userName"].is_string())
            return reply::error(400, QStringLiteral("a whiteList entry is malformed"));
    // Each entry names its own school, so one request can cover several. Accounts that are not
    // listed are passed over and the reply is still true.
    for (const Json& u : (*body)["whiteUsers"])
        exempt.remove(str(u, "BranchCode"), str(u, "userId"));
    return reply::json(true);
}

} // namespace

// Run this after the fixtures are loaded, since it reads one and wraps the current review rule.
// The handlers keep a reference to state, which must outlive them, and read state.posts at each
// request, so it has to be set before the first one.
void registerTeacherMessageRoutes(Router& api, ServerState& state) {
    // Shared ownership keeps the list alive as long as a handler or the review rule holds it, and
    // they all see the same changes.
    auto exempt = std::make_shared<ExemptList>(state.fixture("messages"));
    // Awaiting review: the posts of the class and its school with review state "0".
    state.awaitingReviewCounter = [&state](const Account&, const QString& school,
                                           const QString& cls) {
        std::array<int, 4> counts{};
        for (const Json& m : *state.posts) {
            if (str(m, "status") != u"0" || !reaches(m, school, cls)) continue;
            const int t = intOf(m, "type");
            // Keeps the index below within 0 to 3; a type of -1 would otherwise point in front of
            // the array.
            if (t != 0 && t != 1) continue;
            // Kind picks the pair and type the place in it: a class message goes to 0, a class
            // survey to 1, a school message to 2 and a school survey to 3.
            counts[std::size_t((intOf(m, "kind") == 1 ? 2 : 0) + t)] += 1;
        }
        return counts;
    };
    // A sender on the school's exempt list posts without review.
    auto fixtureRule = state.reviewExempt;
    // The earlier rule was copied before this assignment; calling state.reviewExempt from inside
    // would call this function again without end. One listed school among the teacher's rows is
    // enough.
    state.reviewExempt = [exempt, fixtureRule](const Account& a) {
        for (const Account::Row& row : a.rows())
            if (exempt->has(row.schoolCode, a.account)) return true;
        // The earlier rule decides for senders on no list; an empty function counts as not exempt.
        return fixtureRule && fixtureRule(a);
    };

    api.post("/api/appMessage/getMessages",
             [&state](const Request& r) { return teacherList(state, r); });
    api.get("/api/appMessage/unreadCountForTeacher/{school}/{class}/{account}/{status}",
            [&state](const Request& r) {
                if (!r.intParam("status"))
                    return reply::error(400, QStringLiteral("status is not an integer"));
                const Account* a = state.findAccount(r.site, r.param("account"));
                if (!a || !a->teacher) return reply::error(404, QStringLiteral("unknown teacher"));
                if (!a->inClass(r.param("school"), r.param("class")))
                    return reply::error(404, QStringLiteral("teacher is not in that class"));
                Json out = Json::array();
                // Sends five numbers: the four counts by position and then their total.
                for (int c : state.unreadCounts(*a, r.param("school"), r.param("class")))
                    out.push_back(c);
                return reply::json(out);
            });
    api.get("/api/appMessage/showMessageCheck/{id}",
            [&state](const Request& r) { return readState(state, r); });
    api.get("/api/appMessage/getSurveyListForSchool/{id}",
            [&state](const Request& r) { return schoolCounts(state, r); });
    api.get("/api/appMessage/deleteMessage/{id}", [&state](const Request& r) {
        const auto id = r.intParam("id");
        if (!id) return reply::error(400, QStringLiteral("message id is not an integer"));
        auto& posts = *state.posts;
        const auto it = std::find_if(posts.begin(), posts.end(), [&](const Json& m) {
            return m.value("Id", qint64(-1)) == *id;
        });
        if (it == posts.end()) return reply::error(404, QStringLiteral("unknown message"));
        // Erasing moves the later posts forward and invalidates pointers to them, so nothing here
        // uses a post afterwards.
        posts.erase(it);
        return reply::json(true);
    });
    api.post("/api/appMessage/setInspect",
             [&state, exempt](const Request& r) { return verdict(state, *exempt, r); });
    api.get("/api/appMessage/listWhiteUser/{school}", [exempt](const Request& r) {
        Json out = Json::array();
        // A school without exempt senders gives an empty list, and the others come in the order
        // they were added.
        for (const auto& [account, name] : exempt->bySchool.value(r.param("school"))) {
            Json e = Json::object();
            e["BranchCode"] = key(r.param("school"));
            e["userId"] = key(account);
            e["userName"] = key(name);
            out.push_back(e);
        }
        return reply::json(out);
    });
    api.post("/api/appMessage/deleteWhiteUser",
             [exempt](const Request& r) { return removeExempt(*exempt, r); });
}
