// The progress schedule: a course's units and a lesson's three pages.

#include "Router.h"
#include "Routes.h"
#include "ServerState.h"

namespace {

// The unit with this id in any course, or nullptr.
const Json* findUnit(const Json& schedule, qint64 unitId) {
    if (!schedule.contains("courses")) return nullptr;
    for (const auto& [code, units] : schedule["courses"].items())
        for (const Json& unit : units)
            if (unit.value("Id", qint64(-1)) == unitId) return &unit;
    return nullptr;
}

// Review units ask for lesson n as "9999" followed by n in the same segment.
std::optional<int> lessonNumber(const Json& unit, const QString& segment) {
    const bool review =
        QString::fromStdString(unit.value("title", std::string())).startsWith(u"Revi");
    QString digits = segment;
    if (review) {
        if (!digits.startsWith(u"9999")) return std::nullopt;
        digits = digits.mid(4);
    }
    bool ok = false;
    const int n = digits.toInt(&ok);
    if (!ok || n < 1 || n > unit.value("lessonCount", 0) || digits.startsWith(u'+') ||
        digits.startsWith(u'-'))
        return std::nullopt;
    return n;
}

} // namespace

void registerScheduleRoutes(Router& api, ServerState& state) {
    api.get("/api/appSchedule/getList/{course}", [&state](const Request& r) {
        const Json courses = state.fixture("schedule").value("courses", Json::object());
        const std::string code = r.param("course").toStdString();
        if (!courses.contains(code))
            return reply::error(404, QStringLiteral("no schedule for that course"));
        return reply::json(courses[code]);
    });
    api.get("/api/appSchedule/getDetail/{unit}/{lesson}", [&state](const Request& r) {
        const Json& schedule = state.fixture("schedule");
        const auto unitId = r.intParam("unit");
        if (!unitId) return reply::error(400, QStringLiteral("unit is not an integer"));
        const Json* unit = findUnit(schedule, *unitId);
        if (!unit) return reply::error(404, QStringLiteral("unknown unit"));
        const auto lesson = lessonNumber(*unit, r.param("lesson"));
        if (!lesson) return reply::error(404, QStringLiteral("no such lesson in that unit"));
        const std::string key = std::to_string(*unitId) + "/" + std::to_string(*lesson);
        const Json& lessons = schedule.contains("lessons") ? schedule["lessons"] : Json::object();
        // A lesson the school has not filled in yet has empty pages.
        return reply::json(lessons.contains(key) ? lessons[key] : Json::array());
    });
}
