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

inline const QByteArray kCourse = R"([{"datas":[{"type":"0","units":[
    {"Id":511,"review":0,"title":"Unit 1"},{"Id":519,"review":1,"title":"Review 1"},
    {"Id":512,"review":0,"title":"Unit 2"},{"Id":513,"review":0,"title":"Unit 3"}]},
    {"type":"1","units":[{"Id":900,"review":0,"title":"Quiz 1"}]}]}])";

inline QString spriteOf(const QWidget* w) {
    return w ? w->property("sprite").toString() : QStringLiteral("(missing)");
}

} // namespace zuvo::test
