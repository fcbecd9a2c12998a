// Files below --media, served on the API sites under the same paths ("/uploads/...").

#include "Router.h"
#include "Routes.h"
#include "ServerState.h"

#include <QDir>

void registerMediaRoutes(Router& api, ServerState& state) {
    api.get("/uploads/*", [&state](const Request& r) {
        for (const QString& s : r.rest)
            if (s.isEmpty() || s == u"." || s == u".." || s.contains(u'\\') || s.contains(QChar(0)))
                return reply::error(404, QStringLiteral("bad file path"));
        if (r.rest.isEmpty()) return reply::error(404, QStringLiteral("no file named"));
        return reply::file(
            QDir(state.mediaDir()).filePath(QStringLiteral("uploads/") + r.rest.join(u'/')));
    });
}
