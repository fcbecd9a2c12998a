// What the teachers' composers send: new and corrected posts as form posts (file parts first,
// then the "PostData" record), deleted survey options, and the uploaded files served back.
// A post by a status-2 teacher waits for review unless the teacher is exempt from it.

#include "Router.h"
#include "Routes.h"
#include "ServerState.h"

#include <QDate>
#include <QDateTime>
#include <QFileInfo>
#include <memory>

namespace {

// Takes in a post as a form, checks it in stages and writes it into the shared list of posts. New
// posts and corrections run through the same function, which works on a copy of the stored post
// and puts it back as its last change, so a refused request leaves the stored posts as they were.
// Uploaded files go into a memory store shared by the two posting routes and the download route,
// and posts refer to them by path. The record's shape must be checked before its fields are read,
// since the small accessors rely on it.
constexpr qsizetype kMaxUpload = 52428800; // 50 MiB per file, as the app promises its users

struct UploadStore {
    QMap<QString, QByteArray> files; // name below /posted/ -> bytes
    int next = 0;
};

// The record's keys in the order the app writes them; anything else is a malformed record.
const char* const kPostKeys[] = {"mainMessage",     "options",       "excepts",   "filePath",
                                 "fileUpload",      "fileType",      "startDate", "endDate",
                                 "surveyStartDate", "surveyEndDate", "empStatus"};
const char* const kMessageKeys[] = {"Id",         "userName", "userId", "BranchCode", "ClassCode",
                                    "kind",       "type",     "title",  "content",    "filePath",
                                    "uploadName", "up",       "reply",  "isSingle"};
const char* const kOptionDtoKeys[] = {"option", "filePath", "fileUpload", "fileType"};
const char* const kOptionKeys[] = {"Id", "messageId", "filePath", "title"};
const char* const kExceptKeys[] = {"options", "Id", "messageId", "targetId", "userName"};

// N comes from the array passed in, so adding a key to one of the lists above also changes the
// field count that is demanded.
template <std::size_t N>
bool keysInOrder(const Json& object, const char* const (&keys)[N], const QString& what,
                 QString* error) {
    // The size check must come first: it keeps keys[i] inside the array in the loop below.
    if (!object.is_object() || object.size() != N) {
        *error = QStringLiteral("%1 does not have its %2 fields").arg(what).arg(N);
        return false;
    }
    std::size_t i = 0;
    for (const auto& [k, v] : object.items()) {
        // Compares by position, which works because Json keeps its keys in the order they were
        // parsed. The message counts fields from 1.
        if (k != keys[i]) {
            *error = QStringLiteral("%1: field %2 is \"%3\", expected \"%4\"")
                         .arg(what)
                         .arg(i + 1)
                         .arg(QString::fromStdString(k), QLatin1String(keys[i]));
            return false;
        }
        ++i;
    }
    return true;
}

// The accessors index a const object, where a missing key is undefined behaviour in
// nlohmann::json. Call them only after keysInOrder has passed for that object.
bool isText(const Json& o, const char* k) {
    return o[k].is_string();
}
bool isInt(const Json& o, const char* k) {
    return o[k].is_number_integer();
}
QString text(const Json& o, const char* k) {
    return QString::fromStdString(o[k].get<std::string>());
}
std::string key(const QString& s) {
    return s.toStdString();
}

// Checks the whole record: field order, types, and the few values the server relies on.
bool validRecord(const Json& d, QString* error) {
    // Each level's keys are checked before anything below it is read. The failing returns use the
    // comma operator: they set the error, then yield false.
    if (!keysInOrder(d, kPostKeys, QStringLiteral("PostData"), error)) return false;
    const Json& m = d["mainMessage"];
    if (!keysInOrder(m, kMessageKeys, QStringLiteral("mainMessage"), error)) return false;
    for (const char* k : {"Id", "kind", "type", "up", "reply", "isSingle"})
        if (!isInt(m, k))
            return (*error = QStringLiteral("mainMessage.%1 is not an integer").arg(k)), false;
    for (const char* k : {"userName", "userId", "BranchCode", "ClassCode", "title", "content",
                          "filePath", "uploadName"})
        if (!isText(m, k))
            return (*error = QStringLiteral("mainMessage.%1 is not text").arg(k)), false;
    for (const char* k :
         {"filePath", "fileType", "startDate", "endDate", "surveyStartDate", "surveyEndDate"})
        if (!isText(d, k)) return (*error = QStringLiteral("%1 is not text").arg(k)), false;
    if (!isInt(d, "empStatus"))
        return (*error = QStringLiteral("empStatus is not an integer")), false;
    if (!d["options"].is_array() || !d["excepts"].is_array() || !d["fileUpload"].is_array())
        return (*error = QStringLiteral("options, excepts and fileUpload must be lists")), false;
    for (const Json& o : d["options"]) {
        // The order matters: the outer check proves that "option" exists before the inner check
        // reads it.
        if (!keysInOrder(o, kOptionDtoKeys, QStringLiteral("an option"), error) ||
            !keysInOrder(o["option"], kOptionKeys, QStringLiteral("an option's option"), error))
            return false;
        if (!isInt(o["option"], "Id") || !isText(o["option"], "title") ||
            !isText(o["option"], "filePath") || !isText(o, "fileType"))
            return (*error = QStringLiteral("an option has fields of the wrong type")), false;
    }
    for (const Json& e : d["excepts"]) {
        if (!keysInOrder(e, kExceptKeys, QStringLiteral("a recipient"), error)) return false;
        if (!isText(e, "targetId") || !isText(e, "userName"))
            return (*error = QStringLiteral("a recipient has fields of the wrong type")), false;
    }
    return true;
}

// Strict about the form: other text gives an invalid date, which the callers must test.
QDate labelDate(const QString& s) {
    return QDate::fromString(s, QStringLiteral("yyyy/MM/dd"));
}
QString isoDay(const QDate& d) {
    return d.toString(Qt::ISODate) + QStringLiteral("T00:00:00");
}

// Returns a pointer into the stored list, or null. Adding posts may move the elements, so don't
// use the pointer after an append.
Json* findPost(ServerState& state, qint64 id) {
    for (Json& m : *state.posts)
        if (m.value("Id", qint64(-1)) == id) return &m;
    return nullptr;
}

// One above the highest Id in use, and at least 1001: with 1001 and 1007 stored, the next is 1008.
qint64 nextPostId(const ServerState& state) {
    qint64 top = 1000;
    for (const Json& m : *state.posts)
        top = std::max(top, m.value("Id", qint64(0)));
    return top + 1;
}

// Option Ids are unique across all posts, since deleteOption finds an option by its Id alone. The
// first one is 10001.
qint64 nextOptionId(const ServerState& state) {
    qint64 top = 10000;
    for (const Json& m : *state.posts)
        for (const Json& o : m.value("options", Json::array()))
            top = std::max(top, o.value("Id", qint64(0)));
    return top + 1;
}

// Keeps an uploaded file and names the path it is served under.
QString keep(UploadStore& store, const FormField& part, const QString& extension) {
    // Lower case matters because the download route compares suffixes exactly: ".PNG" is stored as
    // "p1.png" and served as image/png.
    QString ext = extension.toLower();
    // The extension must bring its own dot and have at most 6 characters with it: ".jpeg" passes,
    // while "png" and an empty text become ".dat".
    if (!ext.startsWith(u'.') || ext.size() > 6) ext = QStringLiteral(".dat");
    // The counter goes up before use and is never reset, so names don't repeat and an earlier
    // upload is not overwritten.
    const QString name = QStringLiteral("p%1%2").arg(++store.next).arg(ext);
    store.files.insert(name, part.data);
    return QStringLiteral("/posted/") + name;
}

// Handles both new posts and corrections; `correction` decides whether the record's Id must name a
// stored post or be 0.
Response post(ServerState& state, UploadStore& store, const Request& r, bool correction) {
    QString error;
    const auto form = readForm(r, &error);
    if (!form) return reply::error(400, error);
    if (form->fields.isEmpty() || form->fields.last().name != u"PostData" ||
        form->fields.last().isFile())
        return reply::error(400, QStringLiteral("PostData must be the last field"));
    // Stops before the last field, which was just shown to be PostData.
    for (qsizetype i = 0; i + 1 < form->fields.size(); ++i) {
        const FormField& f = form->fields[i];
        if (!f.isFile())
            return reply::error(400, QStringLiteral("only file parts may come before PostData"));
        if (f.data.size() > kMaxUpload)
            return reply::error(413, QStringLiteral("%1 is over 50 MiB").arg(f.name));
    }
    Json d;
    // Json::parse throws on malformed text; catching it here turns that into a 400.
    try {
        d = Json::parse(form->value("PostData").toStdString());
    } catch (const std::exception&) {
        return reply::error(400, QStringLiteral("PostData is not JSON"));
    }
    if (!validRecord(d, &error)) return reply::error(400, error);
    const Json& m = d["mainMessage"];
    // The account is looked up on the site the request came in on. It must be a teacher and belong
    // to the school and class the post is for.
    const Account* account = state.findAccount(r.site, text(m, "userId"));
    if (!account || !account->teacher) return reply::error(403, QStringLiteral("not a teacher"));
    const QString school = text(m, "BranchCode"), cls = text(m, "ClassCode");
    if (!account->inClass(school, cls))
        return reply::error(403, QStringLiteral("teacher is not in that school and class"));
    // Type 1 is a survey with a voting period and options. Kind 0 is a class post, which must list
    // its students.
    const int kind = m["kind"].get<int>(), type = m["type"].get<int>();
    if ((kind != 0 && kind != 1) || (type != 0 && type != 1))
        return reply::error(400, QStringLiteral("kind and type must be 0 or 1"));
    if (text(m, "title").trimmed().isEmpty())
        return reply::error(400, QStringLiteral("empty title"));
    // Both days must parse and the end may not precede the start; a period of a single day passes.
    const QDate start = labelDate(text(d, "startDate")), end = labelDate(text(d, "endDate"));
    if (!start.isValid() || !end.isValid() || start > end)
        return reply::error(400,
                            QStringLiteral("the display period is not yyyy/MM/dd to a later day"));
    QDate voteStart, voteEnd;
    if (type == 1) {
        voteStart = labelDate(text(d, "surveyStartDate"));
        voteEnd = labelDate(text(d, "surveyEndDate"));
        // The voting days may touch the edges of the display period: for 2024/09/01 to 2024/09/10,
        // voting over those same days passes, but a start on 2024/08/31 does not.
        if (!voteStart.isValid() || !voteEnd.isValid() || voteStart < start || voteEnd > end ||
            voteStart > voteEnd)
            return reply::error(
                400, QStringLiteral("the voting period is not inside the display period"));
        if (d["options"].size() < 2)
            return reply::error(400, QStringLiteral("a survey needs two options"));
    }
    if (kind == 0 && d["excepts"].empty())
        return reply::error(400, QStringLiteral("a class post needs its students"));

    Json* existing = nullptr;
    // A correction needs a stored post by the same userId. A new post must send Id 0, as the
    // server hands out the Id.
    if (correction) {
        existing = findPost(state, m["Id"].get<qint64>());
        if (!existing) return reply::error(404, QStringLiteral("unknown post"));
        if (jsonText(existing->value("userId", Json(""))) != text(m, "userId"))
            return reply::error(403, QStringLiteral("the post is someone else's"));
    } else if (m["Id"].get<qint64>() != 0) {
        return reply::error(400, QStringLiteral("a new post has Id 0"));
    }

    // A copy, so the returns further down can refuse the request without leaving a half-changed
    // post. On a correction it also carries over keys not set below, such as earlier readers and
    // votes.
    Json p = existing ? *existing : Json::object();
    const qint64 id = existing ? m["Id"].get<qint64>() : nextPostId(state);
    // Decides both the stored status and the one in the reply: waiting posts get 0, published ones
    // 2. A correction is judged afresh, so a published post can go back to waiting.
    const bool review = d["empStatus"].get<int>() == 2 && !state.reviewExempt(*account);
    const QString now = state.now().toString(Qt::ISODateWithMs);
    p["Id"] = id;
    p["kind"] = kind;
    p["type"] = type;
    p["school"] = key(school);
    p["class"] = key(cls);
    // Status and "up" are stored as strings, while "reply" and "isSingle" are numbers. Keep the
    // types apart when reading posts; the status in this function's reply is a number too.
    p["status"] = review ? "0" : "2";
    p["up"] = m["up"].get<int>() == 1 ? "1" : "0";
    p["title"] = m["title"];
    p["content"] = m["content"];
    p["startDate"] = key(isoDay(start));
    p["endDate"] = key(isoDay(end));
    p["userId"] = m["userId"];
    p["userName"] = m["userName"];
    p["reply"] = m["reply"].get<int>() == 1 ? 1 : 0;
    // Set on corrections as well, so it holds the time of the last accepted send.
    p["postDate"] = key(now);
    if (type == 1) {
        p["isSingle"] = m["isSingle"].get<int>() == 1 ? 1 : 0;
        p["surveyStartDate"] = key(isoDay(voteStart));
        p["surveyEndDate"] = key(isoDay(voteEnd));
    }
    // The attachment (the survey's picture): new, removed, or kept as it was.
    const QString fileType = text(d, "fileType");
    // Gives a new post both keys while leaving a corrected post's attachment alone, which is how
    // it is kept when no fileType is sent.
    if (!p.contains("filePath")) p["filePath"] = "";
    if (!p.contains("uploadName")) p["uploadName"] = "";
    if (fileType == u"delete") {
        p["filePath"] = "";
        p["uploadName"] = "";
    }
    // The file and its fileType must come together. The fileType serves as the extension: with
    // ".pdf" and no uploadName, the shown name becomes "attachment.pdf".
    if (const FormField* f = form->field(QStringLiteral("fileUpload")); f && f->isFile()) {
        if (fileType.isEmpty() || fileType == u"delete")
            return reply::error(400, QStringLiteral("fileUpload sent without its fileType"));
        p["filePath"] = key(keep(store, *f, fileType));
        const QString name = text(m, "uploadName");
        p["uploadName"] = key(name.isEmpty() ? QStringLiteral("attachment") + fileType : name);
    } else if (!fileType.isEmpty() && fileType != u"delete") {
        return reply::error(400,
                            QStringLiteral("fileType %1 without a fileUpload part").arg(fileType));
    }
    if (type == 1) {
        // The list is rebuilt from the record, so a stored option that the correction leaves out
        // is dropped.
        Json options = Json::array();
        // Fetched once and counted up locally, because the new options are not in the stored posts
        // yet and asking again would return the same number. With 10004 the highest, two new
        // options get 10005 and 10006.
        qint64 nextOption = nextOptionId(state);
        for (const Json& dto : d["options"]) {
            const Json& o = dto["option"];
            Json out = Json::object();
            const qint64 optionId = o["Id"].get<qint64>();
            const Json* before = nullptr;
            // `before` points into the stored post, so walk its options in place (a copy of
            // them would be gone by the time `before` is read).
            if (optionId != 0 && existing && existing->contains("options") &&
                (*existing)["options"].is_array())
                for (const Json& old : (*existing)["options"])
                    if (old.value("Id", qint64(-1)) == optionId) before = &old;
            // Id 0 marks a new option. Any other Id must be on the stored survey, so a new post
            // can't name one.
            if (optionId != 0 && !before)
                return reply::error(
                    400, QStringLiteral("option %1 is not on this survey").arg(optionId));
            out["Id"] = before ? optionId : nextOption++;
            out["title"] = o["title"];
            // Starts from the stored picture. The path sent by the client is never stored: it only
            // matters when it names a form field.
            QString path =
                before ? QString::fromStdString(before->value("filePath", "")) : QString();
            const QString named = text(o, "filePath");
            // A filePath starting with "optionFile" is the name of the file part holding this
            // option's picture, so that part must be in the same form. Without such a name,
            // "delete" clears the picture and anything else keeps the old one.
            if (named.startsWith(QLatin1String("optionFile"))) {
                const FormField* f = form->field(named);
                if (!f || !f->isFile())
                    return reply::error(400, QStringLiteral("%1 is named but not sent").arg(named));
                path = keep(store, *f, text(dto, "fileType"));
            } else if (text(dto, "fileType") == u"delete") {
                path.clear();
            }
            out["filePath"] = key(path);
            options.push_back(out);
        }
        p["options"] = options;
    }
    // The full entries have to match the key list above, but only targetId and userName are
    // stored. `recipients` holds the bare ids of the same people.
    Json recipients = Json::array(), exceptList = Json::array();
    for (const Json& e : d["excepts"]) {
        recipients.push_back(e["targetId"]);
        Json who = Json::object();
        who["targetId"] = e["targetId"];
        who["userName"] = e["userName"];
        exceptList.push_back(who);
    }
    if (kind == 0) {
        p["recipients"] = recipients;
        p["exceptList"] = exceptList;
    } else {
        // A correction may turn a class post into the other kind; the copied lists must then go.
        // Erasing a key that isn't there does nothing.
        p.erase("recipients");
        p.erase("exceptList");
    }
    // Filled in only when absent, so a correction keeps what readers have already left on the
    // post.
    for (const char* k : {"readBy", "replys"})
        if (!p.contains(k)) p[k] = Json::array();
    if (!p.contains("votes")) p["votes"] = Json::object();
    // The first change to the stored posts. `existing` is still valid here because nothing has
    // been appended since it was found.
    if (existing)
        *existing = p;
    else
        state.posts->push_back(p);

    Json main = Json::object();
    main["Id"] = id;
    main["status"] = review ? 0 : 2;
    Json out = Json::object();
    out["mainMessage"] = main;
    Response ok = reply::json(out);
    // Goes to the server's log with the request line, not to the client.
    ok.note = QStringLiteral("post %1 by %2: %3")
                  .arg(id)
                  .arg(account->account,
                       review ? QStringLiteral("to review") : QStringLiteral("published"));
    return ok;
}

// Removes the first survey option with this Id and answers true, or 404 when no survey has it.
Response deleteOption(ServerState& state, const Request& r) {
    const auto id = r.intParam("id");
    if (!id) return reply::error(400, QStringLiteral("option id is not an integer"));
    for (Json& m : *state.posts) {
        // Tested before indexing, because operator[] on a non-const object would add a null
        // "options" to posts without one.
        if (!m.contains("options") || !m["options"].is_array()) continue;
        Json& options = m["options"];
        for (auto it = options.begin(); it != options.end(); ++it) {
            if (m.value("type", -1) != 1 || it->value("Id", qint64(-1)) != *id) continue;
            // Erasing invalidates the iterators, so the function must return at once instead of
            // going on with the loop.
            options.erase(it);
            return reply::json(true);
        }
    }
    return reply::error(404, QStringLiteral("unknown option"));
}

} // namespace

void registerComposeRoutes(Router& api, ServerState& state) {
    // Each handler that needs the store holds a share of it, which keeps the uploads alive after
    // this function returns. They last only as long as the process.
    auto store = std::make_shared<UploadStore>();
    api.post("/api/appMessage/postMessage2",
             [&state, store](const Request& r) { return post(state, *store, r, false); });
    api.post("/api/appMessage/editMessage2",
             [&state, store](const Request& r) { return post(state, *store, r, true); });
    api.get("/api/appMessage/deleteOption/{id}",
            [&state](const Request& r) { return deleteOption(state, r); });
    api.get("/posted/{file}", [store](const Request& r) {
        const QString name = r.param("file");
        // The name is a key in the memory map, not a path on disk, so only names that keep() made
        // can match.
        if (!store->files.contains(name))
            return reply::error(404, QStringLiteral("no such upload"));
        // suffix() leaves out the dot, hence the comparison with "png". Extensions not listed,
        // ".dat" among them, are served as plain bytes.
        const QString ext = QFileInfo(name).suffix();
        const QByteArray type = ext == u"png"   ? "image/png"
                                : ext == u"jpg" ? "image/jpeg"
                                : ext == u"pdf" ? "application/pdf"
                                : ext == u"mp3" ? "audio/mpeg"
                                : ext == u"mp4" ? "video/mp4"
                                                : "application/octet-stream";
        return reply::text(store->files.value(name), type);
    });
}
