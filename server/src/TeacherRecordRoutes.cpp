// What a teacher reads about a class: the class roster (which the message composers read too),
// the students' signed-in times, the class's grade weights, and scores: lesson, listening-test,
// quiz and test scores per student, their class averages and the semester reports. Log-time
// starting points, weights and report lists come from fixtures/records.json. Scores nobody
// has saved yet are made up from the student, the course part and the lesson, the same on
// every run, with a few lessons missing; saved scores (and whether they count) are kept in
// memory while the server runs.

#include "Router.h"
#include "Routes.h"
#include "ServerState.h"

#include <QMap>
#include <cmath>
#include <memory>

namespace {

// The students of a class in fixture order.
QList<const Account*> classStudents(const ServerState& state, Site site, const QString& school,
                                    const QString& cls) {
    // The pointers lead into the account list held by state and are meant for use within one
    // request. A student with several rows for the class is still listed once.
    QList<const Account*> out;
    for (const Account& a : state.accounts())
        if (a.site == site && !a.teacher && a.inClass(school, cls)) out << &a;
    return out;
}

// A missing name becomes empty text, so the reply keeps the key.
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
    // Only a class of exactly one is unwrapped; a class without students stays an empty array.
    Json data = students.size() == 1 ? students[0] : students;
    Response out = reply::json(Json{{"DataResponse", {{"Student", data}}}});
    // Counts students and not data, because for a single student data is the object itself and its
    // size would be the number of its fields.
    out.note = QStringLiteral("%1 student(s)").arg(qsizetype(students.size()));
    return out;
}

// Adds the seconds reported since the server started to the fixture's starting point: 3600 in the
// fixture and 120 reported give 3720.
Response logTimes(ServerState& state, const Request& r) {
    const Json start = state.fixture("records").value("logTimes", Json::object());
    Json out = Json::array();
    for (const Account* a : classStudents(state, r.site, r.param("school"), r.param("class"))) {
        const std::string id = a->account.toStdString();
        const Json f = start.contains(id) ? start[id] : Json::object();
        // A missing totalTime or one that is not an integer counts as 0, so the sum below works on
        // whole seconds.
        const qint64 base = f.value("totalTime", Json(0)).is_number_integer()
                                ? f.value("totalTime", Json(0)).get<qint64>()
                                : 0;
        // The call with 0 seconds only reads the running total; asking for this list does not
        // lengthen anybody's time.
        out.push_back({{"userName", nameOf(*a, "RealName")},
                       {"EnglishName", nameOf(*a, "EnglishName")},
                       {"lastDate", f.value("lastDate", Json(""))},
                       {"totalTime", base + state.addLogTime(r.site, a->account, 0)}});
    }
    return reply::json(out);
}

Response rates(const ServerState& state, const Request& r) {
    const Json all = state.fixture("records").value("rates", Json::object());
    // Weights are stored under "school/class", the same key the class report builds for its own
    // lookup.
    const std::string key = (r.param("school") + u'/' + r.param("class")).toStdString();
    // A class without weights gets an ordinary reply whose LoginResult says there is no data, not
    // an error status.
    if (!all.contains(key))
        return reply::json(Json::array({{{"DataResponse", {{"LoginResult", "查無資料"}}}}}));
    Json data = {{"LoginResult", "驗證成功"}};
    // The fixture's weights are copied beside LoginResult under their own names and with their own
    // types.
    for (const auto& [k, v] : all[key].items())
        data[k] = v;
    return reply::json(Json::array({{{"DataResponse", data}}}));
}

// ---- scores -------------------------------------------------------------------------------------

struct Score {
    // Test this before reading value: a made-up score that is missing still carries a number.
    bool present = false;
    qint64 value = 0;
    int enableCount = 1; // 1: the score counts
};

// Holds saved scores only. Made-up ones are worked out again at each request and never stored, so
// an entry here means that somebody saved it.
struct ScoreStore {
    QMap<QString, Score> saved; // "site|class|part|lesson|student"
};

// Saving and reading both build their key here, so a change in the format reaches both. The school
// is not part of the key, and a part without lessons uses lesson 0.
QString scoreKey(Site site, const QString& cls, qint64 part, qint64 lesson,
                 const QString& student) {
    return QStringLiteral("%1|%2|%3|%4|%5")
        .arg(QLatin1String(siteName(site)), cls)
        .arg(part)
        .arg(lesson)
        .arg(student);
}

// A fixed score from 58 to 100 for what nobody saved yet; about one lesson in seven is missing.
Score madeUpScore(const QString& student, qint64 part, qint64 lesson) {
    // A hash with fixed constants gives the same score on every run, which a hash seeded per
    // process would not. The unsigned 32-bit arithmetic wraps around on overflow, and that is part
    // of the result.
    quint32 h = 2166136261u;
    // Student, part and lesson all enter the hash, as in "s1001:12:3", so scores vary between
    // lessons and between students.
    for (const QChar c : student + QStringLiteral(":%1:%2").arg(part).arg(lesson))
        h = (h ^ c.unicode()) * 16777619u;
    Score s;
    // Lesson 0, the single score of a book, quiz or test, is always present; the gaps fall on
    // numbered lessons only.
    s.present = lesson == 0 || h % 7 != 3;
    // The remainder lies between 0 and 42. A hash of 100 leaves 2 by 7, so the score is present,
    // and 14 by 43, so it is 72.
    s.value = 58 + h % 43;
    return s;
}

// A saved score replaces the made-up one completely, also when it is saved as not counting or for
// a lesson that had been missing.
Score scoreOf(const ScoreStore& store, Site site, const QString& cls, qint64 part, qint64 lesson,
              const QString& student) {
    const QString key = scoreKey(site, cls, part, lesson, student);
    return store.saved.contains(key) ? store.saved[key] : madeUpScore(student, part, lesson);
}

// A part of a course: a unit (type "0", with lessons) or a book, quiz or test.
struct Part {
    qint64 id = 0;
    QString type;
    int lessons = 0;
    // Review units are left out of the semester report but can still be looked up by id.
    bool review = false;
};

// Flattens the first entry of the course, groups under "datas" and units inside them, into one
// list in fixture order. An unknown course gives an empty list, which callers see as a part not
// found.
QList<Part> courseParts(const ServerState& state, const QString& course) {
    QList<Part> out;
    const Json courses = state.fixture("learning").value("courses", Json::object());
    const std::string code = course.toStdString();
    // The emptiness test guards the [0] below, which must not be used on an empty const array.
    if (!courses.contains(code) || !courses[code].is_array() || courses[code].empty()) return out;
    for (const Json& d : courses[code][0].value("datas", Json::array()))
        for (const Json& u : d.value("units", Json::array())) {
            Part p;
            p.id = u.value("Id", Json(0)).is_number_integer() ? u["Id"].get<qint64>() : 0;
            // The type belongs to the group, so all units of one group share it.
            p.type = jsonText(d.value("type", Json("")));
            p.lessons = u.value("lessonCount", Json(0)).is_number_integer()
                            ? u["lessonCount"].get<int>()
                            : 0;
            // An absent value or 0 means an ordinary unit; a value such as 1 marks a review.
            p.review = !(u.value("review", Json(0)) == Json(0));
            out << p;
        }
    return out;
}

// The course a class studies, as the class's students' rows name it.
QString classCourse(const ServerState& state, Site site, const QString& school,
                    const QString& cls) {
    // The first student with a row for this school and class decides for the whole class. Without
    // students the result is empty, and no part or report is found for it.
    for (const Account* a : classStudents(state, site, school, cls))
        for (const Account::Row& row : a->rows())
            if (row.schoolCode == school && row.classCode == cls) return row.courseCode;
    return {};
}

// Returns a copy, because the list it searches is built for this call and gone afterwards. If an
// id occurs twice, the first part wins.
std::optional<Part> findPart(const ServerState& state, const QString& course, qint64 id) {
    for (const Part& p : courseParts(state, course))
        if (p.id == id) return p;
    return std::nullopt;
}

// The counted scores of a part: the lessons of a unit, or the one score of a book.
QList<qint64> countedScores(const ScoreStore& store, Site site, const QString& cls,
                            const Part& part, const QString& student) {
    QList<qint64> out;
    // A lesson count on anything but type "0" is ignored, so books, quizzes and tests have one
    // score.
    const int lessons = part.type == u"0" ? part.lessons : 0;
    // With 12 lessons the loop runs from 1 to 12; with none it runs once, for lesson 0.
    for (int l = lessons ? 1 : 0; l <= lessons; ++l) {
        const Score s = scoreOf(store, site, cls, part.id, l, student);
        // Both conditions are needed: a missing lesson would bring in a number nobody earned, and
        // an enableCount of 0 takes a score out of the average.
        if (s.present && s.enableCount == 1) out << s.value;
    }
    return out;
}

// An empty list gives 0 and avoids a division by zero. Callers that have to tell "no scores" from
// a real 0 test the list first.
double average(const QList<qint64>& v) {
    if (v.isEmpty()) return 0;
    double sum = 0;
    for (qint64 x : v)
        sum += double(x);
    return sum / double(v.size());
}

Json studentNames(const Account& a) {
    return {{"userName", nameOf(a, "RealName")}, {"EnglishName", nameOf(a, "EnglishName")}};
}

// One lesson, book or test: every student's score, shown as stored; "" for none yet.
Response classScores(const ScoreStore& store, const ServerState& state, const Request& r) {
    const auto part = r.intParam("part"), lesson = r.intParam("lesson");
    if (!part || !lesson) return reply::error(400, QStringLiteral("part and lesson are numbers"));
    Json out = Json::array();
    for (const Account* a : classStudents(state, r.site, r.param("school"), r.param("class"))) {
        // Reads the score without looking at enableCount, which goes into the row so that the
        // client can tell whether it counts.
        const Score s = scoreOf(store, r.site, r.param("class"), *part, *lesson, a->account);
        Json row = {{"userId", a->account.toStdString()}};
        row.update(studentNames(*a));
        row["score"] = s.present ? Json(s.value) : Json("");
        row["enableCount"] = s.enableCount;
        out.push_back(row);
    }
    return reply::json(out);
}

// A unit, book or test for the class search: each student's average of what counts.
Response classAverages(const ScoreStore& store, const ServerState& state, const Request& r) {
    const auto id = r.intParam("part");
    const QString course = classCourse(state, r.site, r.param("school"), r.param("class"));
    // A part that is not a number and one that is not in the course end in the same 404.
    const auto part = id ? findPart(state, course, *id) : std::nullopt;
    if (!part) return reply::error(404, QStringLiteral("no such part in the class's course"));
    Json out = Json::array();
    for (const Account* a : classStudents(state, r.site, r.param("school"), r.param("class"))) {
        const QList<qint64> v = countedScores(store, r.site, r.param("class"), *part, a->account);
        Json row = studentNames(*a);
        // Rounds to one decimal: 70, 80 and 82 average 77.33, which times ten rounds to 773 and is
        // sent as 77.3. A student without counted scores gets empty text, since 0 would read as a
        // result.
        row["score"] = v.isEmpty() ? Json("") : Json(std::round(average(v) * 10) / 10);
        out.push_back(row);
    }
    return reply::json(out);
}

// Takes a whole list or nothing: records are checked and collected first and written to the store
// only after the last has passed. An error in the fifth record leaves the first four unsaved.
Response saveScores(ScoreStore& store, const ServerState& state, const Request& r) {
    QString error;
    const auto body = readJson(r, &error);
    if (!body) return reply::error(400, error);
    if (!body->is_object() || !body->contains("score") || !(*body)["score"].is_array())
        return reply::error(400, QStringLiteral("a \"score\" list is needed"));
    QList<QPair<QString, Score>> changes;
    for (const Json& s : (*body)["score"]) {
        // is_object comes first because value() throws on anything else. An absent field falls
        // back to null and fails its type test, so missing and wrongly typed fields are refused
        // alike.
        const bool shaped = s.is_object() && s.value("Id", Json()).is_number_integer() &&
                            s.value("courseDataId", Json()).is_number_integer() &&
                            s.value("userId", Json()).is_string() &&
                            s.value("scoreData", Json()).is_number_integer() &&
                            s.value("lesson", Json()).is_number_integer() &&
                            s.value("enableCount", Json()).is_number_integer() &&
                            s.value("ClassCode", Json()).is_string();
        if (!shaped) return reply::error(400, QStringLiteral("a score record is not complete"));
        const QString student = QString::fromStdString(s["userId"].get<std::string>());
        const QString cls = QString::fromStdString(s["ClassCode"].get<std::string>());
        const Account* a = state.findAccount(r.site, student);
        if (!a || a->teacher) return reply::error(404, QStringLiteral("unknown student"));
        const qint64 value = s["scoreData"].get<qint64>();
        const int enable = s["enableCount"].get<int>();
        // Both ends are allowed, so 0 and 1000 pass while -1 and 1001 do not.
        if (value < 0 || value > 1000 || (enable != 0 && enable != 1))
            return reply::error(400, QStringLiteral("score or enableCount out of range"));
        Score sc;
        // Marks even a score of 0 as present, so that it is shown as 0 and not as empty.
        sc.present = true;
        sc.value = value;
        sc.enableCount = enable;
        changes.append({scoreKey(r.site, cls, s["courseDataId"].get<qint64>(),
                                 s["lesson"].get<qint64>(), student),
                        sc});
    }
    // When a list names the same lesson and student twice, the later record wins, though the
    // number in the note counts both.
    for (const auto& [key, sc] : changes)
        store.saved[key] = sc;
    Response ok = reply::text("success");
    ok.note = QStringLiteral("%1 score(s) saved").arg(changes.size());
    return ok;
}

// A course by its code, or by its name as the grade screens send it.
QString courseCode(const ServerState& state, const QString& codeOrName) {
    // Each course is tested by code and by the title of its first entry, in fixture order, and the
    // first hit wins. Text that matches neither is returned unchanged and then finds nothing in
    // later lookups.
    const Json courses = state.fixture("learning").value("courses", Json::object());
    for (const auto& [key, course] : courses.items())
        if (key == codeOrName.toStdString() ||
            (course.is_array() && !course.empty() &&
             course[0].value("title", Json("")) == codeOrName.toStdString()))
            return QString::fromStdString(key);
    return codeOrName;
}

// Resolves the name first, so a course title finds the same reports as its code. A course without
// reports gives an empty array.
Json reportList(const ServerState& state, const QString& course) {
    const Json all = state.fixture("records").value("reports", Json::object());
    const std::string code = courseCode(state, course).toStdString();
    return all.contains(code) ? all[code] : Json::array();
}

// Which categories a report covers: "types" of its fixture entry, all four when not given.
QList<QString> reportTypes(const ServerState& state, const QString& course, qint64 reportId) {
    for (const Json& rep : reportList(state, course)) {
        // Compares as JSON values, so an entry whose id is text is passed over instead of raising
        // a type error.
        if (!(rep.value("id", Json(-1)) == Json(reportId))) continue;
        QList<QString> out;
        // Types may be written as numbers or as text in the fixture; both become text here, to be
        // compared with Part::type.
        for (const Json& t : rep.value("types", Json::array({"0", "1", "2", "3"})))
            out << jsonText(t);
        return out;
    }
    // An empty list is the sign for "no such report", which both report handlers turn into a 404.
    return {};
}

// The semester report of one student: per category the total and the average of what counts.
Json semester(const ScoreStore& store, const ServerState& state, Site site, const QString& cls,
              const QString& course, const QList<QString>& types, const QString& student) {
    Json allUnit = Json::array();
    for (const QString& type : types) {
        QList<qint64> v;
        // Scores of all parts in the category go into one pool, so the average is over lessons and
        // not over units: a unit with ten counted lessons weighs ten times as much as one with a
        // single lesson.
        for (const Part& p : courseParts(state, course))
            if (p.type == type && !p.review) v += countedScores(store, site, cls, p, student);
        qint64 total = 0;
        for (qint64 x : v)
            total += x;
        Json units = Json::array();
        // Counted scores of 80, 90 and 70 give a total of 240 and an average of "80.00". With
        // none, units stays an empty array, which the class report tests before it reads the first
        // element.
        if (!v.isEmpty())
            units.push_back({{"totalScore", total},
                             {"avgScore", QString::number(average(v), 'f', 2).toStdString()}});
        allUnit.push_back({{"type", type.toStdString()}, {"units", units}});
    }
    return allUnit;
}

Response personalScores(const ScoreStore& store, const ServerState& state, const Request& r) {
    const Account* a = state.findAccount(r.site, r.param("student"));
    const auto id = r.intParam("part");
    if (!a || a->teacher || !id)
        return reply::error(404, QStringLiteral("unknown student or part"));
    // The route carries no school, so the course comes from the student's own rows. If several
    // rows have this class code, the last one decides.
    QString course;
    for (const Account::Row& row : a->rows())
        if (row.classCode == r.param("class")) course = row.courseCode;
    const auto part = findPart(state, course, *id);
    if (!part) return reply::error(404, QStringLiteral("no such part in the student's course"));
    Json out = Json::array();
    // Uses the same bounds as countedScores, so a book, quiz or test appears as lesson 0.
    const int lessons = part->type == u"0" ? part->lessons : 0;
    for (int l = lessons ? 1 : 0; l <= lessons; ++l) {
        const Score s = scoreOf(store, r.site, r.param("class"), part->id, l, a->account);
        // Missing lessons are left out, which is why each entry names its lesson. Scores that do
        // not count are listed as well.
        if (s.present) out.push_back({{"lesson", l}, {"scoreData", s.value}});
    }
    return reply::json(out);
}

Response personalReport(const ScoreStore& store, const ServerState& state, const Request& r) {
    const Account* a = state.findAccount(r.site, r.param("student"));
    const auto id = r.intParam("report");
    if (!a || a->teacher || !id)
        return reply::error(404, QStringLiteral("unknown student or report"));
    // The course comes from the class, as in the class report, so both show a student the same
    // categories.
    const QString course = classCourse(state, r.site, r.param("school"), r.param("class"));
    const QList<QString> types = reportTypes(state, course, *id);
    if (types.isEmpty()) return reply::error(404, QStringLiteral("no such report"));
    return reply::json(Json::array({{{"allUnit", semester(store, state, r.site, r.param("class"),
                                                          course, types, a->account)}}}));
}

// Every student's semester total: the weighted sum of the category averages.
Response classReport(const ScoreStore& store, const ServerState& state, const Request& r) {
    const auto id = r.intParam("report");
    const QString school = r.param("school"), cls = r.param("class");
    const QString course = classCourse(state, r.site, school, cls);
    // A report that is not a number leaves the list empty and ends in the same 404 as an unknown
    // one.
    const QList<QString> types = id ? reportTypes(state, course, *id) : QList<QString>();
    if (types.isEmpty()) return reply::error(404, QStringLiteral("no such report"));
    const Json rates = state.fixture("records").value("rates", Json::object());
    const std::string key = (school + u'/' + cls).toStdString();
    Json out = Json::array();
    for (const Account* a : classStudents(state, r.site, school, cls)) {
        double total = 0;
        for (const Json& cat : semester(store, state, r.site, cls, course, types, a->account)) {
            // A category without scores adds nothing and its weight is not shared out: three
            // categories at 80 with a weight of 0.25 each give 60, not 80.
            if (cat["units"].empty()) continue;
            const int t = QString::fromStdString(cat["type"].get<std::string>()).toInt();
            // The weight names count from 1 and the types from 0, so type "0" reads "Score01" and
            // type "3" reads "Score04".
            const std::string rateKey = "Score0" + std::to_string(t + 1);
            // Weights are percentages, written as numbers or text: "30" becomes 0.3. One that is
            // not given counts as a quarter, so four absent weights add up to 1.
            const double rate = rates.contains(key) && rates[key].contains(rateKey)
                                    ? jsonText(rates[key][rateKey]).toDouble() / 100
                                    : 0.25;
            // Works from the average as the personal report shows it, already rounded to two
            // decimals. An average of "80.00" with a weight of 0.3 adds 24.
            total +=
                QString::fromStdString(cat["units"][0]["avgScore"].get<std::string>()).toDouble() *
                rate;
        }
        Json row = studentNames(*a);
        row["score"] = std::round(total * 10) / 10;
        out.push_back(row);
    }
    return reply::json(out);
}

} // namespace

// The score store is shared by the handlers that use it, so a saved score shows up in the next
// list, average or report. The handlers keep state by reference, and it has to outlive them.
void registerTeacherRecordRoutes(Router& api, ServerState& state) {
    auto scores = std::make_shared<ScoreStore>();
    api.get("/api/appScore/getScoresByClass/{school}/{class}/{part}/{lesson}",
            [scores, &state](const Request& r) { return classScores(*scores, state, r); });
    // Differs from the route above only in lacking the lesson segment, and answers with averages
    // instead of single scores.
    api.get("/api/appScore/getScoresByClass/{school}/{class}/{part}",
            [scores, &state](const Request& r) { return classAverages(*scores, state, r); });
    api.post("/api/appScore/setScoreByUserId",
             [scores, &state](const Request& r) { return saveScores(*scores, state, r); });
    // The course segment may hold a code or a title, since reportList resolves either.
    api.get("/api/appCourse/getCourseReportByCode/{course}", [&state](const Request& r) {
        return reply::json(Json::array({{{"reports", reportList(state, r.param("course"))}}}));
    });
    api.get("/api/appScore/getScoresByUser/{student}/{part}/{class}",
            [scores, &state](const Request& r) { return personalScores(*scores, state, r); });
    api.get("/api/appScore/getReportScoreByUserId/{student}/{school}/{class}/{report}",
            [scores, &state](const Request& r) { return personalReport(*scores, state, r); });
    api.get("/api/appScore/getReportScoresByClass/{school}/{class}/{report}",
            [scores, &state](const Request& r) { return classReport(*scores, state, r); });
    api.get("/api/appStudents/getStudentsByClass/{school}/{class}",
            [&state](const Request& r) { return roster(state, r); });
    api.get("/api/appStudents/getLogTimeByClass/{school}/{class}",
            [&state](const Request& r) { return logTimes(state, r); });
    api.get("/api/appScore/getRate/{school}/{class}",
            [&state](const Request& r) { return rates(state, r); });
}
