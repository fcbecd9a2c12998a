// The screens fed hostile replies, each with the sample user it opens for and the seed runs
// whose replies the stand-in server gives (see RecordSeeds.cpp).
#include "ScreenFuzz.h"

namespace zuvo::fuzz {

namespace {

SampleUser student() {
    return {QStringLiteral("Student"),  9,
            QStringLiteral("s1001"),    QStringLiteral("pass1001"),
            QStringLiteral("Tom Wang"), QStringLiteral("TP01"),
            QStringLiteral("C101"),     QStringLiteral("KE1")};
}

SampleUser teacher() {
    return {QStringLiteral("Teacher"),   2,
            QStringLiteral("t2001"),     QStringLiteral("pass2001"),
            QStringLiteral("Grace Lin"), QStringLiteral("TP01"),
            QStringLiteral("C101"),      QStringLiteral("KE1")};
}

QList<QByteArray> steps(std::initializer_list<const char*> list) {
    QList<QByteArray> out;
    for (const char* s : list)
        out << QByteArray(s);
    return out;
}

// Opening alone, each of the first buttons, and pairs of them: the paths into a screen's
// details without naming its widgets.
QList<QList<QByteArray>> clickPlans(int singles = 6, int pairs = 3) {
    QList<QList<QByteArray>> out{{}};
    for (int i = 0; i < singles; ++i)
        out << QList<QByteArray>{"!click " + QByteArray::number(i)};
    for (int i = 0; i < pairs; ++i)
        for (int j = 0; j < pairs; ++j)
            out << QList<QByteArray>{"!click " + QByteArray::number(i),
                                     "!click " + QByteArray::number(j)};
    return out;
}

QList<ScreenTarget> makeTargets() {
    QList<ScreenTarget> t;
    t << ScreenTarget{
        "login",
        "Login",
        student(),
        false,
        {{},
         steps({"!type AccountInput s1001", "!type PasswordInput pass1001", "!click LoginBtn",
                "!click 0", "!click 1"}),
         steps({"!click TeacherBtn", "!type AccountInput t2001", "!type PasswordInput pass2001",
                "!click LoginBtn", "!click 0", "!click 1"}),
         steps({"!type AccountInput s1001", "!type PasswordInput wrong", "!click LoginBtn"})}};
    t << ScreenTarget{"progress", "Progress", student(), true, clickPlans()};
    t << ScreenTarget{"learning", "Learning", student(), true, clickPlans(8, 4)};
    t << ScreenTarget{"messages_student", "Message", student(), true, clickPlans(6, 4)};
    t << ScreenTarget{"messages_teacher", "Message", teacher(), true, clickPlans(6, 4)};
    t << ScreenTarget{"records_student", "LearningRecord", student(), true, clickPlans(8, 3)};
    t << ScreenTarget{"records_teacher", "LearningRecord", teacher(), true, clickPlans(8, 3)};
    SampleUser poster = teacher();
    poster.statusId = 3;
    poster.school = QStringLiteral("HC02");
    poster.classCode = QStringLiteral("C301");
    poster.subject = QStringLiteral("KE3");
    t << ScreenTarget{"activities", "CampusActivity", poster, true, clickPlans()};
    t << ScreenTarget{"personal_info", "PersonalInfo", student(), true, clickPlans()};
    return t;
}

} // namespace

const QList<ScreenTarget>& screenTargets() {
    static const QList<ScreenTarget> all = makeTargets();
    return all;
}

const ScreenTarget* findScreenTarget(const QString& name) {
    for (const ScreenTarget& t : screenTargets())
        if (QLatin1String(t.name) == name) return &t;
    return nullptr;
}

} // namespace zuvo::fuzz
