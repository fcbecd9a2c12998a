// What a person meets on every screen and pop-up of the app, walked against the stand-in
// server with real data and the app's own style sheet, as a student, a teacher and a reviewer:
// every control has a name in the language on screen, no control is reachable behind a pop-up
// (by a screen reader or by Tab), every touch area is at least 44 x 44 pt at phone size, no
// header title is cut, and every text stands out from what it is drawn on by 4.5:1 (3:1 for
// large text).
#include "ScreenAudit.h"
#include "Walk.h"
#include "platform/qt/ScreenHost.h"
#include <QAccessible>
#include <QDir>
#include <QGraphicsProxyWidget>
#include <QTemporaryDir>
#include <QtTest>

using namespace zuvo;

namespace {
// What every walk counted, for the summary line at the end.
struct Totals {
    int stops = 0, named = 0, touch = 0;
    audit::Contrast text;
} g_totals;

// Every stop's faults, one line each; the walk goes on to the end so one run lists them all.
void auditEveryStop(Walk& w, QStringList& faults) {
    w.check = [&w, &faults](const QString& where) {
        QWidget* root = w.tp.screens.get();
        ++g_totals.stops;
        auto add = [&](const char* what, const QStringList& found) {
            for (const QString& f : found)
                faults << where + QStringLiteral(": ") + QLatin1String(what) + f;
        };
        add("unnamed: ", audit::unnamed(root, &g_totals.named));
        add("reachable behind a pop-up: ", audit::reachableBehind(root));
        add("touch area under 88 units: ", audit::smallTouchAreas(root, &g_totals.touch));
        add("header title cut: ", audit::clippedTitles(root));
        const QImage shot = root->grab().toImage();
        if (qEnvironmentVariableIsSet("ZUVO_AUDIT_SHOTS"))
            shot.save(qEnvironmentVariable("ZUVO_AUDIT_SHOTS") + u'/' +
                      QString::number(g_totals.stops) + QStringLiteral(".png"));
        add("contrast: ", audit::lowContrast(root, shot, &g_totals.text));
        // Last: it moves the focus (and may scroll to it), which the picture must not show.
        add("reachable by Tab behind a pop-up: ", audit::reachableByTab(root));
    };
}

QString signIn(const QString& lang, const QString& account, const QString& password) {
    const QString toggle = lang == u"EN"   ? QStringLiteral("Toggle_English")
                           : lang == u"TW" ? QStringLiteral("Toggle_TWChinese")
                                           : QStringLiteral("Toggle_CNChinese");
    QString s = QStringLiteral("wait Login/BulletinPage\n"
                               "check Login, bulletin\n"
                               "click BulletinCloseBtn\n"
                               "toggle %1 on\n")
                    .arg(toggle);
    if (account.startsWith(u't')) s += QStringLiteral("click TeacherBtn\n");
    s += QStringLiteral("check Login\n"
                        "type AccountInput %1\n"
                        "type PasswordInput %2\n"
                        "click LoginBtn\n")
             .arg(account, password);
    return s;
}

QString student(const QString& lang) {
    return signIn(lang, QStringLiteral("s1001"), QStringLiteral("pass1001")) +
           QStringLiteral("wait SelectSubject_Content/1/SelectSubjectBtn\n"
                          "check SelectSubject, courses\n"
                          "select SelectSubject_Content 0\n"
                          "wait Progress/MenuBar\n"
                          "sleep 1\n");
}

// A teacher at the first school-class-course row.
QString teacher(const QString& lang, const QString& account, const QString& password) {
    return signIn(lang, account, password) +
           QStringLiteral("wait SelectSchool_Content/0/SelectSchoolBtn\n"
                          "sleep 0.5\n"
                          "check SelectSubject, schools\n"
                          "select SelectSchool_Content 0\n"
                          "wait Progress/MenuBar\n"
                          "sleep 1\n");
}

void walk(const QString& script, const QStringList& serverArguments = {}) {
    StandInServer server;
    server.setExtraArguments(serverArguments);
    QVERIFY2(server.start(), qPrintable(server.errorString()));
    Walk w(server);
    w.styled();
    QStringList faults;
    auditEveryStop(w, faults);
    w.tp.screens->load(QStringLiteral("Login"));
    w.play(script);
    for (const QString& f : faults)
        qWarning("%s", qPrintable(f));
    QVERIFY2(faults.isEmpty(),
             qPrintable(QString::number(faults.size()) + QStringLiteral(" faults:\n") +
                        faults.join(QStringLiteral("\n"))));
}
} // namespace

class E2eAccessibility : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase() { QAccessible::setActive(true); }
    void studentScreens_data();
    void studentScreens();
    void studentMedia();
    void teacherMessages();
    void teacherRecords();
    void teacherActivities();
    void panels();
    void cleanupTestCase() {
        qInfo("%d stops; %d controls named; %d touch areas measured; %d text colour pairs, "
              "lowest %.2f:1 (%s)",
              g_totals.stops, g_totals.named, g_totals.touch, g_totals.text.pairs,
              g_totals.text.lowest, qPrintable(g_totals.text.lowestAt));
    }
};

void E2eAccessibility::studentScreens_data() {
    QTest::addColumn<QString>("lang");
    QTest::newRow("English") << "EN";
    QTest::newRow("Traditional Chinese") << "TW";
    QTest::newRow("Simplified Chinese") << "CN";
}

// The student's tabs, the homework page, the message lists, a message and a survey, the
// learning record, the campus calendar and the personal page.
void E2eAccessibility::studentScreens() {
    QFETCH(QString, lang);
    walk(student(lang) + QStringLiteral(R"(
check Progress
click PageBtn1
sleep 0.5
check Progress, homework
click Tab_EnglishLearning
wait Learning/UnitBtn1
sleep 1
check Learning
click Learning/UnitBtn1
wait Learning/AudioCastBtn
sleep 0.5
check Learning, a unit
click Tab_Messages
wait ClassBadgeText
sleep 1
check Message
click classBtn
wait classContent/0/0/0
sleep 0.5
check Message, class list
select classContent/0/0 0
wait DetailImage
sleep 1.5
check Message, a message
click ExitButton
wait classContent/0/0/2
select classContent/0/0 2
wait DetailsContainer/2
sleep 1
check Message, a survey
click ExitButton
wait Tab_LearningRecord
click Tab_LearningRecord
wait LearningRecord/StarCard
sleep 2
check LearningRecord
click Tab_CampusActivities
wait CampusActivity/DayContainer
sleep 1.5
check CampusActivity
click MonthButton
wait MonthDetailsPanel
sleep 1
check CampusActivity, the month
click HeadShot
wait PersonalInfo/StudentView
sleep 1.5
check PersonalInfo
pick /storage/Pictures/me.gif
click PhotoBtn
wait PersonalInfo/FormatPopOut
sleep 0.3
check PersonalInfo, photo format notice
)"));
}

// The songs-and-sounds player, the three animations, the e-book and the three games, a right
// and a wrong answer and a game's end.
void E2eAccessibility::studentMedia() {
    QString anims;
    for (const char* kind : {"PhonicsAnimBtn", "ConAnimBtn", "RhythmDanceBtn"})
        anims += QStringLiteral(R"(
click Learning/%1
wait VideoCast/BackBtn 20
sleep 1
check VideoCast, %1
click VideoCast/VideoTapArea
sleep 0.3
check VideoCast, %1, panel
click VideoCast/BackBtn
wait Learning/VideoEBookBtn
sleep 0.5
)")
                     .arg(QLatin1String(kind));
    walk(student(QStringLiteral("EN")) + QStringLiteral(R"(
click Tab_EnglishLearning
wait Learning/UnitBtn1
click Learning/UnitBtn1
wait Learning/AudioCastBtn
click Learning/AudioCastBtn
wait AudioCast/BookContent/0/CoverImage
sleep 1
check AudioCast, books
click AudioCast/BookContent/0/CoverImage
wait ClipsContent/1
select ClipsContent 1
sleep 1
check AudioCast, playing
click AudioCast/BackBtn
sleep 0.5
click AudioCast/BackBtn
wait Learning/VideoEBookBtn
)") + anims +
         QStringLiteral(R"(
click Learning/VideoEBookBtn
wait VideoEBook/BackBtn 20
sleep 1.5
check VideoEBook
reveal VideoEBook/SubBtn VideoEBook/PageTapArea
check VideoEBook, bars
reveal VideoEBook/SubBtn VideoEBook/PageTapArea
click VideoEBook/SubBtn
sleep 0.3
check VideoEBook, subtitles
reveal VideoEBook/SceneBtn VideoEBook/PageTapArea
click VideoEBook/SceneBtn
sleep 0.3
check VideoEBook, pages
reveal VideoEBook/BackBtn VideoEBook/PageTapArea
click VideoEBook/BackBtn
wait Learning/GameBtn
sleep 0.5
click Learning/GameBtn
wait Game/PronunBtn 20
sleep 0.5
check Game, menu
click Game/PronunBtn
wait Game/Pronun_View
sleep 0.5
check Game, phonics
click Game/Pronun_OptionBox/Option1
sleep 0.6
check Game, wrong
click Game/NextQuestion_View0
sleep 0.5
click Game/Pronun_OptionBox/Option1
sleep 0.6
check Game, right
click Game/NextQuestion_View0
sleep 0.5
click Game/Pronun_OptionBox/Option1
click Game/NextQuestion_View0
sleep 0.5
click Game/Pronun_OptionBox/Option1
click Game/NextQuestion_View0
sleep 0.5
click Game/Pronun_OptionBox/Option1
click Game/NextQuestion_View0
wait Game/End_View
sleep 0.5
check Game, end
click Game/EndReturnBtn
wait Learning/GameBtn
sleep 0.5
click Learning/GameBtn
wait Game/WordBtn 20
click Game/WordBtn
wait Game/Word_View
sleep 1
check Game, vocabulary
click Game/BackBtn
wait Learning/GameBtn
sleep 0.5
click Learning/GameBtn
wait Game/SentenceBtn 20
click Game/SentenceBtn
wait Game/Sentence_View
sleep 0.5
check Game, sentences
)"));
}

// The teacher's message lists, who read and who voted, a survey's votes, the composers with
// their member choice, file picker, date picker and preview, and the reviewer's panel.
void E2eAccessibility::teacherMessages() {
    walk(teacher(QStringLiteral("EN"), QStringLiteral("t2001"), QStringLiteral("pass2001")) +
         QStringLiteral(R"(
click Tab_Messages
wait MessageBtn
sleep 1
check Message, teacher
click MessageBtn
waitchips 7
sleep 2
check Message, teacher's class list
click SelectButton
sleep 0.5
check Message, choosing posts
click SelectButton
sleep 0.5
chip 0
sleep 0.5
check Message, who read
click UnReadHead
sleep 0.5
check Message, who has not read
click CloseReadButton
click ExitButton
click SurveyBtn
waitrows 3
sleep 2
check Message, teacher's surveys
row 2
wait DetailsContainer/3
sleep 1
check Message, a survey's votes
click DetailVoteBtn
wait CheckVotePanel
sleep 0.5
check Message, who voted
click CloseVoteButton
sleep 0.3
click ExitButton
sleep 0.5
click MessageBtn
sleep 2
click PostButton
wait AddMessageForm
type AddMessageForm/TitleText Museum trip
type AddMessageForm/ContentText Please sign the form.
check Message, composer
pick /storage/Pictures/party.gif
click PictureButton
wait FormatPopOut
sleep 0.3
check Message, file format notice
click FormatConfirmButton
sleep 0.3
click StartDateBtn
wait CalendarPicker/DayContainer
sleep 0.5
check Message, date picker
click ConfirmCalendarBtn
click EndDateBtn
wait CalendarPicker/DayContainer
click ConfirmCalendarBtn
click SelectMemberBtn
wait SelectMemberPanel
click SelectAllBtnText
sleep 0.3
check Message, members
click SelectedConfirmBtn
click FileButton
wait FilePicker
sleep 1
check Message, file picker
type SearchInput trip
sleep 2.5
check Message, file search
click ConfirmSelectBtn
sleep 0.3
click CancelBtn
sleep 0.5
check Message, leaving the composer
click ExitButton
sleep 0.5
click SurveyBtn
sleep 2
click PostButton
wait AddSurveyForm
type AddSurveyForm/TitleText Class party snacks
type AddSurveyForm/ContentText Choose one.
type AddSurveyForm/OptionsContainer/0/OptionInput Fruit
type AddSurveyForm/OptionsContainer/1/OptionInput Sandwiches
click AddOptionBtn
check Message, survey composer
click ShowStartBtn
wait CalendarPicker/DayContainer
click ConfirmCalendarBtn
click ShowEndBtn
wait CalendarPicker/DayContainer
click ConfirmCalendarBtn
click VoteStartBtn
wait CalendarPicker/DayContainer
click ConfirmCalendarBtn
click VoteEndBtn
wait CalendarPicker/DayContainer
click ConfirmCalendarBtn
click AddSurveyForm/SelectMemberBtn
wait SelectMemberPanel
click SelectAllBtnText
click SelectedConfirmBtn
sleep 0.3
click PreviewBtn
wait PreviewPanel
sleep 0.5
check Message, survey preview
click PreviewBackBtn
sleep 0.3
click ConfirmBtn
wait ConfirmPopOut 20
sleep 0.3
check Message, posted
)"));
}

// The reviewer's posts and review panel; a teacher's record tools: roster, grade input and
// its score editor and discard question, reward stars and a correction, class grades and
// the personal and semester reports.
void E2eAccessibility::teacherRecords() {
    walk(teacher(QStringLiteral("TW"), QStringLiteral("t2002"), QStringLiteral("pass2002")) +
         QStringLiteral(R"(
click Tab_Messages
wait MessageBtn
sleep 1
click MessageBtn
waitchips 7
sleep 2
check Message, reviewer's list
row 1
wait AdminAuthPanel
sleep 1
check Message, review panel
click ExitButton
sleep 0.5
reveal AuthListBtn ExitButton
wait AuthListBtn
click AuthListBtn
wait SelectTeacherPanel
sleep 1
check Message, review-exempt teachers
click CloseTeacherListButton
wait Tab_LearningRecord
click Tab_LearningRecord
wait LearningRecord/ToolImage
sleep 1
check LearningRecord, tools
click Tool_PersonalRecord
wait SelectStudent_Content/3
sleep 1
check LearningRecord, roster
click PresonalRecord_Back
click Tool_RewardStar
wait RewardStar_Content/3
sleep 1
check LearningRecord, reward stars
click RewardStar_Content/1/OpenRewadViewBtn
sleep 0.5
check LearningRecord, redeem stars
click RewardRecord_Btn
wait RewardRecord_View/RewardRecord_Content/2
sleep 0.5
check LearningRecord, star history
click RewardRecord_View/RewardRecord_Content/1/FixBtn
sleep 0.5
check LearningRecord, star correction
click RewardRecord_Back
wait RewardStar_Content/3
click RewardStar_Back
click Tool_GradeInput
wait GradeInput_BookContent/2
check LearningRecord, grade books
click GradeInput_BookContent/2/SelectBook
wait GradeInput_Content/3
sleep 0.5
check LearningRecord, grade input
click GradeInput_Content/1/SelectStudentEdit
wait GradeInputScore_View
sleep 0.3
check LearningRecord, score editor
click GradeInputScore_Cancel
sleep 0.3
click GradeInput_Content/2/IsSelectToggle
sleep 0.3
click GradeInput_Back
sleep 0.3
check LearningRecord, discard grades
click GradeInput_DiscardYes
click Tool_ClassGrade
wait GradeInput_BookContent/2
click GradeInput_BookContent/1/SelectBook
wait GradeInput_Content/3
sleep 0.5
check LearningRecord, class grades
click GradeInput_Back
click Tool_PersonalGrade
wait PersonalGrade_Select_Content/3
check LearningRecord, report students
click PersonalGrade_Select_Content/1/PersonalGrade_SelectStudent
wait PersonalGrade_Content/1
sleep 0.5
check LearningRecord, personal report
click PGType4
wait Homework_TotalScore
sleep 1
check LearningRecord, semester report
click HeadShot
wait PersonalInfo
sleep 1.5
check PersonalInfo, teacher
)"));
}

// A teacher who may post activities: the calendar, the month, the form and its date picker.
void E2eAccessibility::teacherActivities() {
    walk(signIn(QStringLiteral("CN"), QStringLiteral("t2001"), QStringLiteral("pass2001")) +
         QStringLiteral(R"(
wait SelectSchool_Content/1/SelectSchoolBtn
select SelectSchool_Content 1
wait Progress/MenuBar
sleep 1
check Progress, teacher
click Tab_CampusActivities
wait CampusActivity/DayContainer
sleep 1.5
check CampusActivity, teacher
click AddPanelBtn
wait AddPanel
type AddPanel/TitleText Concert
check CampusActivity, new activity
click StartDateBtn
wait CalendarPicker/DayContainer
sleep 0.5
check CampusActivity, date picker
click ConfirmCalendarBtn
sleep 0.5
check CampusActivity, new activity with a date
)"));
}

// The panels a person meets when something fails or is missing: the school server down at
// sign-in (no internet), when the version is checked and when a course is chosen; a server that
// asks for a newer app; a right the teacher does not have.
void E2eAccessibility::panels() {
    walk(QStringLiteral(R"(
device android
wait Login/BulletinPage
server stop
click BulletinCloseBtn
wait UpdateFailedPanel
sleep 0.5
check Login, version check failed
)"));
    if (QTest::currentTestFailed()) return;

    // The server's own data, with a minimum version above every app's.
    QTemporaryDir newer;
    QVERIFY(newer.isValid());
    const QDir fixtures(QDir(qEnvironmentVariable("ZUVO_SOURCE_DIR")).filePath("server/fixtures"));
    for (const QString& name : fixtures.entryList({QStringLiteral("*.json")}, QDir::Files)) {
        QFile in(fixtures.filePath(name));
        QVERIFY(in.open(QIODevice::ReadOnly));
        QByteArray text = in.readAll();
        if (name == u"login.json") {
            const QByteArray old = "\"minVersion\": 1.0";
            QVERIFY(text.contains(old));
            text.replace(old, "\"minVersion\": 99.0");
        }
        QFile out(newer.filePath(name));
        QVERIFY(out.open(QIODevice::WriteOnly) && out.write(text) == text.size());
    }
    walk(QStringLiteral(R"(
device android
wait Login/BulletinPage
click BulletinCloseBtn
wait UpdatePanel
sleep 0.5
check Login, update required
)"),
         {QStringLiteral("--fixtures"), newer.path()});
    if (QTest::currentTestFailed()) return;

    walk(QStringLiteral(R"(
wait Login/BulletinPage
click BulletinCloseBtn
toggle Toggle_English on
type AccountInput s1001
type PasswordInput pass1001
server stop
click LoginBtn
wait NoInternetPage
sleep 0.5
check Login, no internet
)"));
    if (QTest::currentTestFailed()) return;

    walk(signIn(QStringLiteral("EN"), QStringLiteral("s1001"), QStringLiteral("pass1001")) +
         QStringLiteral(R"(
wait SelectSubject_Content/1/SelectSubjectBtn
server stop
select SelectSubject_Content 0
wait SelectFailedPanel
sleep 0.5
check SelectSubject, selection failed
)"));
    if (QTest::currentTestFailed()) return;

    // The first school's teacher may not enter class grades.
    walk(teacher(QStringLiteral("EN"), QStringLiteral("t2001"), QStringLiteral("pass2001")) +
         QStringLiteral(R"(
click Tab_LearningRecord
wait LearningRecord/ToolImage
sleep 1
click Tool_ClassGrade
wait NoRightPrompt
sleep 0.5
check LearningRecord, no right
)"));
}

QTEST_MAIN(E2eAccessibility)
#include "tst_e2e_accessibility.moc"
