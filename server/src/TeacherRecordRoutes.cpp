// What a teacher reads about a class: the class roster (which the message composers read too),
// the students' signed-in times and the class's grade weights. Log-time starting points and
// weights come from fixtures/records.json; signed-in time reported while the server runs adds
// to them.

#include "Router.h"
#include "Routes.h"
#include "ServerState.h"

namespace {

// The students of a class in fixture order.
QList<const Account*> classStudents(const ServerState& state, Site site, const QString& school,
                                    const QString& cls) {
    QList<const Account*> out;
    for (const Account& a : state.accounts())
        if (a.site == site && !a.teacher && a.inClass(school, cls)) out << &a;
    return out;
}

std::string nameOf(const Account& a, const char* key) {
    return jsonText(a.dataResponse.value(key, Json(""))).toStdString();
}

// "Student" is an array, or the student object itself when the class has one student.
Response roster(const ServerState& state, const Request& r) {
    Json students = Json::array();
    for (const Account* a : classStudents(state, r.site, r.param("school"), r.param("class")))
        students.push_back({{"ID", a->account.toStdString()},
                            {"PWD", a->password.toStdString()},
                            {"RealName", nameOf(*a, "RealName")},
                            {"EnglishName", nameOf(*a, "EnglishName")}});
    Json data = students.size() == 1 ? students[0] : students;
    Response out = reply::json(Json{{"DataResponse", {{"Student", data}}}});
    out.note = QStringLiteral("%1 student(s)").arg(qsizetype(students.size()));
    return out;
}

Response logTimes(ServerState& state, const Request& r) {
    const Json start = state.fixture("records").value("logTimes", Json::object());
    Json out = Json::array();
    for (const Account* a : classStudents(state, r.site, r.param("school"), r.param("class"))) {
        const std::string id = a->account.toStdString();
        const Json f = start.contains(id) ? start[id] : Json::object();
        const qint64 base = f.value("totalTime", Json(0)).is_number_integer()
                                ? f.value("totalTime", Json(0)).get<qint64>()
                                : 0;
        out.push_back({{"userName", nameOf(*a, "RealName")},
                       {"EnglishName", nameOf(*a, "EnglishName")},
                       {"lastDate", f.value("lastDate", Json(""))},
                       {"totalTime", base + state.addLogTime(r.site, a->account, 0)}});
    }
    return reply::json(out);
}

Response rates(const ServerState& state, const Request& r) {
    const Json all = state.fixture("records").value("rates", Json::object());
    const std::string key = (r.param("school") + u'/' + r.param("class")).toStdString();
    if (!all.contains(key))
        return reply::json(Json::array({{{"DataResponse", {{"LoginResult", "查無資料"}}}}}));
    Json data = {{"LoginResult", "驗證成功"}};
    for (const auto& [k, v] : all[key].items())
        data[k] = v;
    return reply::json(Json::array({{{"DataResponse", data}}}));
}

} // namespace

void registerTeacherRecordRoutes(Router& api, ServerState& state) {
    api.get("/api/appStudents/getStudentsByClass/{school}/{class}",
            [&state](const Request& r) { return roster(state, r); });
    api.get("/api/appStudents/getLogTimeByClass/{school}/{class}",
            [&state](const Request& r) { return logTimes(state, r); });
    api.get("/api/appScore/getRate/{school}/{class}",
            [&state](const Request& r) { return rates(state, r); });
}
