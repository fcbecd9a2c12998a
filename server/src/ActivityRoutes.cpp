// Campus activities: a school's activities of a month, and posting a new one. Fixture dates
// are relative to today, so the calendar always has something to show; posts are kept in
// memory and appear in the next month load.

#include "Router.h"
#include "Routes.h"
#include "ServerState.h"

#include <QDate>
#include <QRegularExpression>

namespace {

// Registration builds one list from the fixture, and both handlers then share it through a shared
// pointer. The month handler filters and sorts a copy of the matching entries, while the post
// handler appends to the list itself, so a post shows up in the next month load without any other
// step. Both check the school against the accounts' rows first, and both the fixture and the form
// pass on entries only with valid start and end days.
struct Activity {
    QString school, title, content;
    QDate start, end;
};

// "today+3", "monthStart+20", "monthEnd-1" (monthEnd is the last day of this month).
QDate relativeDay(const QString& offset, const QDate& today) {
    // Group 1 is the anchor and group 2 the optional signed count of days. The pattern is anchored
    // at both ends, so other text, an empty string included, gives an invalid QDate that the
    // caller filters out.
    static const QRegularExpression re(
        QStringLiteral(R"(^(today|monthStart|monthEnd)([+-]\d+)?$)"));
    const auto m = re.match(offset);
    if (!m.hasMatch()) return {};
    QDate anchor = today;
    if (m.captured(1) == u"monthStart") anchor = QDate(today.year(), today.month(), 1);
    if (m.captured(1) == u"monthEnd")
        anchor = QDate(today.year(), today.month(), today.daysInMonth());
    // With today 2024-09-15, "monthStart+20" gives 2024-09-21 and "monthEnd-1" gives 2024-09-29. A
    // bare "today" has an empty group 2 and moves by 0 days.
    return anchor.addDays(m.captured(2).isEmpty() ? 0 : m.captured(2).toInt());
}

// Dates as the form sends them (2024/09/05); the dashed form is taken too.
QDate formDay(const QString& text) {
    QDate d = QDate::fromString(text, QStringLiteral("yyyy/MM/dd"));
    if (!d.isValid()) d = QDate::fromString(text, QStringLiteral("yyyy-MM-dd"));
    return d;
}

// True when some account has a row with this school code. A request on the Portal site searches
// the accounts of all sites, other sites only their own.
bool knownSchool(const ServerState& state, Site site, const QString& code) {
    for (const Account& a : state.accounts())
        if (a.site == site || site == Site::Portal)
            for (const Account::Row& row : a.rows())
                if (row.schoolCode == code) return true;
    return false;
}

QString dateTime(const QDate& d) {
    return d.toString(Qt::ISODate) + QStringLiteral("T00:00:00");
}

} // namespace

void registerActivityRoutes(Router& api, ServerState& state) {
    auto activities = std::make_shared<QList<Activity>>();
    // Read once at registration, so the fixture's relative days stay fixed while the server runs.
    const QDate today = state.today();
    // Held in a local because items() refers to the object it walks, which must outlive the loop.
    const Json fixture = state.fixture("activities").value("activities", Json::object());
    for (const auto& [school, list] : fixture.items())
        for (const Json& a : list) {
            Activity act{QString::fromStdString(school),
                         QString::fromStdString(a.value("title", "")),
                         QString::fromStdString(a.value("content", "")),
                         relativeDay(QString::fromStdString(a.value("start", "")), today),
                         relativeDay(QString::fromStdString(a.value("end", "")), today)};
            if (act.start.isValid() && act.end.isValid()) activities->append(act);
        }

    // The handlers hold the state by reference, so it must outlive the router's use of them.
    api.get("/api/appAction/getActions/{school}/{year}/{month}", [&state,
                                                                  activities](const Request& r) {
        const auto year = r.intParam("year");
        const auto month = r.intParam("month");
        // The range check comes before the casts to int and keeps QDate on real months.
        if (!year || !month || *month < 1 || *month > 12 || *year < 1900 || *year > 9999)
            return reply::error(400, QStringLiteral("year or month is not one"));
        if (!knownSchool(state, r.site, r.param("school")))
            return reply::error(404, QStringLiteral("unknown school"));
        const QDate first(int(*year), int(*month), 1);
        const QDate last(int(*year), int(*month), first.daysInMonth());
        QList<Activity> hits;
        // Picks activities that overlap the month, not just those starting in it: one from 28
        // September to 3 October is listed for both months.
        for (const Activity& a : *activities)
            if (a.school == r.param("school") && a.start <= last && a.end >= first) hits << a;
        // Stable, so activities starting on the same day keep their list order, with fixture
        // entries ahead of posted ones.
        std::stable_sort(hits.begin(), hits.end(),
                         [](const Activity& a, const Activity& b) { return a.start < b.start; });
        Json out = Json::array();
        for (const Activity& a : hits)
            out.push_back({{"title", a.title.toStdString()},
                           {"content", a.content.toStdString()},
                           {"startDate", dateTime(a.start).toStdString()},
                           {"endDate", dateTime(a.end).toStdString()}});
        return reply::json(out);
    });

    api.post("/api/appAction/addAction", [&state, activities](const Request& r) {
        QString error;
        auto form = readForm(r, &error);
        if (!form ||
            !requireFields(
                *form, {"title", "content", "startDate", "endDate", "BranchCode", "push"}, &error))
            return reply::error(400, error);
        const Activity act{form->value("BranchCode"), form->value("title"), form->value("content"),
                           formDay(form->value("startDate")), formDay(form->value("endDate"))};
        if (act.title.isEmpty() || act.content.isEmpty())
            return reply::error(400, QStringLiteral("empty title or content"));
        // formDay returns an invalid date for text in neither form, which ends here and never
        // reaches the list.
        if (!act.start.isValid() || !act.end.isValid())
            return reply::error(400, QStringLiteral("a date is not one"));
        if (!knownSchool(state, r.site, act.school))
            return reply::error(404, QStringLiteral("unknown school"));
        activities->append(act);
        // The Id is the list's size after the append, fixture entries included: with 4 of those,
        // the first post gets 5.
        return reply::json(Json{{"Id", activities->size()}, {"result", true}});
    });
}
