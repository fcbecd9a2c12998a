// The progress schedule: units, lessons, the three pages, and every way out and back.
#include "schedule/ProgressPreb.h"
#include "schedule/ProgressSystem.h"
#include "schedule/ScheduleScreens.h"
#include "shell/GoSenceTool.h"
#include "testsupport/TestPlatform.h"
#include <QtTest>

using namespace zuvo;

namespace {
// Units are addressed by position as well as by Id: index 0 is 501 and index 3 is 504. Tests
// depend on this order, on "Review 1" being the one title whose lessons get different numbers, on
// "Rev" having just three characters, and on unit 502 having three lessons so that "Lesson 3" can
// be tapped. Adding or reordering units changes the expected indexes and step counts.
const QByteArray kUnits = R"([{"Id":501,"title":"Unit 1 Hello","lessonCount":2},
  {"Id":502,"title":"Unit 2 Colours","lessonCount":3},
  {"Id":503,"title":"Review 1","lessonCount":2},
  {"Id":504,"title":"Rev","lessonCount":1}])";

// Builds one link with a single song. The book argument goes into soundId and the sound argument
// into soundDataId, so mkLink("Hello chant", "s2", 501, 11, 112) gives course 501, book 11, clip
// 112.
QByteArray mkLink(const char* name, const char* target, int course = 0, int book = 0,
                  int sound = 0) {
    // A null pointer becomes JSON null, while the text "null" becomes a quoted string. The screen
    // has to treat both as no link, so the tests need to send either one. The text is not escaped,
    // so a quote or backslash in it would break the JSON.
    const auto text = [](const char* t) {
        return t ? QByteArray("\"") + t + "\"" : QByteArray("null");
    };
    return "{\"dataLinkName\":" + text(name) + ",\"dataLink\":" + text(target) +
           ",\"song\":[{\"courseDataId\":" + QByteArray::number(course) +
           ",\"soundId\":" + QByteArray::number(book) +
           ",\"soundDataId\":" + QByteArray::number(sound) + "}]}";
}
// The links argument is JSON text already joined with commas, which lets one entry carry several
// links. An empty argument gives an empty links array, a different case from a link named "null".
QByteArray entry(const char* title, const QByteArray& links) {
    return "{\"title\":\"" + QByteArray(title) + "\",\"links\":[" + links + "]}";
}
QByteArray type(const char* priority, const QList<QByteArray>& entries) {
    return "{\"priority\":\"" + QByteArray(priority) + "\",\"dataList\":[" + entries.join(',') +
           "]}";
}
// The index decides which page the types land on: 2 fills the course page, 3 the homework page and
// 4 the games page.
QByteArray group(int index, const QList<QByteArray>& types) {
    return "{\"groupIndex\":" + QByteArray::number(index) + ",\"types\":[" + types.join(',') + "]}";
}

// A lesson with every kind of entry.
const QByteArray kLesson =
    "[" +
    group(2, {type("Songs", {entry("Hello song", mkLink("Hello song", "s1", 501, 11, 111) + "," +
                                                     mkLink("Hello chant", "s2", 501, 11, 112)),
                             entry("Warm-up talk", mkLink("null", "null"))}),
              type("Reminder 請記得", {entry("Bring your book", mkLink("null", "null"))})}) +
    "," +
    group(3,
          {type("Reminder 請記得", {entry("Practise ten minutes a day", mkLink("null", "null"))}),
           type("Workbook", {entry("Listen to track 2", mkLink("Track 2", "s3", 501, 11, 113)),
                             entry("Write the letters", mkLink("null", "null")),
                             entry("Review unit 2", mkLink("Review", "2"))})}) +
    "," +
    group(4, {type("Play", {entry("Word game", mkLink("Games", "2")),
                            entry("Picture quiz",
                                  mkLink("Address", "https://quiz.test/q?u=[SID]&p=[SPW]"))})}) +
    "]";

// Gives a test a signed-in session, canned replies and a schedule screen to drive. Session values
// have to be changed before open(), because the screen loads there.
struct Fixture {
    TestPlatform tp;
    Fixture() {
        tp.session->NowSubject = "THC01";
        tp.session->Language = 0;
        tp.session->UserRights.onLineSound = 1;
        tp.session->Account = "amy01";
        tp.session->Password = "p&ss=1";
        registerScheduleScreens(*tp.screens);
        // The two screens the schedule hands over to are replaced by empty widgets. A test can
        // then check which screen was reached and what was left in the session, without the real
        // screens acting on those values.
        for (const char* name : {ScreenName::AudioCast, ScreenName::Game})
            tp.screens->registerScreen(name, [name](QWidget*) {
                auto* w = new QWidget;
                w->setObjectName(name);
                return w;
            });
    }
    // Both routes are set before the screen loads, since loading sends the requests. The detail
    // route names no unit or lesson, so the same lesson answers whichever one is asked for; tests
    // tell them apart by the request address.
    ProgressSystem* open(const QByteArray& lesson = kLesson) {
        tp.http.route("getList/", FakeReply::json(kUnits));
        tp.http.route("getDetail/", FakeReply::json(lesson));
        tp.screens->load(ScreenName::Progress);
        tp.settle();
        return ProgressSystem::instance();
    }
    QWidget* w(const QString& path) const { return tp.find(QString("Progress/") + path); }
    // Gives null when the widget is absent or is not a button, so a wrong path shows up as a null
    // pointer at the caller.
    QAbstractButton* button(const QString& path) const {
        return qobject_cast<QAbstractButton*>(w(path));
    }
    // Reads the newest detail request, so a test has to settle the step it is interested in before
    // asking. It expects at least one such request to have been sent.
    QString lastDetail() { return tp.http.sent()[tp.http.last("getDetail")].url; }
};
} // namespace

// Qt Test runs each private slot, and a slot ending in _data supplies the rows for the slot it is
// named after. Every test builds its own Fixture, once per row, so no session, log or request
// count carries over.
class TestProgress : public QObject {
    Q_OBJECT
  private slots:
    void lessonUrl_data();
    void lessonUrl();
    void unitStepsStopAtTheEnds();
    void coursePage();
    void courseSoundButton_data();
    void courseSoundButton();
    void homeworkSplit_data();
    void homeworkSplit();
    void reviewButtonOpensThatUnitsShelf();
    void reviewWithoutUnitHasNoTarget();
    void emptyPages_data();
    void emptyPages();
    void soundChooser();
    void soundChooserWithoutRight();
    void returnToUnitLessonAndPage();
    void webEntryFillsSignIn();
    void failedRequestsLeaveTheWaitUp();
};

// unitSteps counts taps on the next-unit button from the first unit. An empty lesson means no
// lesson is tapped, which covers the lesson the screen picks by itself.
void TestProgress::lessonUrl_data() {
    QTest::addColumn<int>("unitSteps");
    QTest::addColumn<QString>("lesson");
    QTest::addColumn<QString>("tail");
    QTest::newRow("regular unit, lesson 1") << 0 << ""
                                            << "/getDetail/501/1";
    QTest::newRow("regular unit, lesson 2") << 1 << "Lesson 2"
                                            << "/getDetail/502/2";
    // For the review unit the lesson number is sent with 9999 in front: lesson 1 is asked for as
    // 99991 and lesson 2 as 99992. Regular units send the plain number.
    QTest::newRow("review unit, lesson 1") << 2 << ""
                                           << "/getDetail/503/99991";
    QTest::newRow("review unit, lesson 2") << 2 << "Lesson 2"
                                           << "/getDetail/503/99992";
    // Three steps reach "Rev". A title this short must still load, and it counts as a regular
    // unit, so lesson 1 stays 1.
    QTest::newRow("title shorter than four") << 3 << ""
                                             << "/getDetail/504/1";
}

void TestProgress::lessonUrl() {
    QFETCH(int, unitSteps);
    QFETCH(QString, lesson);
    QFETCH(QString, tail);
    Fixture f;
    f.open();
    QCOMPARE(f.tp.http.sent()[0].url,
             QStringLiteral("https://api.test/api/appSchedule/getList/THC01"));
    // Each step settles before the next, so the lesson buttons of the final unit exist by the time
    // one is looked up by name.
    for (int i = 0; i < unitSteps; ++i) {
        f.button("NextUnitBtn")->click();
        f.tp.settle();
    }
    if (!lesson.isEmpty()) {
        QTest::mouseClick(f.button(lesson), Qt::LeftButton);
        f.tp.settle();
    }
    QCOMPARE(f.lastDetail(), "https://api.test/api/appSchedule" + tail);
}

void TestProgress::unitStepsStopAtTheEnds() {
    Fixture f;
    ProgressSystem* p = f.open();
    const int sent = f.tp.http.count();
    // On the first unit a step back must neither move the index nor send a request.
    p->LastUnitBtn();
    QCOMPARE(f.tp.http.count(), sent);
    QCOMPARE(p->NowUnitIndex, 0);
    // Five steps from index 0 with four units: three move to 1, 2 and 3, and two are refused at
    // the end. Each real move sends one detail request, hence the count of three further down.
    for (int i = 0; i < 5; ++i)
        p->NextUnitBtn();
    QCOMPARE(p->NowUnitIndex, 3);
    QCOMPARE(p->UnitText->text(), QStringLiteral("Rev"));
    QCOMPARE(f.tp.session->NowUnit, QStringLiteral("504"));
    QCOMPARE(f.tp.http.count(), sent + 3);
}

void TestProgress::coursePage() {
    Fixture f;
    ProgressSystem* p = f.open();
    // isHidden() reports whether the widget itself was hidden, whereas isVisible() would also
    // depend on its parents being on screen.
    QVERIFY(!f.w("Course_Page")->isHidden());
    QVERIFY(f.w("HomeWork_Page")->isHidden());
    // The chosen lesson is marked twice: its button is disabled, so it cannot be tapped again, and
    // its selection image is shown.
    QVERIFY(!f.button("Lesson 1")->isEnabled());
    QVERIFY(!ProgressPreb::of(f.w("Lesson 1"))->SelectImage->isHidden());
    QCOMPARE(p->NowLessonName, QStringLiteral("Lesson 1"));
    ProgressPreb* heading = ProgressPreb::of(f.w("TodayCourse 1"));
    QCOMPARE(heading->CourseText->text(), QStringLiteral("Songs"));
    ProgressPreb* song = ProgressPreb::of(f.w("TodayCourse 1/page1"));
    QCOMPARE(song->PageText->text(), QStringLiteral("Hello song"));
    QCOMPARE(song->BookName, QStringLiteral("Songs"));
    // The row keeps its links as parallel lists, where one index means one link: "Hello chant" at
    // index 1 belongs to clip 112 at index 1. Any change to one list has to keep the others in
    // step.
    QCOMPARE(song->dataLinkName, (QStringList{"Hello song", "Hello chant"}));
    QCOMPARE(song->soundDataId, (QList<int>{111, 112}));
    QVERIFY(!song->SelectAudioBtn->isHidden());
    QVERIFY(ProgressPreb::of(f.w("TodayCourse 1/page2"))->SelectAudioBtn->isHidden());
    // A type headed as a reminder supplies the reminder text of its page. The background at index
    // 0 is for a course page without content, so it stays hidden here.
    QVERIFY(!p->CourseReminderText->isHidden());
    QCOMPARE(p->CourseReminderText->text(), QStringLiteral("Bring your book"));
    QVERIFY(p->ShowBg[0]->isHidden());
}

void TestProgress::courseSoundButton_data() {
    QTest::addColumn<QByteArray>("links");
    QTest::addColumn<bool>("shown");
    QTest::addColumn<int>("choices"); // rows of the sound chooser after a tap; -1: it stays shut
    QTest::newRow("a sound") << mkLink("Chant", "s1", 1, 2, 3) << true << 1;
    QTest::newRow("name \"null\"") << mkLink("null", "s1") << false << -1;
    QTest::newRow("name JSON null") << mkLink(nullptr, "s1") << false << -1;
    // A missing name is not the same as a null one: the button is shown and the link still counts
    // as a choice.
    QTest::newRow("link without a name") << QByteArray(R"({"dataLink":"s1"})") << true << 1;
    // With no links there is nothing to rule the button out, so it is shown, yet a tap finds no
    // sounds, logs that and leaves the chooser shut.
    QTest::newRow("no links") << QByteArray() << true << -1;
}

void TestProgress::courseSoundButton() {
    QFETCH(QByteArray, links);
    QFETCH(bool, shown);
    QFETCH(int, choices);
    Fixture f;
    ProgressSystem* p = f.open("[" + group(2, {type("Pages", {entry("Page 12", links)})}) + "]");
    ProgressPreb* row = ProgressPreb::of(f.w("TodayCourse 1/page1"));
    QVERIFY(row);
    QCOMPARE(!row->SelectAudioBtn->isHidden(), shown);
    // The right margin of the text follows the button: 16 when it is shown, 5 when it is hidden.
    QCOMPARE(row->PageText->parentWidget()->layout()->contentsMargins().right(), shown ? 16 : 5);
    if (!shown) return;
    const int sent = f.tp.http.count();
    QTest::mouseClick(f.button("TodayCourse 1/page1/SelectAudioBtn"), Qt::LeftButton);
    f.tp.settle();
    // The choices come from the lesson already loaded, so a tap must send nothing.
    QCOMPARE(f.tp.http.count(), sent);
    QCOMPARE(p->SelectAudioTool->isHidden(), choices < 0);
    // The -1 that stands for a shut chooser is raised to 0, the number of rows expected then.
    QCOMPARE(p->AllSelectAudioItem.size(), std::max(choices, 0));
    if (choices < 0) QVERIFY(f.tp.log.contains("no sounds to choose from"));
}

// Entries are sorted by their links: a null name sends an entry to writing, anything else to
// listening. A type holding both kinds appears in both lists under the same heading.
void TestProgress::homeworkSplit_data() {
    QTest::addColumn<QByteArray>("entries");
    QTest::addColumn<bool>("listen");
    QTest::addColumn<bool>("write");
    const QByteArray a = entry("Listen A", mkLink("Track", "s1", 1, 2, 3));
    const QByteArray b = entry("Write B", mkLink("null", "null"));
    const QByteArray c = entry("Write C", "{\"dataLinkName\":null,\"dataLink\":null}");
    QTest::newRow("all without links: writing only") << b + "," + c << false << true;
    QTest::newRow("all with links: listening only") << a << true << false;
    QTest::newRow("mixed: both, same heading") << a + "," + b << true << true;
    QTest::newRow("no links: listening") << entry("Listen D", "") << true << false;
}

void TestProgress::homeworkSplit() {
    QFETCH(QByteArray, entries);
    QFETCH(bool, listen);
    QFETCH(bool, write);
    Fixture f;
    // The type is written out by hand because the entries column is already joined text, while
    // type() takes a list.
    ProgressSystem* p =
        f.open("[" + group(3, {"{\"priority\":\"Sheet 1\",\"dataList\":[" + entries + "]}"}) + "]");
    QTest::mouseClick(f.button("PageBtn1"), Qt::LeftButton);
    QVERIFY(!f.w("HomeWork_Page")->isHidden());
    QCOMPARE(f.tp.session->Progress_PageIndex, 1);
    QCOMPARE(p->AllListeningItem.size(), listen ? 1 : 0);
    QCOMPARE(p->AllWritingItem.size(), write ? 1 : 0);
    QCOMPARE(p->WritingContent->isHidden(), !write);
    QVERIFY(p->ShowBg[1]->isHidden());
    QList<ProgressPreb*> rows;
    // Listening rows are gathered before writing rows. The mixed case also puts its listening
    // entry first, so the last row gathered is the type's last entry in every case, which the
    // final check relies on.
    for (QWidget* h : p->AllListeningItem + p->AllWritingItem) {
        ProgressPreb* heading = ProgressPreb::of(h);
        QCOMPARE(heading->HomeWordkText->text(), QStringLiteral("Sheet 1"));
        for (QWidget* r : heading->HomeWordk_AllPageItem)
            rows << ProgressPreb::of(r);
    }
    if (listen) QCOMPARE(p->AllListeningItem[0]->objectName(), QStringLiteral("Listen 1"));
    if (write) QCOMPARE(p->AllWritingItem[0]->objectName(), QStringLiteral("Write 1"));
    int lastRows = 0;
    for (ProgressPreb* r : rows) {
        // The titles carry the expected side: those starting with "Listen" must be sound rows and
        // the rest must not.
        QCOMPARE(r->ButtonType, r->PageText->text().startsWith("Listen")
                                    ? QStringLiteral("sound")
                                    : QStringLiteral("NoSound"));
        QCOMPARE(r->SelectAudioBtn->isHidden(), r->ButtonType == "NoSound");
        QVERIFY(r->NormalBG->isHidden() != r->LastBG->isHidden());
        lastRows += r->LastBG->isHidden() ? 0 : 1;
    }
    // Only the row of the type's last entry has the last-row background.
    QCOMPARE(lastRows, 1);
    QVERIFY(!rows.last()->LastBG->isHidden());
}

void TestProgress::reviewButtonOpensThatUnitsShelf() {
    Fixture f;
    ProgressSystem* p = f.open();
    p->ChangePage(1);
    // Both numbers count positions in the data. The reminder is the first type of the group, so
    // "Workbook" is heading 2, and the review entry is third in its type even though the second
    // one went to writing.
    ProgressPreb* review = ProgressPreb::of(f.w("Listen 2/Review3"));
    QVERIFY(review);
    // This is checked while unit 501 is shown, so 502 can only have come from the link.
    QCOMPARE(review->Url, QStringLiteral("502")); // unit number 2 is the list's second unit
    QVERIFY(!p->Reminder->isHidden());
    QCOMPARE(p->ReminderText->text(), QStringLiteral("Practise ten minutes a day"));
    p->NextUnitBtn(); // the shown unit and lesson go with the hand-over
    f.tp.settle();
    // Changing the unit returns to the first page, so the homework page has to be chosen again.
    p->ChangePage(1);
    QTest::mouseClick(f.button("Listen 2/Review3"), Qt::LeftButton);
    // The wait image appears at the tap itself, before the events that change the screen are
    // processed.
    QVERIFY(!p->LoadingImage->isHidden());
    f.tp.settle();
    QCOMPARE(f.tp.screens->currentName(), QString(ScreenName::AudioCast));
    ControllerSystem* s = f.tp.session;
    QCOMPARE(s->SenceName, QString(ScreenName::AudioCast));
    // A review link opens a whole unit, so the flag is set, the course is the unit's Id, and the
    // name, book and clip are left empty or zero. Compare soundChooser, where one clip is chosen
    // and the flag is false.
    QVERIFY(s->Progress_AudioToBook);
    QCOMPARE(s->Progress_AudioCourse, 502);
    QCOMPARE(s->Progress_AudioName, QStringLiteral(""));
    QCOMPARE(s->Progress_AudioBook, 0);
    QCOMPARE(s->Progress_AudioClip, 0);
    QVERIFY(s->Progress_IsReturn);
    QCOMPARE(s->Progress_UnitIndex, 1);
    QCOMPARE(s->Progress_LessonIndex, 0);
    QCOMPARE(s->Progress_PageIndex, 1);
}

// Unit numbers run from 1 to the length of the list, so 5, 0 and "two" match no unit. The rows are
// still built but carry no target, and a tap must neither change the screen, nor mark a return,
// nor leave the wait image up.
void TestProgress::reviewWithoutUnitHasNoTarget() {
    Fixture f;
    ProgressSystem* p =
        f.open("[" +
               group(3, {type("Review", {entry("Past the end", mkLink("Review", "5")),
                                         entry("Unit zero", mkLink("Review", "0")),
                                         entry("Not a number", mkLink("Review", "two"))})}) +
               "]");
    p->ChangePage(1);
    for (int i = 1; i <= 3; ++i) {
        const QString path = QStringLiteral("Listen 1/Review%1").arg(i);
        QVERIFY(f.w(path));
        QCOMPARE(ProgressPreb::of(f.w(path))->Url, QString());
        QTest::mouseClick(f.button(path), Qt::LeftButton);
    }
    f.tp.settle();
    QCOMPARE(f.tp.screens->currentName(), QString(ScreenName::Progress));
    QVERIFY(!f.tp.session->Progress_IsReturn);
    QVERIFY(p->LoadingImage->isHidden());
}

// The backgrounds are listed as course, homework, games, and true means the empty-page background
// is shown.
void TestProgress::emptyPages_data() {
    QTest::addColumn<QByteArray>("lesson");
    QTest::addColumn<QList<bool>>("backgrounds");
    QTest::addColumn<int>("games");
    QTest::newRow("no groups at all") << QByteArray("[]") << QList<bool>{true, true, true} << 0;
    // A games group hides the background by being present, even with no types in it. Course and
    // homework have no group here, so theirs are shown.
    QTest::newRow("games group with no types")
        << "[" + group(4, {}) + "]" << QList<bool>{true, true, false} << 0;
    // With two games groups the last one replaces the first: the first holds one game, yet no game
    // rows are expected.
    QTest::newRow("last games group counts")
        << "[" + group(4, {type("Old", {entry("Old game", mkLink("Games", "1"))})}) + "," +
               group(4, {}) + "]"
        << QList<bool>{true, true, false} << 0;
    // Reminders do not count as homework, so the page is still treated as empty.
    QTest::newRow("homework of reminders only")
        << "[" + group(3, {type("Reminder 請記得", {entry("Read", mkLink("null", "null"))})}) + "]"
        << QList<bool>{true, true, true} << 0;
}

void TestProgress::emptyPages() {
    QFETCH(QByteArray, lesson);
    QFETCH(QList<bool>, backgrounds);
    QFETCH(int, games);
    Fixture f;
    ProgressSystem* p = f.open(lesson);
    QCOMPARE((QList<bool>{!p->ShowBg[0]->isHidden(), !p->ShowBg[1]->isHidden(),
                          !p->ShowBg[2]->isHidden()}),
             backgrounds);
    QCOMPARE(p->AllGameItem.size(), games);
}

void TestProgress::soundChooser() {
    Fixture f;
    ProgressSystem* p = f.open();
    QTest::mouseClick(f.button("TodayCourse 1/page1/SelectAudioBtn"), Qt::LeftButton);
    QVERIFY(!p->SelectAudioTool->isHidden());
    QCOMPARE(p->AllSelectAudioItem.size(), 2);
    // Rows follow the order of the links, so index 1 is the second link, clip 112. The values
    // checked after the tap are that link's course, book and clip: 501, 11 and 112.
    ProgressPreb* chant = ProgressPreb::of(p->AllSelectAudioItem[1]);
    QCOMPARE(chant->AudioNameText->text(), QStringLiteral("Hello chant"));
    QTest::mouseClick(qobject_cast<QAbstractButton*>(chant->row()), Qt::LeftButton);
    f.tp.settle();
    QCOMPARE(f.tp.screens->currentName(), QString(ScreenName::AudioCast));
    ControllerSystem* s = f.tp.session;
    QVERIFY(!s->Progress_AudioToBook);
    QCOMPARE(s->Progress_AudioName, QStringLiteral("Hello chant"));
    QCOMPARE((QList<int>{s->Progress_AudioCourse, s->Progress_AudioBook, s->Progress_AudioClip}),
             (QList<int>{501, 11, 112}));
    QVERIFY(s->Progress_IsReturn);
}

void TestProgress::soundChooserWithoutRight() {
    Fixture f;
    // The fixture grants this right, so it is withdrawn before the screen opens. The tap must then
    // show the prompt and stop before any chooser row is built or a return is marked.
    f.tp.session->UserRights.onLineSound = 0;
    ProgressSystem* p = f.open();
    QTest::mouseClick(f.button("TodayCourse 1/page1/SelectAudioBtn"), Qt::LeftButton);
    QVERIFY(!f.w("NoRightPrompt")->isHidden());
    QVERIFY(p->SelectAudioTool->isHidden());
    QVERIFY(p->AllSelectAudioItem.isEmpty());
    QVERIFY(!f.tp.session->Progress_IsReturn);
}

void TestProgress::returnToUnitLessonAndPage() {
    Fixture f;
    ProgressSystem* p = f.open();
    p->NextUnitBtn();
    f.tp.settle();
    QTest::mouseClick(f.button("Lesson 3"), Qt::LeftButton);
    f.tp.settle();
    QTest::mouseClick(f.button("PageBtn2"), Qt::LeftButton);
    // The first match for this name is the "Word game" entry, whose link target "2" becomes the
    // game type checked below.
    QTest::mouseClick(f.button("Game 1"), Qt::LeftButton);
    f.tp.settle();
    QCOMPARE(f.tp.screens->currentName(), QString(ScreenName::Game));
    ControllerSystem* s = f.tp.session;
    QCOMPARE(s->SenceName, QString(ScreenName::Game));
    QCOMPARE(s->Progress_GameType, 2);
    // Saved positions count from 0: the second unit is 1, "Lesson 3" is 2 and the third page is 2.
    QCOMPARE((QList<int>{s->Progress_UnitIndex, s->Progress_LessonIndex, s->Progress_PageIndex}),
             (QList<int>{1, 2, 2}));
    QVERIFY(s->Progress_IsReturn);

    // The game hands back to the schedule.
    const int before = f.tp.http.count();
    f.tp.screens->load(ScreenName::Progress);
    f.tp.settle();
    // The screen was loaded anew, so the instance is fetched again instead of using the pointer
    // from before the game.
    p = ProgressSystem::instance();
    // Exactly two requests: the unit list and one detail. The saved unit and lesson must be
    // applied before the first detail request, or lesson 1 of the first unit would be fetched as
    // well.
    QCOMPARE(f.tp.http.count(), before + 2);
    QCOMPARE(f.lastDetail(), QStringLiteral("https://api.test/api/appSchedule/getDetail/502/3"));
    QCOMPARE(p->UnitText->text(), QStringLiteral("Unit 2 Colours"));
    QVERIFY(!f.button("Lesson 3")->isEnabled());
    QVERIFY(!f.w("Game_Page")->isHidden());
    QVERIFY(f.w("Course_Page")->isHidden());
    QVERIFY(!f.button("PageBtn2")->isEnabled());
    QVERIFY(!f.w("PageBtnText1_2")->isHidden());
    // The mark is used up by the return, so a later load does not jump back to this position.
    QVERIFY(!s->Progress_IsReturn);
    // Later lesson changes start on the first page again.
    QTest::mouseClick(f.button("Lesson 1"), Qt::LeftButton);
    f.tp.settle();
    QVERIFY(!f.w("Course_Page")->isHidden());
    QVERIFY(f.button("Lesson 3")->isEnabled());
}

void TestProgress::webEntryFillsSignIn() {
    Fixture f;
    f.tp.log.lines.clear();
    f.open();
    // Both entries of the type are named "Game 1", since the number counts types and not entries.
    // The quiz is therefore picked as the second direct child with that name.
    ProgressPreb* quiz =
        ProgressPreb::of(f.tp.find("Progress/GameContent")
                             ->findChildren<QWidget*>("Game 1", Qt::FindDirectChildrenOnly)
                             .value(1));
    QCOMPARE(quiz->ButtonType, QStringLiteral("Address"));
    QTest::mouseClick(qobject_cast<QAbstractButton*>(quiz->row()), Qt::LeftButton);
    // Filled values are encoded, so a password cannot add to the query.
    QCOMPARE(f.tp.device.openedUrls, QStringList{"https://quiz.test/q?u=amy01&p=p%26ss%3D1"});
    // The log was emptied before opening, so these checks cover loading and the tap. The password
    // must not be logged in either its plain or its encoded form.
    QVERIFY(!f.tp.log.contains("p&ss"));
    QVERIFY(!f.tp.log.contains("p%26ss"));
    QCOMPARE(f.tp.screens->currentName(), QString(ScreenName::Progress));
    // Only web addresses are opened.
    quiz->Url = "file:///etc/passwd";
    quiz->ClickButton();
    QCOMPARE(f.tp.device.openedUrls.size(), 1);
}

// The routes are set here and not through open(), which would supply a good unit list. With the
// list refused, the wait image stays up, no lesson buttons are built, and no detail is requested
// because there is no unit to ask for.
void TestProgress::failedRequestsLeaveTheWaitUp() {
    Fixture f;
    f.tp.http.route("getList/", FakeReply::error(503));
    f.tp.screens->load(ScreenName::Progress);
    f.tp.settle();
    ProgressSystem* p = ProgressSystem::instance();
    QVERIFY(!p->LoadingImage->isHidden());
    QVERIFY(p->AllLessonItem.isEmpty());
    QVERIFY(f.tp.log.contains("Schedule units could not be loaded"));
    QCOMPARE(f.tp.http.find("getDetail").size(), 0);
}

// The generated moc file is included below because a class with Q_OBJECT is declared in this
// source file and not in a header.
QTEST_MAIN(TestProgress)
#include "tst_progress.moc"
