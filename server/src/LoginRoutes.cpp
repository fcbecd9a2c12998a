// Sign-in and what the app asks right after it: bulletin, minimum version, rights, photo,
// signed-in time.

#include "Router.h"
#include "Routes.h"
#include "ServerState.h"

namespace {

const char* const kLoginOk = "驗證成功";
const char* const kLoginRefused = "帳號或密碼錯誤";

// A refused sign-in is still an ordinary JSON reply; the refusal shows in LoginResult. Error 400
// is kept for a form that can't be read, lacks a field or names an unknown type.
Response login(const ServerState& state, const Request& req) {
    QString error;
    auto form = readForm(req, &error);
    if (!form || !requireFields(*form, {"Account", "Password", "type"}, &error))
        return reply::error(400, error);

    const QString type = form->value("type");
    bool teacher = false;
    if (type == u"Quorvel_Empinfo")
        teacher = true;
    else if (type != u"Quorvel_info")
        return reply::error(400, QStringLiteral("unknown user type \"%1\"").arg(type.left(40)));
    // The type the client sent picks the key that wraps the reply, even when the sign-in is
    // refused.
    const char* userPart = teacher ? "EmpData" : "StudentData";

    // The account must exist on this site, be of the kind asked for and have this password. A
    // student's account sent with the teacher type gets the same refusal as a wrong password.
    const Account* account = state.findAccount(req.site, form->value("Account"));
    const bool ok =
        account && account->teacher == teacher && account->password == form->value("Password");
    // LoginResult goes in first and the account's own entries are copied after it, so an entry of
    // the same name in dataResponse would replace it.
    Json data = Json::object();
    data["LoginResult"] = ok ? kLoginOk : kLoginRefused;
    if (ok)
        for (const auto& [key, value] : account->dataResponse.items())
            data[key] = value;

    Response r = reply::json(Json{{userPart, {{"DataResponse", data}}}});
    if (!ok)
        r.note = QStringLiteral("login refused for \"%1\"").arg(form->value("Account").left(40));
    return r;
}

// The fixture's "keys" list decides which fields the reply has, and the status entry decides their
// values. With keys Id, a, b and a grant list holding just a, the reply has a = 1 and b = 0, so a
// right that isn't granted is still present.
Response rights(const ServerState& state, const Request& req) {
    const auto status = req.intParam("status");
    if (!status) return reply::error(400, QStringLiteral("status is not an integer"));
    const Json& fixture = state.fixture("rights");
    const Json& statuses = fixture.value("statuses", Json::object());
    const std::string id = std::to_string(*status);
    if (!statuses.contains(id))
        return reply::error(404, QStringLiteral("no rights for status %1").arg(*status));
    const Json& entry = statuses[id];
    const Json& grants = entry.value("grant", Json::array());

    Json out = Json::object();
    for (const Json& key : fixture.value("keys", Json::array())) {
        const std::string k = key.get<std::string>();
        if (k == "Id")
            out[k] = entry.value("Id", 0);
        else if (k == "empStatus")
            out[k] = *status;
        else
            out[k] = std::find(grants.begin(), grants.end(), key) != grants.end() ? 1 : 0;
    }
    return reply::json(out);
}

// Kind must be 3 or 9. An empty path from the state is no error here: the client gets the text "no
// photo" instead.
Response photo(const ServerState& state, const Request& req) {
    const auto kind = req.intParam("kind");
    if (!kind || (*kind != 3 && *kind != 9))
        return reply::error(400, QStringLiteral("user kind must be 3 or 9"));
    const QString path = state.photo(req.site, req.param("account"), int(*kind));
    // Clients read the raw text: a JSON string, with its quotes.
    return reply::json(path.isEmpty() ? Json("no photo") : Json(path.toStdString()));
}

// The limit is one year, 365 * 24 * 3600 = 31,536,000 seconds, and that value itself still passes.
// The account is looked up before anything is added, so an unknown one leaves no total behind.
Response logTime(ServerState& state, const Request& req) {
    const auto seconds = req.intParam("seconds");
    if (!seconds || *seconds > 365LL * 24 * 3600)
        return reply::error(400, QStringLiteral("seconds must be a whole number"));
    const QString account = req.param("account");
    if (!state.findAccount(req.site, account))
        return reply::error(404, QStringLiteral("unknown account"));
    return reply::json(Json{{"totalTime", state.addLogTime(req.site, account, *seconds)}});
}

} // namespace

void registerLoginRoutes(Router& api, ServerState& state) {
    api.post("/api/appLogin/", [&state](const Request& r) { return login(state, r); });
    api.get("/api/appLogin/getBoard", [&state](const Request&) {
        return reply::json(state.fixture("login").value("board", Json::array()));
    });
    api.get("/api/appLogin/getMinVersion", [&state](const Request&) {
        return reply::json(state.fixture("login").value("minVersion", Json(1.0)));
    });
    api.get("/api/appLogin/getRights/{status}",
            [&state](const Request& r) { return rights(state, r); });
    api.get("/api/appLogin/getPhoto/{account}/{kind}",
            [&state](const Request& r) { return photo(state, r); });
    // Lower-case "applogin": the app sends this one path so.
    api.get("/api/applogin/setLogTime/{account}/{seconds}",
            [&state](const Request& r) { return logTime(state, r); });
}
