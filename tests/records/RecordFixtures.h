#pragma once
// A signed-in student with every learning right, and a small course: units 1-3 are regular,
// one review unit sits between them.
#include "testsupport/TestPlatform.h"
#include <QLabel>

namespace zuvo::test {

inline void signInStudent(TestPlatform& tp, int language = 0) {
    ControllerSystem* s = tp.session;
    s->Status = QStringLiteral("Student");
    s->Status_ID = 9;
    s->Account = QStringLiteral("S1001");
    s->Password = QStringLiteral("pw&1 #x");
    s->NowSubject = QStringLiteral("EK1");
    s->NowClassCode = QStringLiteral("C-7");
    s->Language = language;
    Rights& r = s->UserRights;
    r.onLineSound = r.animSpeech = r.animCoversation = r.animDancing = r.book = 1;
    r.OLT = r.HOT = r.gameType1 = r.gameType2 = r.gameType3 = 1;
}

// A teacher of class C101 at school TP01 with every teacher right of the records screen.
inline void signInTeacher(TestPlatform& tp, int language = 0) {
    signInStudent(tp, language);
    ControllerSystem* s = tp.session;
    s->Status = QStringLiteral("Teacher");
    s->Status_ID = 2;
    s->Account = QStringLiteral("T2001");
    s->Password = QStringLiteral("teacher-secret");
    s->NowSchoolCode = QStringLiteral("TP01");
    s->NowClassCode = QStringLiteral("C101");
    s->OldSubject = QStringLiteral("Kids1"); // the row's course name; the grade screens send it
    Rights& r = s->UserRights;
    r.record_person = r.record_class = r.record_star = 1;
    r.score_add = r.score_person = r.score_class = 1;
}

// Three students; the passwords carry characters that must be escaped in a query.
inline const QByteArray kRoster3 = R"({"DataResponse":{"Student":[
    {"ID":"S1001","PWD":"a&b 1","RealName":"王小明","EnglishName":"Tom"},
    {"ID":"S1002","PWD":"p#2","RealName":"陳美麗","EnglishName":"Amy"},
    {"ID":"S1003","PWD":"p3","RealName":"李小華","EnglishName":"Leo"}]}})";

inline const QByteArray kCourse = R"([{"datas":[{"type":"0","units":[
    {"Id":511,"review":0,"title":"Unit 1"},{"Id":519,"review":1,"title":"Review 1"},
    {"Id":512,"review":0,"title":"Unit 2"},{"Id":513,"review":0,"title":"Unit 3"}]},
    {"type":"1","units":[{"Id":900,"review":0,"title":"Quiz 1"}]}]}])";

inline QString spriteOf(const QWidget* w) {
    return w ? w->property("sprite").toString() : QStringLiteral("(missing)");
}

} // namespace zuvo::test
