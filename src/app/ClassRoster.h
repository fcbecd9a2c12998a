#pragma once
// The class roster reply ("/api/appStudents/getStudentsByClass/<school>/<class>"), read the same
// way by the records screen and the teacher messages. "DataResponse" / "Student" is an array of
// students, or one student object when the class has one student.
// The reply carries the students' passwords: never log it, keep `password` in memory only.
#include "JsonNode.h"
#include <QList>
#include <QString>

namespace zuvo {

struct RosterStudent {
    QString id;          // "ID": the student's account
    QString password;    // "PWD"
    QString realName;    // "RealName" (Chinese name)
    QString englishName; // "EnglishName"
};

// What a reply whose "Student" is one object without an "ID" gives: the records screen still
// makes its one row; the teacher messages add nobody.
enum class LoneStudentWithoutId { Keep, Skip };

// The students in reply order; a reply of any other shape gives an empty list.
QList<RosterStudent> readClassRoster(const JsonNode& reply, LoneStudentWithoutId lone);

} // namespace zuvo
