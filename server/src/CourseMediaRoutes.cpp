// Course media of a unit: the animation video paths by kind, the video e-book, and the quiz
// games' question lists, from fixtures/coursemedia.json; the games' sounds and pictures are the
// files below --media/games/, served as "/games/...". The media files are made by
// media/gen-coursemedia.sh.

#include "Router.h"
#include "Routes.h"
#include "ServerState.h"

#include <QDir>

namespace {

// The entry of `key` for the request's unit (an integer path segment), or null.
const Json* unitEntry(const ServerState& state, const char* key, qint64 unit) {
    const Json& all = state.fixture("coursemedia").value(key, Json::object());
    const std::string k = std::to_string(unit);
    if (!all.is_object() || !all.contains(k)) return nullptr;
    return &all[k];
}

} // namespace

void registerCourseMediaRoutes(Router& api, ServerState& state) {
    // "/api/appAnim/getSpeech/512": {"filepath": "..."}; a kind the unit lacks answers {}.
    api.get("/api/appAnim/{kind}/{unit}", [&state](const Request& r) {
        const QString kind = r.param("kind");
        if (kind != u"getSpeech" && kind != u"getConversation" && kind != u"getDancing")
            return reply::error(404, QStringLiteral("no such animation kind"));
        const auto unit = r.intParam("unit");
        if (!unit) return reply::error(400, QStringLiteral("unit is not an integer"));
        const Json* anims = unitEntry(state, "anims", *unit);
        const std::string k = kind.toStdString();
        if (!anims || !anims->contains(k)) return reply::json(Json::object());
        return reply::json((*anims)[k]);
    });

    api.get("/api/appBook/getBookByCourseDataId/{unit}", [&state](const Request& r) {
        const auto unit = r.intParam("unit");
        if (!unit) return reply::error(400, QStringLiteral("unit is not an integer"));
        const Json* book = unitEntry(state, "books", *unit);
        return reply::json(book ? *book : Json("no result"));
    });

    api.get("/api/appGame/getDetail/{unit}/{game}", [&state](const Request& r) {
        const auto unit = r.intParam("unit"), game = r.intParam("game");
        if (!unit || !game || *game < 1 || *game > 3)
            return reply::error(400, QStringLiteral("unit and game (1-3) must be whole numbers"));
        const Json* games = unitEntry(state, "games", *unit);
        const std::string k = std::to_string(*game);
        if (!games || !games->contains(k)) return reply::json(Json::array());
        return reply::json((*games)[k]);
    });

    api.get("/games/*", [&state](const Request& r) {
        if (r.rest.isEmpty()) return reply::error(404, QStringLiteral("no file named"));
        for (const QString& s : r.rest)
            if (s.isEmpty() || s == u"." || s == u".." || s.contains(u'\\') || s.contains(QChar(0)))
                return reply::error(404, QStringLiteral("bad file path"));
        return reply::file(
            QDir(state.mediaDir()).filePath(QStringLiteral("games/") + r.rest.join(u'/')));
    });
}
