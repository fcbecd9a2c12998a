// What really arrived at the test API site: the method and raw path (still percent-encoded,
// without the query) of each request, as the client put them on the request line. Tests read
// them from "/__wire/paths" on the test site to pin what the client sends there.

#include "Router.h"
#include "Routes.h"

#include <QMutex>

namespace {
constexpr qsizetype kKept = 2000; // the newest ones; a long demo run does not grow without end
QList<QByteArray> g_lines;
QMutex g_mutex;
} // namespace

void rememberRequestLine(const Request& r) {
    if (r.site != Site::Test) return;
    QMutexLocker lock(&g_mutex);
    g_lines.append(r.method + ' ' + r.rawPath);
    if (g_lines.size() > kKept) g_lines.removeFirst();
}

void registerWireRoutes(Router& api) {
    api.get("/__wire/paths", [](const Request& r) {
        if (r.site != Site::Test) return reply::error(404);
        QMutexLocker lock(&g_mutex);
        Json lines = Json::array();
        for (const QByteArray& l : g_lines)
            lines.push_back(l.toStdString());
        return reply::json(lines);
    });
}
