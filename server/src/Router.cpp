/*
 * Keeps routes in the order they were added and hands a request to the first one whose path and
 * method both fit. Patterns are split into segments once, in add, and compared segment by segment
 * with those of the request. While searching, dispatch collects the methods of routes that fit by
 * path alone, so it can tell a 405 from a 404.
 */
#include "Router.h"

#include <exception>

void Router::add(const QByteArray& method, const QString& pattern, Handler handler) {
    Route route;
    route.method = method;
    route.segments = pattern.split(u'/');
    route.segments.removeFirst(); // the empty text before the leading "/"
    if (!route.segments.isEmpty() && route.segments.last() == u"*") {
        route.wildcard = true;
        route.segments.removeLast();
    }
    route.handler = std::move(handler);
    routes_.push_back(std::move(route));
}

bool Router::matches(const Route& route, const QStringList& segments, Request* fill) {
    if (route.wildcard ? segments.size() < route.segments.size()
                       : segments.size() != route.segments.size())
        return false;
    QMap<QString, QString> params;
    for (qsizetype i = 0; i < route.segments.size(); ++i) {
        const QString& want = route.segments[i];
        // The size check keeps "{}" a literal, as it has no name to store under.
        if (want.size() > 2 && want.startsWith(u'{') && want.endsWith(u'}')) {
            if (segments[i].isEmpty()) return false;
            params.insert(want.mid(1, want.size() - 2), segments[i]);
        } else if (want != segments[i]) {
            return false;
        }
    }
    if (fill) {
        fill->params = params;
        fill->rest = segments.mid(route.segments.size());
    }
    return true;
}

Response Router::dispatch(Request& request) const {
    bool pathKnown = false;
    QByteArray allowed;
    for (const Route& route : routes_) {
        if (!matches(route, request.segments, nullptr)) continue;
        pathKnown = true;
        if (route.method != request.method) {
            allowed += (allowed.isEmpty() ? "" : ", ") + route.method;
            continue;
        }
        // The second pass fills params and rest only for the route whose handler runs.
        matches(route, request.segments, &request);
        try {
            return route.handler(request);
        } catch (const std::exception& e) {
            return reply::error(500, QStringLiteral("handler threw: %1").arg(e.what()));
        } catch (...) {
            return reply::error(500, QStringLiteral("handler threw"));
        }
    }
    if (!pathKnown) return reply::error(404, QStringLiteral("no route"));
    Response r = reply::error(405, QStringLiteral("allowed: %1").arg(QString::fromLatin1(allowed)));
    r.headers.append({"Allow", allowed});
    return r;
}
