// Message counts. The lists, details, posts and reviews come here as well.

#include "Router.h"
#include "Routes.h"
#include "ServerState.h"

namespace {

Json countsJson(const std::array<int, 5>& counts) {
    Json out = Json::array();
    for (int c : counts)
        out.push_back(c);
    return out;
}

// The account must exist on this site and belong to the class it asks about.
const Account* classMember(const ServerState& state, const Request& req, Response* refusal) {
    const Account* account = state.findAccount(req.site, req.param("account"));
    if (!account) {
        *refusal = reply::error(404, QStringLiteral("unknown account"));
        return nullptr;
    }
    if (!account->inClass(req.param("school"), req.param("class"))) {
        *refusal = reply::error(404, QStringLiteral("account is not in that school and class"));
        return nullptr;
    }
    return account;
}

} // namespace

void registerMessageRoutes(Router& api, ServerState& state) {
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
}
