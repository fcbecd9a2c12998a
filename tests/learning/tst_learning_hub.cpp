// The unit hub: unit slots from the course reply, the content menu by rights, activity
// navigation, and the online-test links.
#include "app/ui/Widgets.h"
#include "learning/LearningScreens.h"
#include "learning/LearningSystem.h"
#include "learning/LearningUnitPreb.h"
#include "shell/GoSenceTool.h"
#include "testsupport/TestPlatform.h"
#include <QPushButton>
#include <QtTest>

using namespace zuvo;

namespace {

// visibleContent() joins the names in this order, so the visible column of contentButtons_data
// must list its buttons in the same order.
const char* const kContent[] = {"AudioCastBtn",  "PhonicsAnimBtn", "ConAnimBtn", "RhythmDanceBtn",
                                "VideoEBookBtn", "GameBtn",        "OLTBtn",     "HOTBtn"};

// The argument must itself be a JSON array, because it is spliced in as it stands: course("[]")
// gives one course entry whose datas is empty.
QByteArray course(const QByteArray& datas) {
    return "[{\"Id\":3,\"datas\":" + datas + "}]";
}

// A unit entry: `review` is written as given (so tests can send "0" as a string).
QByteArray unit(int id, const QByteArray& review) {
    return "{\"Id\":" + QByteArray::number(id) + ",\"review\":" + review + ",\"title\":\"Unit\"}";
}

// Fixture that each test builds for itself. The constructor fills the session and registers the
// screens. A test then sets rights and AnimType, opens the hub, answers the course request and
// taps a unit. Requests stay unanswered until the test replies to them, so it can look at the
// screen between any two replies.
struct Hub {
    TestPlatform tp;
    Hub() {
        // The course code comes back in the request path that answerCourse() matches, so the two
        // must change together. The account and password are what the test links are filled with;
        // the "&" in the password is there for testLinkFillsAccountAndPassword.
        tp.session->NowSubject = QStringLiteral("C100");
        tp.session->Account = QStringLiteral("S1001");
        tp.session->Password = QStringLiteral("pw&1");
        tp.session->Status = QStringLiteral("Student");
        tp.session->Status_ID = 9;
        registerLearningScreens(*tp.screens);
        // A plain target for the "any other name" row of activityRights, which expects to arrive
        // at a screen called Progress.
        tp.screens->registerScreen(QStringLiteral("Progress"), [](QWidget*) {
            auto* w = new QWidget;
            w->setObjectName(QStringLiteral("Progress"));
            return w;
        });
    }
    void open() { tp.screens->load(QStringLiteral("Learning")); }
    // The cast gives null for a widget that is not a QPushButton, and callers use the result
    // unchecked, so pass only names of push buttons on the hub.
    QPushButton* button(const QString& name) const {
        return qobject_cast<QPushButton*>(tp.find(QStringLiteral("Learning/") + name));
    }
    QPushButton* slot(int k) const {
        return button(QStringLiteral("UnitBtn") + QString::number(k));
    }
    QWidget* wait() const { return tp.find(QStringLiteral("Learning/Loading")); }
    // The hub must be open first, since this answers a request that opening it sends. The result
    // tells whether there was one to answer.
    bool answerCourse(const QByteArray& body) {
        return tp.http.replyTo(QStringLiteral("/api/appCourse/getCourseByCode/C100"),
                               FakeReply::json(body));
    }
    // Call it before openUnit(), so that the rights are in place when the content menu is shown.
    void grantAll() {
        Rights& r = tp.session->UserRights;
        r.onLineSound = r.animSpeech = r.animCoversation = r.animDancing = r.book = 1;
        r.gameType1 = r.gameType2 = r.gameType3 = r.OLT = r.HOT = 1;
    }
    // Opens the hub with two regular units (ids 11 and 12) and taps `unitButton`.
    void openUnit(int unitButton) {
        // The argument is a slot number, not a unit id: 1 opens id 11 and 2 opens id 12. On return
        // the unit's two test-link requests are still waiting for replies.
        open();
        // The reply has to come before the tap, because it is what gives a slot its unit id; until
        // then slot 1 carries "1" as its UnitIndex.
        answerCourse(
            course("[{\"type\":\"0\",\"units\":[" + unit(11, "0") + "," + unit(12, "0") + "]}]"));
        QTest::mouseClick(slot(unitButton), Qt::LeftButton);
    }
    QString visibleContent() const {
        QStringList out;
        // isHidden() looks at the button's own state, while isVisible() would also be false
        // whenever a parent is not shown.
        for (const char* n : kContent)
            if (!button(QString::fromLatin1(n))->isHidden()) out << QString::fromLatin1(n);
        return out.join(',');
    }
};

} // namespace

// Drives the hub through its buttons and LearningSystem, with HTTP, device and media replaced by
// the test platform. The tests follow the user's path: the course reply fills the slots, a slot
// opens the content menu, and a menu entry leads to a screen or a web link. The session carries
// the chosen unit and animation kind across these steps.
class LearningHubTest : public QObject {
    Q_OBJECT
  private slots:
    void unitSlots_data();
    void unitSlots();
    void noUnitShowsEmptyState();
    void returnFromActivityReopensUnit();
    void contentButtons_data();
    void contentButtons();
    void activityRights_data();
    void activityRights();
    void animationButtonSetsKindBeforeRightCheck();
    void testLinkRepliesInEitherOrder_data();
    void testLinkRepliesInEitherOrder();
    void testLinkFillsAccountAndPassword();
    void testLinkNotYetArrivedOrNotWeb();
    void lateLinkOfEarlierUnitIsDropped();
};

// Each row holds a whole course reply. In ids, position n belongs to slot n, and an empty item
// stands for a slot that is hidden.
void LearningHubTest::unitSlots_data() {
    QTest::addColumn<QByteArray>("datas");
    QTest::addColumn<QString>("visible"); // slot numbers left visible
    QTest::addColumn<QString>("ids");     // UnitIndex of slots 1..n filled

    const QByteArray all = "1,2,3,4,5,6,7,8,9,10,11,12,13,14,15";
    // Unit 13 is a review unit and is passed over without using up a slot, so 14 moves into slot 3
    // and slots 4 to 15 are hidden.
    QTest::newRow("review units take no slot")
        << course("[{\"type\":\"0\",\"units\":[" + unit(11, "0") + "," + unit(12, "0") + "," +
                  unit(13, "1") + "," + unit(14, "0") + "]}]")
        << "1,2,3"
        << "11,12,14";
    // Only the string "0" marks a lesson entry. With no such entry the slots are left as they
    // were, so all 15 stay visible here.
    QTest::newRow("type as the number 0 lists nothing")
        << course("[{\"type\":0,\"units\":[" + unit(11, "0") + "]}]") << QString(all) << "";
    QTest::newRow("empty datas hides nothing") << course("[]") << QString(all) << "";
    // The comparison is strict the other way round for review: it must be the number 0. Unit 11 is
    // therefore skipped and 12 takes slot 1.
    QTest::newRow("review as the string \"0\" is not a regular unit")
        << course("[{\"type\":\"0\",\"units\":[" + unit(11, "\"0\"") + "," + unit(12, "0") + "]}]")
        << "1"
        << "12";
    // Unlike a review unit, an entry without Id does use up its slot: slot 2 is hidden and 13
    // stays in slot 3 instead of moving up.
    QTest::newRow("a unit without Id hides its slot")
        << course("[{\"type\":\"0\",\"units\":[" + unit(11, "0") + ",{\"review\":1}," +
                  unit(13, "0") + "]}]")
        << "1,3"
        << "11,,13";
    // The entry of type "1" is passed over, the first one of type "0" supplies unit 11, and the
    // later one with unit 21 is ignored.
    QTest::newRow("only the first lesson entry supplies units")
        << course("[{\"type\":\"1\",\"units\":[" + unit(90, "0") +
                  "]},{\"type\":\"0\",\"units\":[" + unit(11, "0") +
                  "]},{\"type\":\"0\",\"units\":[" + unit(21, "0") + "]}]")
        << "1"
        << "11";
    // Twenty units with ids 101 to 120, five more than there are slots; 116 to 120 must be dropped
    // without disturbing the first fifteen.
    QByteArray many;
    for (int i = 1; i <= 20; ++i)
        many += (i > 1 ? "," : "") + unit(100 + i, "0");
    QTest::newRow("at most 15 units")
        << course("[{\"type\":\"0\",\"units\":[" + many + "]}]") << QString(all)
        << "101,102,103,104,105,106,107,108,109,110,111,112,113,114,115";
}

void LearningHubTest::unitSlots() {
    QFETCH(QByteArray, datas);
    QFETCH(QString, visible);
    QFETCH(QString, ids);
    Hub hub;
    hub.open();
    // Show every slot first, as a layout that lays them out visible would: hiding must be seen.
    for (int k = 1; k <= 15; ++k)
        hub.slot(k)->show();
    // Loading covers the time between the course request and its reply; the last check of this
    // test sees it gone again.
    QVERIFY(!hub.wait()->isHidden());
    QVERIFY(hub.answerCourse(datas));

    QStringList shown;
    for (int k = 1; k <= 15; ++k)
        if (!hub.slot(k)->isHidden()) shown << QString::number(k);
    QCOMPARE(shown.join(','), visible);
    // Splitting an empty string gives a list with one empty item, not an empty list. Without this
    // case the check for an untouched slot 1 below would never run.
    const QStringList want = ids.isEmpty() ? QStringList() : ids.split(',');
    for (int k = 1; k <= want.size(); ++k) {
        if (want[k - 1].isEmpty()) continue; // a hidden slot
        // UnitIndex is the id from the course, while UnitName and the button text come from the
        // slot number. In the first row slot 3 holds id 14 but is named "3" and reads "Unit 3".
        auto* preb = LearningUnitPreb::of(hub.slot(k));
        QCOMPARE(preb->UnitIndex, want[k - 1]);
        QCOMPARE(preb->UnitName, QString::number(k));
        QCOMPARE(hub.slot(k)->text(), QStringLiteral("Unit %1").arg(k));
    }
    // When the reply lists no unit, slot 1 must keep the value it had before the reply.
    if (want.isEmpty()) QCOMPARE(LearningUnitPreb::of(hub.slot(1))->UnitIndex, QStringLiteral("1"));
    QVERIFY(hub.wait()->isHidden());
}

// An empty reply does not hide slots, as unitSlots shows. Here they are hidden because they start
// that way and this test never shows them.
void LearningHubTest::noUnitShowsEmptyState() {
    Hub hub;
    hub.open();
    QVERIFY(hub.tp.find("Learning/UnitEmpty")->isHidden());
    hub.answerCourse(course("[]"));
    QVERIFY(!hub.tp.find("Learning/UnitEmpty")->isHidden());
    for (int k = 1; k <= 15; ++k)
        QVERIFY(hub.slot(k)->isHidden());
}

// Opens unit 2, enters an activity and comes back. The session remembers the unit, so the hub goes
// straight to its content menu once the course has been answered again, instead of stopping at the
// unit list.
void LearningHubTest::returnFromActivityReopensUnit() {
    Hub hub;
    hub.grantAll();
    hub.tp.device.current = Orientation::Landscape; // as an animation screen leaves it
    hub.openUnit(2);
    QCOMPARE(hub.tp.device.orientation(), Orientation::Portrait);
    // The session keeps both numbers of the unit: its course id, and the slot number, which starts
    // at 1.
    QCOMPARE(hub.tp.session->NowUnit, QStringLiteral("12"));
    QCOMPARE(hub.tp.session->skipUnitIndex, 2);
    hub.tp.http.replyTo("webPath/12/OLT",
                        FakeReply::json("[{\"urlPath\":\"https://olt.test/a\"}]"));
    hub.tp.http.replyTo("webPath/12/HOT",
                        FakeReply::json("[{\"urlPath\":\"https://hot.test/a\"}]"));

    // Into the songs-and-sounds player and back, as the user does.
    QTest::mouseClick(hub.button("AudioCastBtn"), Qt::LeftButton);
    hub.tp.settle();
    QCOMPARE(hub.tp.screens->currentName(), QStringLiteral("AudioCast"));
    QVERIFY(hub.tp.log.contains(QStringLiteral("AudioCast 讀取該場景。")));
    QVERIFY(hub.tp.http.wasSent("/api/appOnlineSound/getSound/12"));
    hub.tp.http.replyTo("getSound/12", FakeReply::json("[]"));
    QTest::mouseClick(qobject_cast<QPushButton*>(hub.tp.find("AudioCast/BackBtn")), Qt::LeftButton);
    hub.tp.settle();
    QCOMPARE(hub.tp.screens->currentName(), QStringLiteral("Learning"));
    // The flag is set on the way back and used once: after the course reply it is cleared, so a
    // later visit would start at the unit list.
    QVERIFY(hub.tp.session->skipUnitSelect);

    // The count includes the requests of the first visit, so it is taken just before the reply
    // that reopens the unit. Reopening must add exactly two, one for OLT and one for HOT.
    const int links = int(hub.tp.http.find("webPath/12/").size());
    hub.answerCourse(
        course("[{\"type\":\"0\",\"units\":[" + unit(11, "0") + "," + unit(12, "0") + "]}]"));
    QVERIFY(!hub.tp.find("Learning/SelectLearningContent")->isHidden());
    QVERIFY(hub.tp.find("Learning/SelectUnitContent")->isHidden());
    QCOMPARE(textOf(hub.tp.find("Learning/UnitNameText")), QStringLiteral("Unit 2"));
    QCOMPARE(hub.tp.session->NowUnit, QStringLiteral("12"));
    QVERIFY(!hub.tp.session->skipUnitSelect);
    QCOMPARE(int(hub.tp.http.find("webPath/12/").size()), links + 2);
    // A tap on a unit keeps Loading up until both links are in; reopening after an activity does
    // not make the user wait for them.
    QVERIFY(hub.wait()->isHidden()); // the links come in the background

    // The back control returns to the unit list.
    QTest::mouseClick(hub.button("UnitBackBtn"), Qt::LeftButton);
    QVERIFY(!hub.tp.find("Learning/SelectUnitContent")->isHidden());
    QVERIFY(hub.tp.find("Learning/SelectLearningContent")->isHidden());
}

// AnimType names the course's own animation: 0 phonics, 1 conversation, 2 rhythm. Only that kind's
// button depends on its right; the other two animation buttons stay whatever the rights are. The
// remaining buttons each follow their own right.
void LearningHubTest::contentButtons_data() {
    QTest::addColumn<QString>("grant"); // rights set to 1
    QTest::addColumn<int>("animType");
    QTest::addColumn<QString>("visible");
    QTest::newRow("every right") << "onLineSound,animSpeech,animCoversation,animDancing,book,"
                                    "gameType1,gameType2,gameType3,OLT,HOT"
                                 << 0
                                 << "AudioCastBtn,PhonicsAnimBtn,ConAnimBtn,RhythmDanceBtn,"
                                    "VideoEBookBtn,GameBtn,OLTBtn,HOTBtn";
    QTest::newRow("no right: only the course's animation goes")
        << "" << 0 << "ConAnimBtn,RhythmDanceBtn";
    // The phonics button stays although animSpeech is missing, because phonics is not this
    // course's animation. animationButtonSetsKindBeforeRightCheck covers what a tap on it does.
    QTest::newRow("conversation course without phonics right keeps phonics")
        << "animCoversation" << 1 << "PhonicsAnimBtn,ConAnimBtn,RhythmDanceBtn";
    QTest::newRow("rhythm course without its right")
        << "animSpeech,animCoversation" << 2 << "PhonicsAnimBtn,ConAnimBtn";
    // Any one of the three game rights is enough for the single games button.
    QTest::newRow("one game right shows the games")
        << "gameType3" << 0 << "ConAnimBtn,RhythmDanceBtn,GameBtn";
    QTest::newRow("sound, book and tests") << "onLineSound,book,OLT,HOT" << 1
                                           << "AudioCastBtn,PhonicsAnimBtn,RhythmDanceBtn,"
                                              "VideoEBookBtn,OLTBtn,HOTBtn";
}

// Sets the named rights to 1 by comparing each name with the keys that Rights::fields() passes in.
// An empty string grants nothing. A name that matches no key is ignored silently, so rows must use
// the exact spelling of the keys.
static void grant(Rights& r, const QString& names) {
    for (const QString& n : names.split(',', Qt::SkipEmptyParts)) {
        auto set = [&](const char* key, int& field) {
            if (n == QLatin1String(key)) field = 1;
        };
        r.fields(set);
    }
}

void LearningHubTest::contentButtons() {
    // This local variable hides the function of the same name, which is why the call below is
    // written with a leading "::".
    QFETCH(QString, grant);
    QFETCH(int, animType);
    QFETCH(QString, visible);
    Hub hub;
    ::grant(hub.tp.session->UserRights, grant);
    hub.tp.session->AnimType = animType;
    hub.openUnit(1);
    QCOMPARE(hub.visibleContent(), visible);
}

// Refused rows mostly grant some other right, so they show that the matching one is needed. For
// VideoCast the right depends on animType: 0 asks for animSpeech, 1 for animCoversation, 2 for
// animDancing, and 7 for none.
void LearningHubTest::activityRights_data() {
    QTest::addColumn<QString>("scene");
    QTest::addColumn<QString>("grant");
    QTest::addColumn<int>("animType");
    QTest::addColumn<bool>("allowed");
    QTest::newRow("sounds with right") << "AudioCast"
                                       << "onLineSound" << 0 << true;
    QTest::newRow("sounds without right") << "AudioCast"
                                          << "book" << 0 << false;
    QTest::newRow("phonics needs animSpeech") << "VideoCast"
                                              << "animCoversation" << 0 << false;
    QTest::newRow("conversation needs animCoversation") << "VideoCast"
                                                        << "animCoversation" << 1 << true;
    QTest::newRow("rhythm needs animDancing") << "VideoCast"
                                              << "animSpeech" << 2 << false;
    QTest::newRow("other animation kinds need nothing") << "VideoCast"
                                                        << "" << 7 << true;
    QTest::newRow("e-book") << "VideoEBook"
                            << "book" << 0 << true;
    QTest::newRow("e-book without right") << "VideoEBook"
                                          << "onLineSound" << 0 << false;
    QTest::newRow("games with game 3 only") << "Game"
                                            << "gameType3" << 0 << true;
    QTest::newRow("games without any") << "Game"
                                       << "onLineSound" << 0 << false;
    QTest::newRow("listening test") << "OLT"
                                    << "HOT" << 0 << false;
    QTest::newRow("assessment") << "HOT"
                                << "HOT" << 0 << true;
    QTest::newRow("any other name") << "Progress"
                                    << "" << 0 << true;
}

void LearningHubTest::activityRights() {
    QFETCH(QString, scene);
    QFETCH(QString, grant);
    QFETCH(int, animType);
    QFETCH(bool, allowed);
    Hub hub;
    ::grant(hub.tp.session->UserRights, grant);
    hub.tp.session->AnimType = animType;
    hub.openUnit(1);
    // Both links must be in before navigating: a missing link opens nothing, which would look the
    // same as a refusal in the count of opened addresses.
    hub.tp.http.replyTo("webPath/11/OLT",
                        FakeReply::json("[{\"urlPath\":\"https://olt.test/x\"}]"));
    hub.tp.http.replyTo("webPath/11/HOT",
                        FakeReply::json("[{\"urlPath\":\"https://hot.test/x\"}]"));

    // Called directly because the menu hides buttons whose right is missing, and because an
    // animation button would overwrite the row's animType.
    LearningSystem::instane()->GoToSence(scene);
    QCOMPARE(hub.tp.find("Learning/NoRightPrompt")->isVisible(), !allowed);
    const bool isLink = scene == QLatin1String("OLT") || scene == QLatin1String("HOT");
    // There are three outcomes. A refusal shows the prompt only, an allowed OLT or HOT opens one
    // address and leaves the hub in place, and any other allowed name logs the load and changes
    // the screen.
    QCOMPARE(hub.tp.device.openedUrls.size(), allowed && isLink ? 1 : 0);
    QCOMPARE(hub.tp.log.contains(scene + QStringLiteral(" 讀取該場景。")), allowed && !isLink);
    // The prompt, address and log are there at once, but the screen change needs settling.
    // Checking the name only afterwards also catches a change that should not have started.
    hub.tp.settle();
    const QString expected = allowed && !isLink ? scene : QStringLiteral("Learning");
    QCOMPARE(hub.tp.screens->currentName(), expected);
}

// With AnimType 1 and its right granted, the phonics button is visible. The tap must set AnimType
// to 0 first, so that the check asks for animSpeech and refuses. Checking first would test
// animCoversation and let the user through.
void LearningHubTest::animationButtonSetsKindBeforeRightCheck() {
    Hub hub;
    hub.tp.session->UserRights.animCoversation = 1;
    hub.tp.session->AnimType = 1;
    hub.openUnit(1);
    QVERIFY(!hub.button("PhonicsAnimBtn")->isHidden());
    QTest::mouseClick(hub.button("PhonicsAnimBtn"), Qt::LeftButton);
    QCOMPARE(hub.tp.session->AnimType, 0);
    QVERIFY(hub.tp.find("Learning/NoRightPrompt")->isVisible());
    hub.tp.settle();
    QCOMPARE(hub.tp.screens->currentName(), QStringLiteral("Learning"));
}

void LearningHubTest::testLinkRepliesInEitherOrder_data() {
    QTest::addColumn<bool>("hotFirst");
    QTest::newRow("listening test first") << false;
    QTest::newRow("assessment first") << true;
}

// The requests go out in a fixed order but may be answered in either. Loading stays until both are
// in, and each link must land in its own field.
void LearningHubTest::testLinkRepliesInEitherOrder() {
    QFETCH(bool, hotFirst);
    Hub hub;
    hub.openUnit(1);
    auto* hub1 = LearningSystem::instane();
    QVERIFY(!hub.wait()->isHidden());
    const QList<int> links = hub.tp.http.find("/api/appCourse/webPath/11/");
    QCOMPARE(links.size(), 2);
    QVERIFY(hub.tp.http.sent()[links[0]].url.endsWith("/OLT")); // listening test first
    const char* first = hotFirst ? "webPath/11/HOT" : "webPath/11/OLT";
    const char* second = hotFirst ? "webPath/11/OLT" : "webPath/11/HOT";
    hub.tp.http.replyTo(first, FakeReply::json(hotFirst ? "[{\"urlPath\":\"https://h\"}]"
                                                        : "[{\"urlPath\":\"https://o\"}]"));
    QVERIFY(!hub.wait()->isHidden());
    // The number of links received so far: 1 after the first reply, then back to 0 once the second
    // completes the pair.
    QCOMPARE(hub1->PathIsDownloadOK, 1);
    hub.tp.http.replyTo(second, FakeReply::json(hotFirst ? "[{\"urlPath\":\"https://o\"}]"
                                                         : "[{\"urlPath\":\"https://h\"}]"));
    QVERIFY(hub.wait()->isHidden());
    QCOMPARE(hub1->PathIsDownloadOK, 0);
    QCOMPARE(hub1->OLTPath, QStringLiteral("https://o"));
    QCOMPARE(hub1->HOTPath, QStringLiteral("https://h"));
}

// Every [SID] becomes the account, even twice in one link, and [SPW] becomes the encoded password:
// "pw&1" turns into "pw%261".
void LearningHubTest::testLinkFillsAccountAndPassword() {
    Hub hub;
    hub.grantAll();
    hub.openUnit(1);
    hub.tp.http.replyTo(
        "webPath/11/OLT",
        FakeReply::json(
            "[{\"urlPath\":\"https://olt.test/test/Portal.aspx?sid=[SID]&user=[SID]&pw=[SPW]\"}]"));
    hub.tp.http.replyTo("webPath/11/HOT",
                        FakeReply::json("[{\"urlPath\":\"https://hot.test/[SID]\"}]"));
    QTest::mouseClick(hub.button("OLTBtn"), Qt::LeftButton);
    QTest::mouseClick(hub.button("HOTBtn"), Qt::LeftButton);
    // A password with "&" is encoded so it cannot add a field to the link.
    QCOMPARE(hub.tp.device.openedUrls,
             QStringList({"https://olt.test/test/Portal.aspx?sid=S1001&user=S1001&pw=pw%261",
                          "https://hot.test/S1001"}));
    QCOMPARE(hub.tp.screens->currentName(), QStringLiteral("Learning"));
    // A filled link contains the password, so neither its plain nor its encoded form may reach the
    // log, nor the host of the link.
    QVERIFY(!hub.tp.log.contains(QStringLiteral("pw&1")));
    QVERIFY(!hub.tp.log.contains(QStringLiteral("pw%261")));
    QVERIFY(!hub.tp.log.contains(QStringLiteral("olt.test")));
}

// A tap opens nothing while the link is missing, and nothing either when the link that arrived has
// a scheme such as javascript or file.
void LearningHubTest::testLinkNotYetArrivedOrNotWeb() {
    Hub hub;
    hub.grantAll();
    hub.openUnit(1);
    QTest::mouseClick(hub.button("OLTBtn"), Qt::LeftButton); // nothing has arrived yet
    QVERIFY(hub.tp.device.openedUrls.isEmpty());
    hub.tp.http.replyTo("webPath/11/OLT",
                        FakeReply::json("[{\"urlPath\":\"javascript:alert([SPW])\"}]"));
    hub.tp.http.replyTo("webPath/11/HOT",
                        FakeReply::json("[{\"urlPath\":\"file:///etc/passwd\"}]"));
    QTest::mouseClick(hub.button("OLTBtn"), Qt::LeftButton);
    QTest::mouseClick(hub.button("HOTBtn"), Qt::LeftButton);
    QVERIFY(hub.tp.device.openedUrls.isEmpty());
    QVERIFY(hub.tp.log.contains(QStringLiteral("not a web address")));
}

// Replies to unit 1 arrive mixed with those to unit 2. They must neither overwrite unit 2's links
// nor count towards its pair.
void LearningHubTest::lateLinkOfEarlierUnitIsDropped() {
    Hub hub;
    hub.grantAll();
    hub.openUnit(1);
    // Back to the list and into unit 2 before unit 1's links arrive.
    QTest::mouseClick(hub.button("UnitBackBtn"), Qt::LeftButton);
    // The slot number comes first and the course id second, the same pair that a slot holds as
    // UnitName and UnitIndex.
    LearningSystem::instane()->OpenSelectLearning(QStringLiteral("2"), QStringLiteral("12"));
    hub.tp.http.replyTo("webPath/11/OLT", FakeReply::json("[{\"urlPath\":\"https://old\"}]"));
    hub.tp.http.replyTo("webPath/12/OLT", FakeReply::json("[{\"urlPath\":\"https://new\"}]"));
    // Two replies are in, but only one belongs to unit 2. If the old one counted, the pair would
    // seem complete and Loading would vanish here.
    QVERIFY(!hub.wait()->isHidden());
    hub.tp.http.replyTo("webPath/11/HOT", FakeReply::json("[{\"urlPath\":\"https://old\"}]"));
    QVERIFY(!hub.wait()->isHidden());
    hub.tp.http.replyTo("webPath/12/HOT", FakeReply::json("[{\"urlPath\":\"https://new2\"}]"));
    QVERIFY(hub.wait()->isHidden());
    QCOMPARE(LearningSystem::instane()->OLTPath, QStringLiteral("https://new"));
    QCOMPARE(LearningSystem::instane()->HOTPath, QStringLiteral("https://new2"));
}

// The test class is declared in a .cpp file, so its moc output has to be included after it.
QTEST_MAIN(LearningHubTest)
#include "tst_learning_hub.moc"
