#pragma once
// Maps method + path pattern to a handler.
//
// Patterns are literal segments, "{name}" for exactly one non-empty segment (read it with
// request.param("name")) and a final "*" for any remaining segments (request.rest):
//   router.get("/api/appLogin/getRights/{status}", handler);
//   router.post("/api/appLogin/", handler);            // the trailing slash is part of the path
//   router.get("/uploads/*", handler);
// Matching is case-sensitive, so a client that writes a path with the wrong case gets a 404.

#include "Http.h"

#include <functional>
#include <vector>

class Router {
  public:
    using Handler = std::function<Response(const Request&)>;

    void get(const QString& pattern, Handler handler) { add("GET", pattern, std::move(handler)); }
    void post(const QString& pattern, Handler handler) { add("POST", pattern, std::move(handler)); }
    void add(const QByteArray& method, const QString& pattern, Handler handler);

    // 404 when no pattern matches, 405 when one matches for another method, 500 when a handler
    // throws; never lets an exception out.
    Response dispatch(Request& request) const;

  private:
    struct Route {
        QByteArray method;
        QStringList segments;
        bool wildcard = false;
        Handler handler;
    };
    static bool matches(const Route& route, const QStringList& segments, Request* fill);
    std::vector<Route> routes_;
};
