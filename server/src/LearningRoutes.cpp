// Course learning: the course and its units, the online-test links of a unit (and the pages
// behind them), and the songs-and-sounds books with their sounds. Data from
// fixtures/learning.json:
//   "courses":    course code -> the course reply (an array whose first element is the course;
//                 "datas" entries of "type" "0" lesson units, "1" quizzes, "2" tests,
//                 "3" listening tests; units with "review" other than 0 are review units)
//   "testLinks":  "OLT" and "HOT" link templates below this site; "{unit}" becomes the unit id,
//                 "[SID]" and "[SPW]" stay for the app to fill in
//   "soundBooks": unit id -> its books (Id, cover, title, courseDataId)
//   "sounds":     book id -> its sounds (Id, soundId, name, title, filepath, duration, ...)
// Covers and sounds are files below /uploads/learning/, made by media/gen-learning.sh.

#include "Router.h"
#include "Routes.h"
#include "ServerState.h"

#include <QRegularExpression>

namespace {

// Every unit of every course, so links are only given for units that exist.
bool unitExists(const Json& courses, qint64 id) {
    for (const auto& [code, course] : courses.items())
        for (const Json& c : course)
            for (const Json& entry : c.value("datas", Json::array()))
                for (const Json& unit : entry.value("units", Json::array()))
                    if (unit.value("Id", qint64(-1)) == id) return true;
    return false;
}

// The list stored under `key` for an id, or an empty list: a unit without books and a book
// without sounds are both ordinary.
Response listFor(const ServerState& state, const char* key, const Request& r, const char* param) {
    const auto id = r.intParam(QString::fromLatin1(param));
    if (!id) return reply::error(400, QStringLiteral("%1 is not an integer").arg(param));
    const Json& all = state.fixture("learning").value(key, Json::object());
    const std::string k = std::to_string(*id);
    return reply::json(all.contains(k) ? all[k] : Json::array());
}

const char* const kTestPage = R"(<!DOCTYPE html>
<html><head><meta charset="utf-8"><title>%1</title></head>
<body><h1>%1</h1><p>%2</p><p>%3</p></body></html>
)";

} // namespace

void registerLearningRoutes(Router& api, ServerState& state) {
    api.get("/api/appCourse/getCourseByCode/{code}", [&state](const Request& r) {
        const Json& courses = state.fixture("learning").value("courses", Json::object());
        const std::string code = r.param("code").toStdString();
        if (courses.contains(code)) return reply::json(courses[code]);
        // The grade screens ask by the course's name (the selection row's "CourseName").
        for (const auto& [key, course] : courses.items())
            if (course.is_array() && !course.empty() && course[0].value("title", Json("")) == code)
                return reply::json(course);
        return reply::error(404, QStringLiteral("unknown course"));
    });

    api.get("/api/appCourse/webPath/{unit}/{kind}", [&state](const Request& r) {
        const auto unit = r.intParam("unit");
        if (!unit) return reply::error(400, QStringLiteral("unit is not an integer"));
        const Json& learning = state.fixture("learning");
        const std::string kind = r.param("kind").toStdString();
        const Json& links = learning.value("testLinks", Json::object());
        if (!links.contains(kind))
            return reply::error(404, QStringLiteral("no such test link kind"));
        if (!unitExists(learning.value("courses", Json::object()), *unit))
            return reply::error(404, QStringLiteral("unknown unit"));
        // The pages are served by this site, so the link names the host the app asked.
        const QString host = QString::fromLatin1(r.header("host"));
        static const QRegularExpression hostForm(
            QStringLiteral("^[A-Za-z0-9.\\-]+(:[0-9]{1,5})?$"));
        if (!hostForm.match(host).hasMatch()) return reply::error(400, QStringLiteral("bad Host"));
        QString path = QString::fromStdString(links[kind].get<std::string>());
        path.replace(QStringLiteral("{unit}"), QString::number(*unit));
        const QString url = QStringLiteral("https://") + host + path;
        return reply::json(Json::array({Json{{"urlPath", url.toStdString()}}}));
    });

    // The pages behind the test links. They never echo the query: it carries the password.
    api.get("/onlinetest/{page}", [](const Request& r) {
        const QString page = r.param("page");
        QString title;
        if (page == u"listening.html")
            title = QStringLiteral("Online Listening Test · 線上聽力測驗 · 线上听力测验");
        else if (page == u"assessment.html")
            title = QStringLiteral("Online Assessment · 線上評量 · 线上评量");
        else
            return reply::error(404, QStringLiteral("no such test page"));
        return reply::html(QString::fromLatin1(kTestPage)
                               .arg(title, QStringLiteral("The test opens here."),
                                    QStringLiteral("測驗從這裡開始。测验从这里开始。"))
                               .toUtf8());
    });

    api.get("/api/appOnlineSound/getSound/{unit}",
            [&state](const Request& r) { return listFor(state, "soundBooks", r, "unit"); });
    api.get("/api/appOnlineSound/getSoundUnit/{book}",
            [&state](const Request& r) { return listFor(state, "sounds", r, "book"); });
}
