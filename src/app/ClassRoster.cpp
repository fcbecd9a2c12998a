/*
 * Turns a roster reply into a list of students, taking each array item as it stands and applying
 * `lone` only when "Student" is a single object; a student in an array is kept even without an ID.
 */
#include "ClassRoster.h"

namespace zuvo {

namespace {
RosterStudent readStudent(const JsonNode& n) {
    return {n["ID"].text(), n["PWD"].text(), n["RealName"].text(), n["EnglishName"].text()};
}
} // namespace

QList<RosterStudent> readClassRoster(const JsonNode& reply, LoneStudentWithoutId lone) {
    QList<RosterStudent> out;
    const JsonNode students = reply["DataResponse"]["Student"];
    if (students.isArray()) {
        for (int i = 0; i < students.count(); ++i) out << readStudent(students[i]);
    } else if (students.isObject() &&
               (lone == LoneStudentWithoutId::Keep || !students["ID"].text().isEmpty())) {
        out << readStudent(students);
    }
    return out;
}

} // namespace zuvo
