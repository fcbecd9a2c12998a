// The student's messages screen: entries, badges, lists, rows, pull to refresh, navigation.
#include "MessageFixture.h"
#include "app/ui/StyleSheet.h"
#include "messages/RefreshControl.h"
#include "messages/ui/MessageTemplates.h"
#include "testsupport/Finger.h"
#include <QFile>
#include <QScopeGuard>
#include <QScrollArea>
#include <QScroller>
#include <QStringEncoder>

using namespace zuvo;

// Drives the student's messages screen as a user would, with clicks, drags and touches, while fake
// HTTP replies and a test clock stand in for the server and real time. A test usually opens the
// screen, opens a list, answers its request and advances the clock until the rows appear, then
// checks widgets, sent requests or the log. The manager's nowSectionIndex follows the depth: 1 for
// the main page, 2 for a list, 3 for a detail. Each test builds its own fixture, so screen and
// session state do not carry over; the application style sheet and the teacher factory outlive a
// fixture and are reset by the tests that set them.
class TstStudentMessages : public QObject {
    Q_OBJECT
  private slots:
    void badges_data();
    void badges();
    void countFailureKeepsBadges();
    void entriesByRights_data();
    void entriesByRights();
    void listRequestAndRightsFilter();
    void rowsShowTitlesDatesAndMarks();
    void listIsReadInItsCharacterSet_data();
    void listIsReadInItsCharacterSet();
    void longTitleIsShortenedToItsLabel();
    void rowLooksAsTheStyleSheetSays();
    void rowsAppearAfterTheWait();
    void failedListShowsNotice();
    void openingMarksReadAndRecounts();
    void markReadFailureOnlyLogs();
    void exitGoesBackLevelByLevel();
    void pullIndicator_data();
    void pullIndicator();
    void pullToRefreshReloads();
    void pullStartingOnARowDoesNotOpenIt();
    void fingerFlicksPullsAndTaps();
    void fingerPullsAShortList();
    void replyAfterLeavingDoesNothing();
    void reopenedListGetsOneCopy();
    void nonStudentSeesFrameOnly();
};

// Places 0 and 1 feed the class badge, 2 and 3 the school badge, and the fifth number the menu
// badge. In each row an empty text means that the badge must be hidden.
void TstStudentMessages::badges_data() {
    QTest::addColumn<QByteArray>("counts");
    QTest::addColumn<QString>("classBadge"); // "" = hidden
    QTest::addColumn<QString>("schoolBadge");
    QTest::addColumn<QString>("screenBadge");
    QTest::newRow("class surveys only") << QByteArray("[0,2,0,0,2]") << "2"
                                        << ""
                                        << "2";
    QTest::newRow("all zero") << QByteArray("[0,0,0,0,0]") << ""
                              << ""
                              << "";
    // 1 + 2 gives 3 for the class and 3 + 4 gives 7 for the school, while 10 is taken from the
    // reply as it stands.
    QTest::newRow("both entries summed") << QByteArray("[1,2,3,4,10]") << "3"
                                         << "7"
                                         << "10";
    // The third value, c, is at place 2 and so counts for the school entry, just as it would in an
    // array.
    QTest::newRow("object in key order") << QByteArray(R"({"a":0,"b":0,"c":5,"d":0,"e":5})") << ""
                                         << "5"
                                         << "5";
}

void TstStudentMessages::badges() {
    QFETCH(QByteArray, counts);
    QFETCH(QString, classBadge);
    QFETCH(QString, schoolBadge);
    QFETCH(QString, screenBadge);
    MsgFixture f;
    f.open(counts);
    const int u = f.tp.http.last(QStringLiteral("unreadCount/"));
    QCOMPARE(f.tp.http.sent()[u].url,
             QStringLiteral("https://api.test/api/appMessage/unreadCount/B01/C01/s1001"));
    // A QCOMPARE that fails in here leaves the lambda and not the test, so the later badges are
    // still checked and reported. isHidden() reads the badge's own flag; isVisible() would also
    // depend on its parents.
    auto check = [&](const char* badge, const char* label, const QString& want) {
        QWidget* b = f.w(QString::fromLatin1(badge));
        QCOMPARE(!b->isHidden(), !want.isEmpty());
        if (!want.isEmpty()) QCOMPARE(textOf(f.w(QString::fromLatin1(label))), want);
    };
    check("ClassBadge", "ClassBadgeText", classBadge);
    check("SchoolBadge", "SchoolBadgeText", schoolBadge);
    check("PromptMessage", "PremptMessageText", screenBadge);
    // Takes the expected total from the array text: behind the last comma of "[1,2,3,4,10]" stands
    // "10]", and chopping the bracket leaves "10". The object row has no such ending, so its 5 is
    // written out.
    QCOMPARE(f.tp.session->MsgCount,
             QString::fromLatin1(counts.startsWith('[')
                                     ? counts.mid(counts.lastIndexOf(',') + 1).chopped(1)
                                     : QByteArray("5")));
}

void TstStudentMessages::countFailureKeepsBadges() {
    MsgFixture f;
    f.open("[1,0,0,0,1]");
    // Without the route set up by open(), the next count request stays pending until the test
    // answers it, here with an error.
    f.tp.http.clearRoutes();
    f.mgr()->getMsgCount();
    QVERIFY(f.tp.http.replyTo(QStringLiteral("unreadCount/"), FakeReply::error(500)));
    // The badge still shows the 1 from the first reply: a failed request must not be taken for
    // zero unread messages.
    QVERIFY(!f.w(QStringLiteral("ClassBadge"))->isHidden());
    QCOMPARE(textOf(f.w(QStringLiteral("ClassBadgeText"))), QStringLiteral("1"));
    QVERIFY(f.tp.log.contains(QStringLiteral("Unread count failed")));
    // A reply that is not five numbers changes nothing either.
    f.mgr()->getMsgCount();
    QVERIFY(f.tp.http.replyTo(QStringLiteral("unreadCount/"), FakeReply::json("[]")));
    QVERIFY(!f.w(QStringLiteral("ClassBadge"))->isHidden());
    // "[]" is well-formed JSON but has no counts, so the session total has to survive it just like
    // the badges.
    QCOMPARE(f.tp.session->MsgCount, QStringLiteral("1"));
}

// An entry is shown when either right is 1 and hidden when both are 0, since one list holds both
// messages and surveys.
void TstStudentMessages::entriesByRights_data() {
    QTest::addColumn<int>("view");
    QTest::addColumn<int>("voteView");
    QTest::addColumn<bool>("shown");
    QTest::newRow("messages only") << 1 << 0 << true;
    QTest::newRow("surveys only") << 0 << 1 << true;
    QTest::newRow("neither") << 0 << 0 << false;
    // The value 2 is neither a yes nor a no, so nothing switches the entries and they stay shown.
    QTest::newRow("odd values keep the screen's state") << 2 << 2 << true;
}

void TstStudentMessages::entriesByRights() {
    QFETCH(int, view);
    QFETCH(int, voteView);
    QFETCH(bool, shown);
    MsgFixture f;
    Rights& r = f.tp.session->UserRights;
    // The rights must be in the session before open(), because the entries are checked straight
    // after it. Class and school get equal values, so both buttons must agree.
    r.messageClass_view = r.messageSchool_view = view;
    r.messageClassVote_view = r.messageSchoolVote_view = voteView;
    f.open();
    QCOMPARE(!f.w(QStringLiteral("classBtn"))->isHidden(), shown);
    QCOMPARE(!f.w(QStringLiteral("schoolBtn"))->isHidden(), shown);
}

void TstStudentMessages::listRequestAndRightsFilter() {
    MsgFixture f;
    // Leaves the student with the class message right but without the class survey right, which is
    // what makes the filter visible below.
    f.tp.session->UserRights.messageClassVote_view = 0;
    f.open();
    QTest::mouseClick(f.w(QStringLiteral("classBtn")), Qt::LeftButton);
    const int i = f.tp.http.last(QStringLiteral("getMessagesForStudent"));
    // Stops the test here if no list request went out, before the index is used on the sent
    // requests.
    QVERIFY(i >= 0);
    const SentRequest& req = f.tp.http.sent()[i];
    QCOMPARE(req.method, QByteArray("POST"));
    QCOMPARE(
        req.url,
        QStringLiteral("https://api.test/api/appMessage/"
                       "getMessagesForStudent?BranchCode=B01&ClassCode=C01&kind=0&userId=s1001"));
    // The same four fields travel twice, in the query and in the form body. Both are compared, so
    // a change to one alone shows up.
    QCOMPARE(req.fieldNames(), QStringList({"BranchCode", "ClassCode", "kind", "userId"}));
    QCOMPARE(req.body, QByteArray("BranchCode=B01&ClassCode=C01&kind=0&userId=s1001"));
    // A survey is dropped without the survey right; a type written as text is no survey.
    const QByteArray list = "[" + entry(1, 0, "Message") + "," + entry(2, 1, "Survey") + "," +
                            entry(3, 0, "Text type").replace("\"type\":0", "\"type\":\"1\"") + "]";
    QVERIFY(f.tp.http.replyTo(QStringLiteral("getMessagesForStudent"), FakeReply::json(list)));
    // The rows wait about a second and a half after the reply, so the clock has to pass that point
    // before they can be counted.
    f.tp.advance(1.6);
    QCOMPARE(f.mgr()->ClassList.size(), 2);
    QCOMPARE(f.mgr()->ClassList[0].shell_id, QStringLiteral("1"));
    // Entry 3 has the text "1" as its type, not the number 1. It counts as a message and stays,
    // while the real survey 2 is gone.
    QCOMPARE(f.mgr()->ClassList[1].shell_id, QStringLiteral("3"));
    QCOMPARE(f.rows().size(), 2);

    // The school list asks with kind 1 and filters by the school rights.
    f.mgr()->Exit();
    f.tp.session->UserRights.messageSchool_view = 0;
    // The rights are now the other way round for the school: message 7 must go and survey 8 must
    // stay. Leaving the class list first returns the screen to the main page, where the entries
    // are.
    f.openList("[" + entry(7, 0, "School message") + "," + entry(8, 1, "School survey") + "]", 1);
    // The search text includes both ampersands, so a longer number such as kind=10 would not
    // match.
    QVERIFY(f.tp.http.sent()[f.tp.http.last(QStringLiteral("getMessagesForStudent"))].url.contains(
        QStringLiteral("&kind=1&")));
    QCOMPARE(f.mgr()->SchoolList.size(), 1);
    QCOMPARE(f.mgr()->SchoolList[0].shell_id, QStringLiteral("8"));
}

void TstStudentMessages::rowsShowTitlesDatesAndMarks() {
    MsgFixture f;
    f.open();
    // The reply's escaped line breaks are removed before parsing.
    const QByteArray list =
        "[" + entry(1, 1, "  Trip\\nvote", "1", "0") + "," + entry(2, 0, "News\\r", "0", "1") + "]";
    f.openList(list);
    const auto rows = f.rows();
    QCOMPARE(rows.size(), 2);
    // The cast gives null for a button that is not a MessageRow, which is why both rows are
    // checked before their texts are read.
    auto row = [&rows](int i) { return qobject_cast<MessageRow*>(rows[i]); };
    QVERIFY(row(0) && row(1));
    // The leading spaces go, the survey prefix is added, and the escaped line break vanishes
    // without leaving a space, so "Trip" and "vote" join up.
    QCOMPARE(row(0)->title(), QStringLiteral("【Survey】Tripvote"));
    QCOMPARE(row(0)->date(), QStringLiteral("2026-12-01"));
    QCOMPARE(row(1)->title(), QStringLiteral("News"));
    // What a screen reader says for a row.
    QCOMPARE(rows[0]->accessibleName(), QStringLiteral("【Survey】Tripvote, 2026-12-01"));
    auto markOf = [](QWidget* row) { return qobject_cast<MessageRow*>(row)->markColor(); };
    // The first entry is marked as read and not pinned, the second as unread and pinned, so a
    // mix-up of the two flags would fail in both rows.
    QCOMPARE(markOf(rows[0]), QColor(55, 55, 55, 90));
    QCOMPARE(markOf(rows[1]), MarkDot::unreadColor());
    auto picOf = [](QWidget* row) { return qobject_cast<MessageRow*>(row)->picture().cacheKey(); };
    // Copies of a pixmap share one cache key, so equal keys prove that the row uses the manager's
    // own pinned picture and not a look-alike.
    QCOMPARE(picOf(rows[1]), f.mgr()->pinnedTexture.cacheKey());
    QVERIFY(picOf(rows[0]) != f.mgr()->pinnedTexture.cacheKey());
}

// The body is encoded as the first column says and announced as the second says. The list must
// read the same in each row.
void TstStudentMessages::listIsReadInItsCharacterSet_data() {
    QTest::addColumn<QByteArray>("charset"); // the body's encoding; "" = UTF-8, none named
    QTest::addColumn<QByteArray>("contentType");
    QTest::newRow("none named") << QByteArray() << QByteArray("application/json");
    QTest::newRow("UTF-8 named") << QByteArray() << QByteArray("application/json; charset=UTF-8");
    QTest::newRow("UTF-16") << QByteArray("UTF-16")
                            << QByteArray("application/json; charset=utf-16");
    // Quotes around the name, small letters and no space after the semicolon: the header has to be
    // parsed and not compared as fixed text.
    QTest::newRow("Big5, quoted") << QByteArray("Big5")
                                  << QByteArray("application/json;charset=\"big5\"");
}

void TstStudentMessages::listIsReadInItsCharacterSet() {
    QFETCH(QByteArray, charset);
    QFETCH(QByteArray, contentType);
    MsgFixture f;
    f.open();
    const QString list =
        QString::fromUtf8("[" + entry(1, 0, "班級\\n通知") + "," + entry(2, 0, "學校") + "]");
    QByteArray body = list.toUtf8();
    if (!charset.isEmpty()) {
        QStringEncoder enc(charset.constData());
        // Whether a codec such as Big5 exists depends on how Qt was built. The check makes a
        // lacking codec fail here and not as a puzzling title later.
        QVERIFY(enc.isValid());
        body = enc.encode(list);
        // If the encoded bytes equalled the UTF-8 ones, a reader that ignores the header would
        // pass too, and the row would prove nothing.
        QVERIFY(body != list.toUtf8());
    }
    f.openList(body, 0, contentType);
    const auto rows = f.rows();
    QCOMPARE(rows.size(), 2);
    // The backslash and the n of the escaped break take four bytes in UTF-16, so they have to be
    // removed from the decoded text and not from the raw bytes.
    QCOMPARE(qobject_cast<MessageRow*>(rows[0])->title(), QStringLiteral("班級通知"));
    QCOMPARE(qobject_cast<MessageRow*>(rows[1])->title(), QStringLiteral("學校"));
}

void TstStudentMessages::longTitleIsShortenedToItsLabel() {
    MsgFixture f;
    f.open();
    const char* longTitle =
        "A very long title about the school trip to the science museum and the picnic after it";
    // The second entry fits its label and serves as the counter-check: shortening must not touch
    // it.
    f.openList("[" + entry(1, 0, longTitle) + "," + entry(2, 0, "Short") + "]");
    auto* row = qobject_cast<MessageRow*>(f.rows()[0]);
    QVERIFY(row);
    const QString shown = row->title();
    QVERIFY2(shown.endsWith(QStringLiteral("...")), qPrintable(shown));
    QVERIFY(QString::fromUtf8(longTitle).startsWith(shown.chopped(3)));
    // Measured in the rectangle the laid-out row draws its title in, with its font.
    QCOMPARE(shown, DetailsManager::TopicShorten(row->font(), row->titleRect(), false,
                                                 QString::fromUtf8(longTitle)));
    QCOMPARE(qobject_cast<MessageRow*>(f.rows()[1])->title(), QStringLiteral("Short"));
    // The detail page shows the whole title.
    f.openItem(0, R"([{"main":{"content":"x"}}])");
    // Opening the detail must pass on the title from the list data. Taking the row's text would
    // carry the dots along.
    QCOMPARE(textOf(f.w(QStringLiteral("detailsPanel/TitleText"))), QString::fromUtf8(longTitle));
}

// Under the app's own style sheet, on the messages screen: the row's size, fonts and colours
// come from its rule, and its panel shows the pressed colour while it is held down.
void TstStudentMessages::rowLooksAsTheStyleSheetSays() {
    // Resources linked in from a static library are not registered by themselves, and without this
    // call the style sheet file might not be found.
    Q_INIT_RESOURCE(resources);
    QFile qss(QStringLiteral(":/zuvo/zuvo.qss"));
    QVERIFY(qss.open(QIODevice::ReadOnly));
    installStyleSheet(QString::fromUtf8(qss.readAll()));
    // The style sheet belongs to the whole application. The guard removes it even when a failed
    // check returns early, so later tests do not run with it.
    const auto plain = qScopeGuard([] { installStyleSheet(QString()); });
    QWidget screen;
    screen.setObjectName(QStringLiteral("Message"));
    MessageRow* row = msgui::makeMessageRow(&screen);
    styleScreen(&screen);
    row->setGeometry(0, 0, 700, msgui::RowHeight);
    // The row is never shown, so Qt has had no reason to apply the style sheet yet. This forces it
    // before fonts and colours are read.
    row->ensurePolished();
    QCOMPARE(row->font().pixelSize(), 32);
    QCOMPARE(row->datePixelSize(), 26);
    QCOMPARE(row->dateColor(), QColor(0x65, 0x65, 0x65));
    QCOMPARE(row->palette().color(QPalette::ButtonText), QColor(0x33, 0x33, 0x33));
    QCOMPARE(row->minimumHeight(), msgui::RowHeight);
    // Above the texts, inside the rounded corners: the panel itself.
    const QPoint panel(350, 8);
    // grab() paints the widget into a pixmap without showing it, so the check sees the colour as
    // drawn and not just the one stored in the palette.
    QCOMPARE(row->grab().toImage().pixelColor(panel), QColor(0xFF, 0xFF, 0xFF));
    row->setDown(true);
    QCOMPARE(row->grab().toImage().pixelColor(panel), QColor(0xFF, 0xF1, 0xE6));
}

void TstStudentMessages::rowsAppearAfterTheWait() {
    MsgFixture f;
    f.open();
    QTest::mouseClick(f.w(QStringLiteral("classBtn")), Qt::LeftButton);
    QVERIFY(f.w(QStringLiteral("Loading"))->isVisible());
    QVERIFY(f.tp.http.replyTo(QStringLiteral("getMessagesForStudent"),
                              FakeReply::json("[" + entry(1, 0, "A") + "]")));
    // The reply is already in, so at 1.4 seconds nothing but the wait holds the rows back. The
    // next 0.2 seconds bring the clock to 1.6, which pins the wait between the two times.
    f.tp.advance(1.4);
    QVERIFY(!f.w(QStringLiteral("classContent"))->isVisible());
    QVERIFY(f.w(QStringLiteral("Loading"))->isVisible());
    f.tp.advance(0.2);
    QVERIFY(f.w(QStringLiteral("classContent"))->isVisible());
    QVERIFY(!f.w(QStringLiteral("Loading"))->isVisible());
    QVERIFY(f.w(QStringLiteral("ClassEmpty"))->isHidden());

    // An empty list says so.
    f.mgr()->OnRefreshCallback();
    // The refresh callback has sent a new list request. An empty list is a good answer and goes
    // through the same wait before its notice appears.
    QVERIFY(f.tp.http.replyTo(QStringLiteral("getMessagesForStudent"), FakeReply::json("[]")));
    f.tp.advance(1.6);
    QVERIFY(f.w(QStringLiteral("ClassEmpty"))->isVisible());
    QCOMPARE(textOf(f.w(QStringLiteral("ClassEmpty"))), QStringLiteral("No class messages yet."));
}

void TstStudentMessages::failedListShowsNotice() {
    MsgFixture f;
    f.open();
    QTest::mouseClick(f.w(QStringLiteral("classBtn")), Qt::LeftButton);
    QVERIFY(f.tp.http.replyTo(QStringLiteral("getMessagesForStudent"), FakeReply::error(503)));
    f.tp.settle();
    QVERIFY(f.tp.log.contains(QStringLiteral("Class Failed...")));
    QVERIFY(!f.w(QStringLiteral("Loading"))->isVisible());
    QVERIFY(f.w(QStringLiteral("ClassEmpty"))->isVisible());
    // One label serves both the empty list and the failed one, so its being visible is not enough:
    // the text has to tell the two apart.
    QVERIFY(
        textOf(f.w(QStringLiteral("ClassEmpty"))).contains(QStringLiteral("could not be loaded")));
    QVERIFY(f.rows().isEmpty());
}

void TstStudentMessages::openingMarksReadAndRecounts() {
    MsgFixture f;
    // The space in the name shows that it is escaped when it becomes part of the URL path: "Amy
    // Lin" must arrive as "Amy%20Lin".
    f.tp.session->EnglishName = QStringLiteral("Amy Lin");
    f.open("[1,0,0,0,1]");
    f.openList("[" + entry(41, 0, "Unread") + "]");
    // With the routes gone, the requests sent by the click stay open. The test can then look at
    // the state between the mark-read request and its answer.
    f.tp.http.clearRoutes();
    const int countsBefore = int(f.tp.http.find(QStringLiteral("unreadCount/")).size());
    QTest::mouseClick(f.rows()[0], Qt::LeftButton);
    // The mark changes at the click itself, before any reply: the row does not wait for the
    // server.
    QCOMPARE(qobject_cast<MessageRow*>(f.rows()[0])->markColor(), QColor(55, 55, 55, 90));
    const int m = f.tp.http.last(QStringLiteral("addMessageCheck/"));
    QVERIFY(m >= 0);
    QCOMPARE(f.tp.http.sent()[m].url,
             QStringLiteral("https://api.test/api/appMessage/addMessageCheck/41/s1001/Amy%20Lin"));
    QVERIFY(f.tp.http.wasSent(QStringLiteral("getMessageDetail/41")));
    QCOMPARE(f.mgr()->nowSectionIndex, 3);
    QCOMPARE(f.det()->nowClickedId, QStringLiteral("41"));
    QCOMPARE(f.det()->nowTypeId, QStringLiteral("0"));
    QVERIFY(f.w(QStringLiteral("MenuBar"))->isHidden());
    // No recount yet. One sent alongside the mark-read request could reach the server first and
    // bring back the old number.
    QCOMPARE(int(f.tp.http.find(QStringLiteral("unreadCount/")).size()), countsBefore);
    QVERIFY(f.tp.http.reply(m, FakeReply::json("true")));
    // The answer to the mark-read request triggers exactly one recount.
    QCOMPARE(int(f.tp.http.find(QStringLiteral("unreadCount/")).size()), countsBefore + 1);
    // The menu badge goes with the hidden bar while the detail is open, and comes back with it.
    QVERIFY(f.tp.http.replyTo(QStringLiteral("unreadCount/"), FakeReply::json("[0,1,0,0,1]")));
    // Here isVisible() is the right question: the new total is 1, but the badge cannot be seen
    // while the menu bar is hidden.
    QVERIFY(!f.w(QStringLiteral("PromptMessage"))->isVisible());
    f.mgr()->Exit();
    QVERIFY(f.w(QStringLiteral("PromptMessage"))->isVisible());
    QCOMPARE(textOf(f.w(QStringLiteral("PremptMessageText"))), QStringLiteral("1"));
    f.mgr()->getMsgCount();
    // With all counts at zero the badges are hidden by their own flag, even though the menu bar is
    // back.
    QVERIFY(f.tp.http.replyTo(QStringLiteral("unreadCount/"), FakeReply::json("[0,0,0,0,0]")));
    QVERIFY(f.w(QStringLiteral("ClassBadge"))->isHidden());
    QVERIFY(f.w(QStringLiteral("PromptMessage"))->isHidden());
}

void TstStudentMessages::markReadFailureOnlyLogs() {
    MsgFixture f;
    f.open();
    f.openList("[" + entry(41, 0, "Unread") + "]");
    f.tp.http.clearRoutes();
    const int countsBefore = int(f.tp.http.find(QStringLiteral("unreadCount/")).size());
    QTest::mouseClick(f.rows()[0], Qt::LeftButton);
    QVERIFY(f.tp.http.replyTo(QStringLiteral("addMessageCheck/"), FakeReply::noConnection()));
    // The server did not take the mark, so its counts cannot have changed and no recount is sent.
    // The failure shows up in the log.
    QCOMPARE(int(f.tp.http.find(QStringLiteral("unreadCount/")).size()), countsBefore);
    QVERIFY(f.tp.log.contains(QStringLiteral("Mark read failed")));
}

void TstStudentMessages::exitGoesBackLevelByLevel() {
    MsgFixture f;
    f.open();
    QVERIFY(f.w(QStringLiteral("ExitButton"))->isHidden());
    f.openList("[" + entry(1, 0, "A") + "]");
    QVERIFY(f.w(QStringLiteral("ExitButton"))->isVisible());
    QVERIFY(f.w(QStringLiteral("studentMain"))->isHidden());
    QCOMPARE(textOf(f.w(QStringLiteral("HeaderTitle"))), QStringLiteral("Class messages"));
    f.openItem(0, R"([{"main":{"content":"Hello"}}])");
    QVERIFY(f.w(QStringLiteral("detailsPanel"))->isVisible());
    // The list page gives way while the detail is shown, yet its rows are kept, since going back
    // shows it again without a new reply.
    QVERIFY(!f.w(QStringLiteral("classContent"))->isVisible());

    QTest::mouseClick(f.w(QStringLiteral("ExitButton")), Qt::LeftButton); // 3 -> 2
    QCOMPARE(f.mgr()->nowSectionIndex, 2);
    QVERIFY(f.w(QStringLiteral("detailsPanel"))->isHidden());
    QVERIFY(f.w(QStringLiteral("classContent"))->isVisible());
    QVERIFY(f.w(QStringLiteral("MenuBar"))->isVisible());
    QTest::mouseClick(f.w(QStringLiteral("ExitButton")), Qt::LeftButton); // 2 -> 1
    QCOMPARE(f.mgr()->nowSectionIndex, 1);
    QVERIFY(f.w(QStringLiteral("studentMain"))->isVisible());
    QVERIFY(f.w(QStringLiteral("classSection"))->isHidden());
    QVERIFY(f.w(QStringLiteral("ExitButton"))->isHidden());
    QCOMPARE(textOf(f.w(QStringLiteral("HeaderTitle"))), QStringLiteral("Messages"));
    f.mgr()->Exit(); // the main page leaves for the schedule
    // The change to the next screen does not finish within Exit(), so pending work has to run
    // before the current name is read.
    f.tp.settle();
    QCOMPARE(f.tp.screens->currentName(), QStringLiteral("Progress"));
}

// The sides fit 1.1 times the pull, cut to whole pixels: a drag of 40 is a pull of 20 and gives
// 22, and 90 is 45 and gives 49 from 49.5. A drag of 92 is a pull of 46, past the limit of 45, so
// the indicator is hidden.
void TstStudentMessages::pullIndicator_data() {
    QTest::addColumn<int>("dragBy"); // the pull is half the drag
    QTest::addColumn<int>("side");   // 0 = hidden
    QTest::newRow("small pull") << 40 << 22;
    QTest::newRow("at 45") << 90 << 49;
    QTest::newRow("past 45") << 92 << 0;
    QTest::newRow("upward drag") << -40 << 0;
}

void TstStudentMessages::pullIndicator() {
    QFETCH(int, dragBy);
    QFETCH(int, side);
    MsgFixture f;
    f.open();
    f.openList("[" + entry(1, 0, "A") + "]");
    auto* list = static_cast<QScrollArea*>(f.w(QStringLiteral("ClassScrollRect")));
    QWidget* vp = list->viewport();
    // A finger drag on the list: press, move, (hold).
    QTest::mousePress(vp, Qt::LeftButton, {}, QPoint(100, 100));
    // The event is built by hand so that it says the left button is held during the move, which is
    // what makes it a drag.
    QMouseEvent move(QEvent::MouseMove, QPointF(100, 100 + dragBy),
                     vp->mapToGlobal(QPointF(100, 100 + dragBy)), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QCoreApplication::sendEvent(vp, &move);
    QWidget* icon = f.w(QStringLiteral("ClassloadingIcon"));
    QCOMPARE(!icon->isHidden(), side > 0);
    if (side > 0) QCOMPARE(icon->size(), QSize(side, side));
    QTest::mouseRelease(vp, Qt::LeftButton, {}, QPoint(100, 100 + dragBy));
    // Letting go hides the indicator after each of these drags, whether or not it was showing.
    QVERIFY(icon->isHidden());
}

void TstStudentMessages::pullToRefreshReloads() {
    MsgFixture f;
    f.open();
    f.openList("[" + entry(1, 0, "Old") + "]");
    auto* refresh = f.w(QStringLiteral("ClassScrollRect"))
                        ->findChild<RefreshControl*>(QStringLiteral("ClassRefreshControl"));
    QVERIFY(refresh);
    // The counts below are relative to this one, because opening the list has already sent a
    // request.
    const int lists = int(f.tp.http.find(QStringLiteral("getMessagesForStudent")).size());
    refresh->beginDrag(QPoint(50, 10));
    // The pull is half the drag, so twice the trigger distance plus 10 ends 5 past the trigger.
    // Half of that drag would not refresh.
    refresh->dragTo(QPoint(50, 10 + 2 * int(RefreshControl::triggerDistance) + 10));
    refresh->endDrag();
    // The control stays in its refreshing state from the release until the new rows are shown, not
    // just until the reply arrives.
    QVERIFY(refresh->isRefreshing());
    QCOMPARE(int(f.tp.http.find(QStringLiteral("getMessagesForStudent")).size()), lists + 1);
    QVERIFY(f.w(QStringLiteral("Loading"))->isVisible());
    // The old rows are put away during the reload, and the loading sign takes their place.
    QVERIFY(f.w(QStringLiteral("classContent"))->isHidden());
    QVERIFY(f.tp.http.replyTo(
        QStringLiteral("getMessagesForStudent"),
        FakeReply::json("[" + entry(1, 0, "Old") + "," + entry(2, 0, "New") + "]")));
    f.tp.advance(1.6);
    QVERIFY(!refresh->isRefreshing());
    QCOMPARE(f.rows().size(), 2);
    QVERIFY(f.w(QStringLiteral("classContent"))->isVisible());
    // A short pull does not refresh.
    refresh->beginDrag(QPoint(50, 10));
    // A drag of 50 is a pull of 25, which is short of the trigger distance.
    refresh->dragTo(QPoint(50, 60));
    refresh->endDrag();
    QVERIFY(!refresh->isRefreshing());
    QCOMPARE(int(f.tp.http.find(QStringLiteral("getMessagesForStudent")).size()), lists + 1);
}

void TstStudentMessages::pullStartingOnARowDoesNotOpenIt() {
    MsgFixture f;
    f.open();
    f.openList("[" + entry(1, 0, "A") + "," + entry(2, 0, "B") + "]");
    QAbstractButton* row = f.rows()[0];
    const QPoint start = row->rect().center();
    // Twice the trigger distance plus 20 makes a pull 10 past the trigger, enough to refresh on
    // release.
    const QPoint end = start + QPoint(0, 2 * int(RefreshControl::triggerDistance) + 20);
    QTest::mousePress(row, Qt::LeftButton, {}, start);
    QMouseEvent move(QEvent::MouseMove, QPointF(end), row->mapToGlobal(QPointF(end)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    // Press, move and release all go to the row and not to the viewport. The pull has to be
    // noticed there, and the row must not take the release for a click.
    QCoreApplication::sendEvent(row, &move);
    QTest::mouseRelease(row, Qt::LeftButton, {}, end);
    QVERIFY(!f.tp.http.wasSent(QStringLiteral("getMessageDetail/")));
    QCOMPARE(f.mgr()->nowSectionIndex, 2);
    // One request came from opening the list and the second from the pull.
    QCOMPARE(f.tp.http.find(QStringLiteral("getMessagesForStudent")).size(), 2); // refreshed
    // A plain tap still opens the row.
    f.tp.http.replyTo(QStringLiteral("getMessagesForStudent"),
                      FakeReply::json("[" + entry(1, 0, "A") + "]"));
    f.tp.advance(1.6);
    // The reload has rebuilt the list, so the rows are asked for again; the earlier pointer may
    // belong to a row that is gone.
    QTest::mouseClick(f.rows()[0], Qt::LeftButton);
    QVERIFY(f.tp.http.wasSent(QStringLiteral("getMessageDetail/1")));
}

// Real touch events: a flick scrolls on after the finger lifts and opens nothing, a pull past the
// top refreshes, a tap opens the row under the finger.
void TstStudentMessages::fingerFlicksPullsAndTaps() {
    MsgFixture f;
    f.open();
    // The closing bracket is left off so that the same text can be sent again for the reload; each
    // use adds it.
    QByteArray list = "[";
    // Thirty rows are more than the area can show, which gives the flick something to scroll.
    for (int i = 1; i <= 30; ++i)
        list += (i > 1 ? "," : "") + entry(i, 0, "Row");
    f.openList(list + "]");
    auto* area = static_cast<QScrollArea*>(f.w(QStringLiteral("ClassScrollRect")));
    // The scroll range is set when the layout runs, some time after the rows are added, so the
    // check has to keep trying.
    QTRY_VERIFY(area->verticalScrollBar()->maximum() > 0);

    // A short drag that lets go on the row it started on does not open it.
    Finger::drag(f.rows()[2], f.rows()[2]->rect().center(), QPoint(0, -60), 6);
    // Waits until the list has come to rest. A gesture on a moving list would be taken as part of
    // the old motion.
    QTRY_COMPARE(QScroller::scroller(area->viewport())->state(), QScroller::Inactive);
    QVERIFY(!f.tp.http.wasSent(QStringLiteral("getMessageDetail/")));
    area->verticalScrollBar()->setValue(0); // the drag flicked the list on
    Finger::flickScrollsOn(area);
    // A failed check inside the helper returns from the helper alone. Without this line the test
    // would go on with a list in an unknown state.
    if (QTest::currentTestFailed()) return;
    QVERIFY(!f.tp.http.wasSent(QStringLiteral("getMessageDetail/")));

    // Puts the list back at its top, because a pull refreshes from there; further down the same
    // movement would just scroll.
    area->verticalScrollBar()->setValue(0);
    const int lists = int(f.tp.http.find(QStringLiteral("getMessagesForStudent")).size());
    Finger::pullDown(area);
    QTRY_COMPARE(int(f.tp.http.find(QStringLiteral("getMessagesForStudent")).size()), lists + 1);
    QVERIFY(!f.tp.http.wasSent(QStringLiteral("getMessageDetail/")));
    QVERIFY(
        f.tp.http.replyTo(QStringLiteral("getMessagesForStudent"), FakeReply::json(list + "]")));
    f.tp.advance(1.6);
    // A tap on a list that is still moving would stop it and not reach the row, so the scroller
    // must be idle first.
    QTRY_COMPARE(QScroller::scroller(area->viewport())->state(), QScroller::Inactive);

    Finger::tap(f.rows()[0]);
    QVERIFY(f.tp.http.wasSent(QStringLiteral("getMessageDetail/1")));
}

// A list too short to scroll still pulls by finger; a short pull does not refresh.
void TstStudentMessages::fingerPullsAShortList() {
    MsgFixture f;
    f.open();
    f.openList("[" + entry(1, 0, "Only") + "]");
    auto* area = static_cast<QScrollArea*>(f.w(QStringLiteral("ClassScrollRect")));
    // Makes sure the single row really leaves nothing to scroll, which is the case under test.
    QCOMPARE(area->verticalScrollBar()->maximum(), 0);
    auto lists = [&f] {
        return int(f.tp.http.find(QStringLiteral("getMessagesForStudent")).size());
    };
    const int before = lists();
    Finger::pullDown(area, 60);
    // The count is compared after the movement has ended. Checked sooner, it could pass before a
    // wrong refresh had been sent.
    QTRY_COMPARE(QScroller::scroller(area->viewport())->state(), QScroller::Inactive);
    QCOMPARE(lists(), before);
    Finger::pullDown(area);
    QTRY_COMPARE(lists(), before + 1);
    QVERIFY(!f.tp.http.wasSent(QStringLiteral("getMessageDetail/")));
}

void TstStudentMessages::replyAfterLeavingDoesNothing() {
    MsgFixture f;
    f.open();
    QTest::mouseClick(f.w(QStringLiteral("classBtn")), Qt::LeftButton);
    const int list = f.tp.http.last(QStringLiteral("getMessagesForStudent"));
    f.tp.screens->load(QStringLiteral("Progress"));
    f.tp.settle();
    // Leaving the screen cancels its open request, so a late answer has nobody to go to.
    QVERIFY(f.tp.http.sent()[list].aborted());
    // The fake server reports false because the request it should answer has already been aborted.
    QVERIFY(!f.tp.http.reply(list, FakeReply::json("[" + entry(1, 0, "Late") + "]")));
    // Two seconds are longer than the wait before rows appear, so a timer left over from the
    // closed screen would fire here.
    f.tp.advance(2);
    QVERIFY(!StudentMsgManager::instance());
    QCOMPARE(f.tp.screens->currentName(), QStringLiteral("Progress"));
}

void TstStudentMessages::reopenedListGetsOneCopy() {
    MsgFixture f;
    f.open();
    QTest::mouseClick(f.w(QStringLiteral("classBtn")), Qt::LeftButton);
    const int first = f.tp.http.last(QStringLiteral("getMessagesForStudent"));
    // Leaves the list while its first request is still open, so two requests for the same list
    // exist after the next click.
    f.mgr()->Exit();
    QTest::mouseClick(f.w(QStringLiteral("classBtn")), Qt::LeftButton);
    const int second = f.tp.http.last(QStringLiteral("getMessagesForStudent"));
    QVERIFY(second > first);
    const QByteArray list = "[" + entry(1, 0, "A") + "," + entry(2, 0, "B") + "]";
    f.tp.http.reply(second, FakeReply::json(list));
    // The result is not checked, because the first request may already be cancelled. What matters
    // is that its answer adds nothing, in whichever way it is turned away.
    f.tp.http.reply(first, FakeReply::json(list)); // the stale reply lands last
    f.tp.advance(1.6);
    // Two entries and not four: the stale answer must neither append its copy nor build the rows a
    // second time.
    QCOMPARE(f.mgr()->ClassList.size(), 2);
    QCOMPARE(f.rows().size(), 2);
}

// Stands in for the teacher's half of the screen and records the calls it gets. It is a QObject so
// that the screen can own it and a QPointer can watch it.
class FakeTeacher : public QObject, public TeacherSide {
    Q_OBJECT
  public:
    using QObject::QObject;
    int inits = 0;
    QStringList reopened;
    void Init() override { ++inits; }
    void ReopenDetail(const QString& type, const QString& id, const QString& status) override {
        reopened << type + QLatin1Char('/') + id + QLatin1Char('/') + status;
    }
};

void TstStudentMessages::nonStudentSeesFrameOnly() {
    {
        // No teacher factory is set here, so the frame and menu bar are all there is. The inner
        // block ends this fixture before the next one builds its own screen.
        MsgFixture f(3);
        f.open();
        QVERIFY(!f.tp.http.wasSent(QStringLiteral("unreadCount/")));
        QVERIFY(f.w(QStringLiteral("studentMain"))->isHidden());
        QVERIFY(f.w(QStringLiteral("MenuBar"))->isVisible());
        QVERIFY(!StudentMsgManager::instance());
    }
    MsgFixture f(2);
    // A plain pointer would dangle once the screen deletes the object it owns; the QPointer turns
    // null by itself.
    QPointer<FakeTeacher> teacher;
    setTeacherMsgFactory([&teacher](const TeacherSideParts& parts) {
        // The screen becomes the parent and deletes the fake along with itself, so the test must
        // not delete it.
        teacher = new FakeTeacher(parts.screen);
        return teacher.data();
    });
    f.open();
    // The factory holds a reference to the local variable teacher. It is cleared right after use,
    // so that no later screen can call it once that variable is gone.
    setTeacherMsgFactory({});
    QVERIFY(teacher);
    // Opening the screen must start the teacher's half exactly once, while the student's main page
    // stays hidden.
    QCOMPARE(teacher->inits, 1);
    QVERIFY(f.w(QStringLiteral("studentMain"))->isHidden());
}

QTEST_MAIN(TstStudentMessages)
#include "tst_student_messages.moc"
