// The screens fed hostile replies, each with the sample user it opens for and the seed runs
// whose replies the stand-in server gives (see RecordSeeds.cpp).
#include "ScreenFuzz.h"

namespace zuvo::fuzz {

namespace {

// Values follow the field order of SampleUser. unit stays empty and animType 0, so targets that
// need them set them on a copy.
SampleUser student() {
    return {QStringLiteral("Student"),  9,
            QStringLiteral("s1001"),    QStringLiteral("pass1001"),
            QStringLiteral("Tom Wang"), QStringLiteral("TP01"),
            QStringLiteral("C101"),     QStringLiteral("KE1")};
}

// Also the base for the reviewer and the poster below, which copy it and change only the fields
// that differ.
SampleUser teacher() {
    return {QStringLiteral("Teacher"),   2,
            QStringLiteral("t2001"),     QStringLiteral("pass2001"),
            QStringLiteral("Grace Lin"), QStringLiteral("TP01"),
            QStringLiteral("C101"),      QStringLiteral("KE1")};
}

// Each literal is copied into its own QByteArray up to the terminating zero, so a step built here
// cannot contain a zero byte.
QList<QByteArray> steps(std::initializer_list<const char*> list) {
    QList<QByteArray> out;
    for (const char* s : list)
        out << QByteArray(s);
    return out;
}

// Opening alone, each of the first buttons, and pairs of them: the paths into a screen's
// details without naming its widgets.
QList<QList<QByteArray>> clickPlans(int singles = 6, int pairs = 3) {
    // The list starts with one empty plan, which is the opening alone, not with no plans. The
    // defaults give 1 + 6 + 3 * 3 = 16 plans; clickPlans(8, 4) gives 1 + 8 + 16 = 25.
    QList<QList<QByteArray>> out{{}};
    // The indices need not exist on the screen: userStep wraps them, so on a screen with 4
    // reachable buttons "!click 5" presses button 1.
    for (int i = 0; i < singles; ++i)
        out << QList<QByteArray>{"!click " + QByteArray::number(i)};
    // The second index counts the buttons reachable after the first click, which may be different
    // ones. That is why both orders and equal pairs such as 0, 0 are kept.
    for (int i = 0; i < pairs; ++i)
        for (int j = 0; j < pairs; ++j)
            out << QList<QByteArray>{"!click " + QByteArray::number(i),
                                     "!click " + QByteArray::number(j)};
    return out;
}

QList<ScreenTarget> makeTargets() {
    QList<ScreenTarget> t;
    // signedIn is false here, so runScreen skips signIn and the sample user never reaches the
    // session. The plans type the account and password themselves: a student, a teacher after
    // switching with TeacherBtn, and a wrong password.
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
    // Opens the same screen as the target above with another user. The target name tells them
    // apart, so it has to be unique while the screen name may repeat.
    t << ScreenTarget{"messages_teacher", "Message", teacher(), true, clickPlans(6, 4)};
    // The reviewer of posts gets the review queue and the review-exempt list.
    SampleUser reviewer = teacher();
    // School, class and subject stay those of teacher(); the status id and the identity change.
    reviewer.statusId = 1;
    reviewer.account = QStringLiteral("t2002");
    reviewer.password = QStringLiteral("pass2002");
    reviewer.englishName = QStringLiteral("Kevin Chang");
    t << ScreenTarget{"messages_reviewer", "Message", reviewer, true, clickPlans(6, 4)};
    t << ScreenTarget{"records_student", "LearningRecord", student(), true, clickPlans(8, 3)};
    t << ScreenTarget{"records_teacher", "LearningRecord", teacher(), true, clickPlans(8, 3)};
    SampleUser poster = teacher();
    // Here the account stays that of teacher(), while the status id, school, class and subject
    // change.
    poster.statusId = 3;
    poster.school = QStringLiteral("HC02");
    poster.classCode = QStringLiteral("C301");
    poster.subject = QStringLiteral("KE3");
    t << ScreenTarget{"activities", "CampusActivity", poster, true, clickPlans()};
    // The composers reopened on a declined post (its detail reply fills them), then sent.
    t << ScreenTarget{"composer_message",
                      "Message",
                      teacher(),
                      true,
                      {steps({"!click MessageBtn", "!press Draft: not approved"}),
                       steps({"!click MessageBtn", "!press Draft: not approved", "!click ConfirmBtn"}),
                       steps({"!click MessageBtn", "!press 上課時間變更（草稿）Class time change",
                              "!click SelectMemberBtn", "!click SelectAllBtnText",
                              "!click SelectedConfirmBtn", "!click ConfirmBtn"})}};
    // "!press" compares the whole accessible name or text, so these titles must match the rows
    // exactly, Chinese part included. If a title changes, the press does nothing and the later
    // clicks act on whatever screen is still open. userStep decodes the bytes as UTF-8, so this
    // source must stay UTF-8.
    t << ScreenTarget{"composer_survey",
                      "Message",
                      teacher(),
                      true,
                      {steps({"!click SurveyBtn", "!press Snack survey (draft) 點心調查（草稿）"}),
                       steps({"!click SurveyBtn", "!press Snack survey (draft) 點心調查（草稿）",
                              "!click PreviewBtn"}),
                       steps({"!click SurveyBtn", "!press Snack survey (draft) 點心調查（草稿）",
                              "!click SelectMemberBtn", "!click SelectAllBtnText",
                              "!click SelectedConfirmBtn", "!click ConfirmBtn"})}};
    // Course media of a unit: the animation's path reply, the e-book, the game question lists.
    SampleUser viewer = student();
    // signIn copies this into NowUnit before the screen is loaded, so it is already set when the
    // screen opens.
    viewer.unit = QStringLiteral("512");
    viewer.animType = 1; // the kind only picks the request path; the reply reads the same
    // Two plans of its own, opening alone and opening with a 5 second wait, come before the 1 + 4
    // + 4 = 9 from clickPlans, 11 in all.
    t << ScreenTarget{"video_cast", "VideoCast", viewer, true,
                      QList<QList<QByteArray>>{{}, {"!wait 5"}} + clickPlans(4, 2)};
    // Each ScreenTarget holds its own copy of the user, so this reset leaves video_cast at 1 and
    // applies to the two targets below.
    viewer.animType = 0;
    t << ScreenTarget{"video_ebook", "VideoEBook", viewer, true, clickPlans(6, 3)};
    // Each plan enters one kind of game by its button's name, then goes on by index among the
    // buttons reachable at that point.
    t << ScreenTarget{"game",
                      "Game",
                      viewer,
                      true,
                      {{},
                       steps({"!click PronunBtn", "!click 0", "!click 1"}),
                       steps({"!click WordBtn", "!click 0", "!click 1", "!click 2"}),
                       steps({"!click SentenceBtn", "!click 0", "!click 1", "!click 2"})}};
    t << ScreenTarget{"personal_info", "PersonalInfo", student(), true, clickPlans()};
    return t;
}

} // namespace

const QList<ScreenTarget>& screenTargets() {
    // Built on the first call and kept until the process ends, so the references and pointers
    // handed out stay valid.
    static const QList<ScreenTarget> all = makeTargets();
    return all;
}

// The match is exact and case-sensitive, on the target name rather than the screen name. The first
// match wins, and an unknown name gives null, which the caller must check.
const ScreenTarget* findScreenTarget(const QString& name) {
    for (const ScreenTarget& t : screenTargets())
        if (QLatin1String(t.name) == name) return &t;
    return nullptr;
}

} // namespace zuvo::fuzz
