// The teacher's main page, lists, rows, selection and deletion, and the page flow.
#include "TeacherFixture.h"
#include "messages/RefreshControl.h"
#include "teacher_messages/AddMessage.h"
#include "teacher_messages/AddSurvey.h"
#include "teacher_messages/SelectMember.h"
#include "teacher_messages/ui/TeacherRows.h"
#include "testsupport/Finger.h"
#include <QAccessible>
#include <QPainter>
#include <QScrollArea>
#include <QScroller>
#include <cmath>

using namespace zuvo;

namespace {
// Reaches the protected receiver count: a destroyed row must no longer listen. Through a member
// pointer named from a derived class, not a cast to a type the object does not have (undefined).
struct SignalProbe : QObject {
    // receivers() matches the coded string that the SIGNAL() macro makes, so callers pass
    // SIGNAL(ShowToggles()) and not a bare name. The member named through SignalProbe still has
    // the type of a QObject member pointer, which is why it can be called on an object of another
    // class.
    static int listeners(const QObject* o, const char* signal) {
        int (QObject::*count)(const char*) const = &SignalProbe::receivers;
        return (o->*count)(signal);
    }
};
// Both overloads give the text as it was set, with colour tags such as
// "<color=#F56511FF>Pending</color>" still in it, so a check covers the colour along with the
// words.
QString stored(QWidget* w) {
    return textOf(w);
}
QString stored(const RowText* t) {
    return t->storedText();
}
// A tap on a row's read count, as a finger gives it.
void tapReadCount(SelectedItem* r) {
    // The click goes to the row widget itself, in the coordinates chipRect() uses, so the row has
    // to tell from the position that its count was hit. A click on mainButton opens the post
    // instead.
    QTest::mouseClick(r->row, Qt::LeftButton, {}, r->row->chipRect().center());
}
// The rows that show stand one under another, with no gap where a hidden row was.
bool rowsClosedUp(const QList<SelectedItem*>& rows, QWidget* list) {
    // -1 stands for no visible row seen yet, so the first one is accepted wherever it starts. With
    // rows 166 high, one at y 0 sets bottom to 166. A next row at 186 passes with a gap of 20,
    // while one at 352, past the hole of a hidden row, fails with 186.
    int bottom = -1;
    for (SelectedItem* r : rows) {
        // isVisibleTo() asks whether the row would show if the list did, so the result does not
        // depend on the list's own window being on screen. A list with no visible row counts as
        // closed up.
        if (!r->row->isVisibleTo(list)) continue;
        const int y = r->row->mapTo(list, QPoint(0, 0)).y();
        if (bottom >= 0 && (y < bottom || y - bottom > 40)) return false; // more than a spacing
        bottom = y + r->row->height();
    }
    return true;
}
} // namespace

// Qt Test runs the private slots as tests and feeds each one from the slot of the same name ending
// in _data, where there is one. The tests that need the page build a TeacherFixture of their own,
// so every data row starts from a newly opened page. From there a test clicks or calls the
// manager, finds the request this sent, hands it a reply and checks the widgets. Replies and time
// move when the test moves them, so the order of those steps is part of what is tested.
class TstTeacherLists : public QObject {
    Q_OBJECT
  private slots:
    void fingerFlicksPullsAndTaps();
    void badges_data();
    void badges();
    void listRequests_data();
    void listRequests();
    void statusTexts_data();
    void statusTexts();
    void statusTagsAreDrawnReadable();
    void voteStates_data();
    void voteStates();
    void messageRowsWithReadCounts();
    void readStateFailureKeepsTemplate();
    void readPanelListsReadersAsTheyRead();
    void emptyListFollowsPostRight_data();
    void emptyListFollowsPostRight();
    void selectionShowsDeclinedRows_data();
    void selectionShowsDeclinedRows();
    void selectAllThenDelete();
    void longListKeepsOrderAndSelection();
    void destroyedRowIsNeverCalled();
    void lateListIsDropped();
    void declinedPostOpensComposer_data();
    void declinedPostOpensComposer();
    void resultPopUpConfirm_data();
    void resultPopUpConfirm();
    void backFromSurveyPreview();
    void composersShareOneMemberList();
    void entriesByRights_data();
    void entriesByRights();
    void missingViewRightShowsNotice();
    void rosterFillsClassList();
};

// The five counts are class messages, class surveys, school messages, school surveys and the
// total. Of [2,0,5,1,8], the class side shows 2 and 0 and the school side 5 and 1, while the total
// of 8 is the same on both. An empty expected text means that the badge is hidden, as a zero is
// not written out.
void TstTeacherLists::badges_data() {
    QTest::addColumn<int>("statusId");
    QTest::addColumn<bool>("school");
    QTest::addColumn<QByteArray>("counts");
    QTest::addColumn<QString>("endpoint"); // "" when no count is asked for
    QTest::addColumn<QString>("messageBadge");
    QTest::addColumn<QString>("surveyBadge");
    QTest::addColumn<QString>("total");
    QTest::newRow("all zero hides everything")
        << 2 << false << QByteArray("[0,0,0,0,0]") << "unreadCountForTeacher/B01/C01/t01/2"
        << ""
        << ""
        << "";
    QTest::newRow("school side takes positions 2 and 3")
        << 3 << true << QByteArray("[2,0,5,1,8]") << "unreadCountForTeacher/B01/C01/t01/3"
        << "5"
        << "1"
        << "8";
    QTest::newRow("class side takes positions 0 and 1")
        << 2 << false << QByteArray("[2,0,5,1,8]") << "unreadCountForTeacher/B01/C01/t01/2"
        << "2"
        << ""
        << "8";
    // Status 1 asks another endpoint, but the reply is read by the same positions: 1 message and 3
    // surveys on the class side, 4 in all.
    QTest::newRow("reviewer counts posts awaiting review")
        << 1 << false << QByteArray("[1,3,0,0,4]") << "uninspectMessage/B01/C01/t01/1"
        << "1"
        << "3"
        << "4";
    QTest::newRow("status 8 asks for no counts") << 8 << false << QByteArray() << ""
                                                 << ""
                                                 << ""
                                                 << "";
}

void TstTeacherLists::badges() {
    QFETCH(int, statusId);
    QFETCH(bool, school);
    QFETCH(QByteArray, counts);
    QFETCH(QString, endpoint);
    QFETCH(QString, messageBadge);
    QFETCH(QString, surveyBadge);
    QFETCH(QString, total);
    TeacherFixture f(statusId);
    f.open();
    if (school) {
        QTest::mouseClick(f.w(QStringLiteral("SchoolBtn")), Qt::LeftButton);
        QCOMPARE(f.mgr()->statusSection, TeacherMsgManager::StatusSection::School);
    }
    if (endpoint.isEmpty()) {
        QVERIFY(!f.tp.http.wasSent(QStringLiteral("unreadCountForTeacher")));
        QVERIFY(!f.tp.http.wasSent(QStringLiteral("uninspectMessage")));
        return;
    }
    // last() takes the newest matching request, which matters on the school side, where the click
    // above may come after a request already sent on opening.
    const int i = f.tp.http.last(endpoint);
    QVERIFY(i >= 0);
    QCOMPARE(f.tp.http.sent()[i].url,
             QStringLiteral("https://api.test/api/appMessage/") + endpoint);
    QVERIFY(f.tp.http.reply(i, FakeReply::json(counts)));
    // The badge and its label are found by name, the label's being the badge's with "Text" added.
    // A QCOMPARE that fails in here leaves the lambda and not the test, so the checks after it
    // still run, though the test is marked as failed.
    auto check = [&](const char* badge, const QString& text) {
        QWidget* b = f.w(QString::fromLatin1(badge));
        QCOMPARE(b->isHidden(), text.isEmpty());
        if (!text.isEmpty())
            QCOMPARE(stored(f.w(QString::fromLatin1(badge) + QStringLiteral("Text"))), text);
    };
    check("MessageBadge", messageBadge);
    check("SurveyBadge", surveyBadge);
    QWidget* prompt = f.w(QStringLiteral("PromptMessage"));
    QCOMPARE(prompt->isHidden(), total.isEmpty());
    if (!total.isEmpty()) QCOMPARE(f.tp.session->MsgCount, total);
}

// kind tells the side, 0 for class and 1 for school; type tells messages (0) from surveys (1). The
// four rows cover each pairing, so swapping the two parameters fails in the mixed ones.
void TstTeacherLists::listRequests_data() {
    QTest::addColumn<bool>("school");
    QTest::addColumn<bool>("surveys");
    QTest::addColumn<QString>("tail");
    QTest::newRow("class messages") << false << false << "kind=0&type=0";
    QTest::newRow("school messages") << true << false << "kind=1&type=0";
    QTest::newRow("class surveys") << false << true << "kind=0&type=1";
    QTest::newRow("school surveys") << true << true << "kind=1&type=1";
}

void TstTeacherLists::listRequests() {
    QFETCH(bool, school);
    QFETCH(bool, surveys);
    QFETCH(QString, tail);
    TeacherFixture f(3);
    f.open();
    // The side is chosen before the list is opened, since the request takes its kind from the side
    // that is current at that moment.
    if (school) QTest::mouseClick(f.w(QStringLiteral("SchoolBtn")), Qt::LeftButton);
    QTest::mouseClick(f.w(surveys ? QStringLiteral("SurveyBtn") : QStringLiteral("MessageBtn")),
                      Qt::LeftButton);
    const int i = f.tp.http.last(QStringLiteral("appMessage/getMessages"));
    QVERIFY(i >= 0);
    const SentRequest& r = f.tp.http.sent()[i];
    QCOMPARE(r.url, QStringLiteral("https://api.test/api/appMessage/getMessages?BranchCode=B01&"
                                   "ClassCode=C01&") +
                        tail + QStringLiteral("&userId=t01&empStatus=3"));
    // The same parameters go out twice, in the address and in the body, and both are compared as
    // whole strings, so their order counts too. For school surveys the body is
    // "BranchCode=B01&ClassCode=C01&kind=1&type=1&userId=t01&empStatus=3", where empStatus is the
    // status the fixture was made with.
    QCOMPARE(r.body, (QStringLiteral("BranchCode=B01&ClassCode=C01&") + tail +
                      QStringLiteral("&userId=t01&empStatus=3"))
                         .toUtf8());
    f.tp.http.reply(i, FakeReply::json("[]"));
    QCOMPARE(f.mgr()->jumpSection, surveys ? TeacherMsgManager::JumpSection::Survey
                                           : TeacherMsgManager::JumpSection::Message);
    QVERIFY(f.w(QStringLiteral("ExitButton"))->isVisible());
    QVERIFY(f.mgr()->toolBar->isHidden()); // the menu bar
}

// Language 0 gives English, 1 the TW texts and 2 the CN ones. Post status "0" is pending, "1"
// declined and "2" approved, and the last reads as sent for a user of status 3. The status is
// matched as text: " 2" with its leading space equals none of them and gives an empty string, as
// the unknown "3" does.
void TstTeacherLists::statusTexts_data() {
    QTest::addColumn<QString>("status");
    QTest::addColumn<int>("statusId");
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("expected");
    QTest::newRow("pending") << "0" << 2 << 0 << "<color=#F56511FF>Pending</color>";
    QTest::newRow("pending, TW") << "0" << 2 << 1 << "<color=#F56511FF>待審核</color>";
    QTest::newRow("declined, CN") << "1" << 2 << 2 << "<color=#FF0000>审核未过</color>";
    QTest::newRow("approved for status 3 is sent") << "2" << 3 << 0 << "Sent";
    QTest::newRow("sent, TW") << "2" << 3 << 1 << "已發送";
    QTest::newRow("approved for others") << "2" << 2 << 2 << "已审核";
    QTest::newRow("unknown status shows nothing") << "3" << 2 << 0 << "";
    QTest::newRow("numbers as text only") << " 2" << 2 << 0 << "";
}

void TstTeacherLists::statusTexts() {
    QFETCH(QString, status);
    QFETCH(int, statusId);
    QFETCH(int, language);
    QFETCH(QString, expected);
    TeacherFixture f(statusId);
    // Set before open(), so that whatever the page reads while it is being built already finds
    // this language.
    f.tp.session->Language = language;
    f.open();
    QCOMPARE(f.mgr()->CheckingItemStatus(status), expected);
}

void TstTeacherLists::voteStates_data() {
    // Today on the test clock is 2026-12-22.
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("last");
    QTest::addColumn<QString>("expected");
    // Both ends of the vote period belong to it. With today at 12-22, a vote ending on 12-22 and
    // one starting on 12-22 are both in progress; a start on 12-23 is one day too early and an end
    // on 12-21 one day too late.
    QTest::newRow("last day today") << "2026-12-01"
                                    << "2026-12-22"
                                    << "<color=#0086E5FF>In Progress</color>";
    QTest::newRow("first day today") << "2026-12-22"
                                     << "2026-12-30"
                                     << "<color=#0086E5FF>In Progress</color>";
    QTest::newRow("first day tomorrow") << "2026-12-23"
                                        << "2026-12-30"
                                        << "<color=#14B830FF>Not started yet</color>";
    QTest::newRow("ended yesterday") << "2026-12-01"
                                     << "2026-12-21"
                                     << "<color=#656565FF>Vote Ended</color>";
}

void TstTeacherLists::voteStates() {
    QFETCH(QString, first);
    QFETCH(QString, last);
    QFETCH(QString, expected);
    TeacherFixture f;
    // The expected states hang on this date. If the fixture's clock is moved, the test stops here
    // with a plain reason and not with wrong vote states further down.
    QCOMPARE(f.tp.clock.today(), QDate(2026, 12, 22));
    QCOMPARE(TeacherMsgManager::VoteStateText(first, last), expected);
    // The survey row shows the vote state of an approved survey, the status text otherwise.
    f.open();
    // %1 and %2 are the vote dates, while startDate is a separate field fixed at 2026-12-01. The
    // row's date has to come from the vote dates with their times cut off, for example "2026-12-23
    // - 2026-12-30", which startDate could not give.
    const QByteArray entry =
        QStringLiteral(
            R"({"content":"0","Id":7,"title":"S","status":"2","startDate":"2026-12-01T00:00:00","up":"0","userId":"t01","userName":"G","surveyStartDate":"%1T00:00:00","surveyEndDate":"%2T23:59:00"})")
            .arg(first, last)
            .toUtf8();
    // The copy differs from the first entry in its status alone, so the different texts of the two
    // rows can come from nothing else.
    const QByteArray pending = QByteArray(entry).replace("\"status\":\"2\"", "\"status\":\"0\"");
    f.openList("[" + entry + "," + pending + "]", true);
    QCOMPARE(f.rows().size(), 2);
    QCOMPARE(stored(f.rows()[0]->StatusText), expected);
    QCOMPARE(stored(f.rows()[1]->StatusText), QStringLiteral("<color=#F56511FF>Pending</color>"));
    QCOMPARE(f.rows()[0]->DateText->text(), first + QStringLiteral(" - ") + last);
    QVERIFY(f.rows()[0]->ReadUnreadButton->isHidden());
}

void TstTeacherLists::messageRowsWithReadCounts() {
    TeacherFixture f(2);
    f.open();
    // 15 recipients; 12 of them read it, and two teachers who were not recipients.
    QByteArray except, checked;
    // Recipients are s1 to s15 and readers s1 to s12. Together with the two teachers added below,
    // 14 people have read the post, but the row counts readers among the recipients: 12 read, and
    // 15 - 12 = 3 unread. Counting the whole checkedList would give 14.
    for (int i = 1; i <= 15; ++i) {
        except += QStringLiteral(R"(%1{"targetId":"s%2","userName":"Kid %2"})")
                      .arg(i > 1 ? "," : "")
                      .arg(i)
                      .toUtf8();
        if (i <= 12)
            checked += QStringLiteral(R"({"userId":"s%1","userName":"Kid %1"},)").arg(i).toUtf8();
    }
    // Each reader added in the loop ends in a comma, so this last pair is also what makes the list
    // valid JSON.
    checked += R"({"userId":"t9","userName":"T9"},{"userId":"t8","userName":"T8"})";
    const QByteArray readState =
        "{\"checkedList\":[" + checked + "],\"exceptList\":[" + except + "]}";
    QTest::mouseClick(f.w(QStringLiteral("MessageBtn")), Qt::LeftButton);
    // Escaped line breaks are dropped from the reply, not turned into breaks.
    QVERIFY(f.tp.http.replyTo(QStringLiteral("getMessages"),
                              FakeReply::json("[" + tentry(11, "2", "   Trip\\nday", "1", "1") +
                                              "," + tentry(12, "2", "Second") + "]")));
    QCOMPARE(f.mgr()->messageDatas.classMsgData.size(), 2);
    // The data keeps the leading spaces of the title; they are dropped where the row shows it, as
    // the check of TitleText further down expects "Tripday".
    QCOMPARE(f.mgr()->messageDatas.classMsgData[0].msg_title, QStringLiteral("   Tripday"));
    QCOMPARE(f.mgr()->messageDatas.classMsgData[0].msg_date, QStringLiteral("2026-12-01"));
    // Rows come one by one: the second waits for the first row's read state.
    QCOMPARE(f.rows().size(), 1);
    QCOMPARE(f.tp.http.find(QStringLiteral("showMessageCheck/")).size(), 1);
    QVERIFY(f.tp.http.replyTo(QStringLiteral("showMessageCheck/11"), FakeReply::json(readState)));
    QCOMPARE(f.rows().size(), 2);
    QVERIFY(f.tp.http.replyTo(QStringLiteral("showMessageCheck/12"), FakeReply::json(readState)));
    QVERIFY(f.w(QStringLiteral("Loading"))->isVisible());
    // With the last read state answered, the loading sign still covers the list and goes once this
    // time has passed. Checks on what the user sees belong after this step.
    f.tp.advance(1.6);
    QVERIFY(f.mgr()->rowsShown());
    QVERIFY(!f.w(QStringLiteral("Loading"))->isVisible());
    SelectedItem* first = f.rows()[0];
    QCOMPARE(first->TitleText->text(), QStringLiteral("Tripday"));
    QCOMPARE(first->mainID, QStringLiteral("11"));
    QCOMPARE(stored(first->row->ReadUnreadText), QStringLiteral("12 / <color=#ff0000ff>3</color>"));
    // The first entry was built with two extra "1" arguments and gets the pinned picture and the
    // dot of a read post. The second was built without them and has the unread colour.
    QCOMPARE(first->row->RowPicture->pixmap().toImage(), msgui::pinnedPicture().toImage());
    QVERIFY(!first->ReadDot->isHidden());
    QCOMPARE(first->ReadDot->color(), QColor(55, 55, 55, 90)); // read
    QCOMPARE(f.rows()[1]->ReadDot->color(), MarkDot::unreadColor());
    QVERIFY(f.rows()[1]->row->SenderText->isHidden()); // senders are for the reviewer
    QVERIFY(!f.w(QStringLiteral("ReadUnReadText"))->isHidden());
    QCOMPARE(stored(f.w(QStringLiteral("ListTitle"))), QStringLiteral("Class Message"));

    tapReadCount(first);
    QVERIFY(f.w(QStringLiteral("CheckReadPanel"))->isVisible());
    QCOMPARE(stored(f.w(QStringLiteral("ReadText"))), QStringLiteral("Read 12"));
    QCOMPARE(stored(f.w(QStringLiteral("UnReadPopOutText"))), QStringLiteral("Unread 3"));
    QStringList unread;
    for (QLabel* l : f.w(QStringLiteral("UnReadContainer"))->findChildren<QLabel*>())
        unread << l->text();
    QCOMPARE(unread, QStringList({"Kid 13", "Kid 14", "Kid 15"}));
    QCOMPARE(f.w(QStringLiteral("ReadContainer"))->findChildren<QLabel*>().size(), 12);
    f.mgr()->checkRead->Exit();
    QVERIFY(f.w(QStringLiteral("CheckReadPanel"))->isHidden());
    // Nothing is settled between Exit() and this check, so the name labels must have left the
    // container by the time Exit() returns. Labels still waiting for deleteLater() would be found
    // here, and names left behind would mix with those of the next post opened.
    QVERIFY(f.w(QStringLiteral("ReadContainer"))->findChildren<QLabel*>().isEmpty());

    // A screen reader finds the read count as a button of its own in the row, and presses it.
    QAccessibleInterface* row = QAccessible::queryAccessibleInterface(first->row);
    QVERIFY(row);
    QCOMPARE(row->text(QAccessible::Name), QStringLiteral("Tripday"));
    QCOMPARE(row->childCount(), 1);
    QAccessibleInterface* count = row->child(0);
    QCOMPARE(count->role(), QAccessible::Button);
    QCOMPARE(count->text(QAccessible::Name), QStringLiteral("Read 12, unread 3"));
    // The panel was closed above, so its being visible again shows that the press takes the same
    // path as a tap on the count.
    count->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    QVERIFY(f.w(QStringLiteral("CheckReadPanel"))->isVisible());
    QCOMPARE(QAccessible::queryAccessibleInterface(f.rows()[1]->row)->childCount(), 1);
}

// The read names are the readers' own, in the order they read; unread follow the recipients.
void TstTeacherLists::readPanelListsReadersAsTheyRead() {
    TeacherFixture f;
    f.open();
    // Of the three readers, t1 is no recipient and is left out, which gives 2 read; of the
    // recipients s1, s2 and s3, just s2 has not read, which gives 1 unread. Two people are named
    // differently in the two lists, s3 as "Cat's mum" and "Cat", s1 as "Amy" and "Amy Li", so the
    // names show which list they were taken from.
    f.openList(
        "[" + tentry(1, "2") + "]", false,
        R"({"checkedList":[{"userId":"s3","userName":"Cat's mum"},{"userId":"t1","userName":"T1"},)"
        R"({"userId":"s1","userName":"Amy"}],"exceptList":[{"targetId":"s1","userName":"Amy Li"},)"
        R"({"targetId":"s2","userName":"Ben"},{"targetId":"s3","userName":"Cat"}]})");
    QCOMPARE(stored(f.rows()[0]->row->ReadUnreadText),
             QStringLiteral("2 / <color=#ff0000ff>1</color>"));
    tapReadCount(f.rows()[0]);
    // findChildren() returns the labels in the order of the container's children, so the panel has
    // to add the names in list order for these comparisons to hold.
    auto names = [&f](const char* container) {
        QStringList out;
        for (QLabel* l : f.w(QLatin1String(container))->findChildren<QLabel*>())
            out << l->text();
        return out;
    };
    QCOMPARE(names("ReadContainer"), QStringList({"Cat's mum", "Amy"}));
    QCOMPARE(names("UnReadContainer"), QStringList({"Ben"}));
}

void TstTeacherLists::readStateFailureKeepsTemplate() {
    TeacherFixture f;
    f.open();
    QTest::mouseClick(f.w(QStringLiteral("MessageBtn")), Qt::LeftButton);
    f.tp.http.replyTo(QStringLiteral("getMessages"),
                      FakeReply::json("[" + tentry(1, "2") + "," + tentry(2, "2") + "]"));
    // The error has to be answered first: the request for post 2 goes out once the one for post 1
    // is finished, whether it went well or not. If a failure stopped the chain, the next replyTo()
    // would find no request.
    QVERIFY(f.tp.http.replyTo(QStringLiteral("showMessageCheck/1"), FakeReply::error(500)));
    // The list goes on with the next row.
    QVERIFY(f.tp.http.replyTo(QStringLiteral("showMessageCheck/2"),
                              FakeReply::json(R"({"checkedList":[],"exceptList":[]})")));
    QCOMPARE(stored(f.rows()[0]->row->ReadUnreadText), QStringLiteral("- / -"));
    // With no read state there are no names to list, so the tap must leave the panel closed and
    // not open it empty.
    tapReadCount(f.rows()[0]);
    QVERIFY(f.w(QStringLiteral("CheckReadPanel"))->isHidden());
    QVERIFY(f.tp.log.contains(QStringLiteral("Read state failed")));
}

void TstTeacherLists::emptyListFollowsPostRight_data() {
    QTest::addColumn<bool>("failed");
    QTest::addColumn<int>("right");
    QTest::newRow("empty list, may post") << false << 1;
    QTest::newRow("empty list, may not post") << false << 0;
    QTest::newRow("failed list, may post") << true << 1;
}

void TstTeacherLists::emptyListFollowsPostRight() {
    QFETCH(bool, failed);
    QFETCH(int, right);
    TeacherFixture f;
    // The right is set before open(), so the page is built and the list loaded under the same
    // right.
    f.tp.session->UserRights.messageClass_post = right;
    f.open();
    QTest::mouseClick(f.w(QStringLiteral("MessageBtn")), Qt::LeftButton);
    // A failed load is treated like an empty list: no rows, no loading sign left standing, and the
    // post button still decided by the right alone.
    f.tp.http.replyTo(QStringLiteral("getMessages"),
                      failed ? FakeReply::error(500) : FakeReply::json("[]"));
    f.tp.advance(1.6);
    QVERIFY(f.rows().isEmpty());
    QCOMPARE(f.w(QStringLiteral("PostButton"))->isHidden(), right == 0);
    QVERIFY(!f.w(QStringLiteral("Loading"))->isVisible());
}

void TstTeacherLists::selectionShowsDeclinedRows_data() {
    QTest::addColumn<int>("statusId");
    QTest::newRow("teacher") << 2;
    QTest::newRow("reviewer") << 1;
}

void TstTeacherLists::selectionShowsDeclinedRows() {
    QFETCH(int, statusId);
    TeacherFixture f(statusId);
    f.open();
    // The statuses are approved, declined, pending, declined. A teacher can select the declined
    // posts 2 and 4, and the other two rows are hidden meanwhile. For the reviewer none can be
    // selected, so all four are hidden.
    f.openList("[" + tentry(1, "2") + "," + tentry(2, "1") + "," + tentry(3, "0") + "," +
               tentry(4, "1") + "]");
    QTest::mouseClick(f.w(QStringLiteral("SelectButton")), Qt::LeftButton);
    QVERIFY(f.mgr()->Selecting);
    QVERIFY(f.w(QStringLiteral("BotPanel"))->isVisible());
    QVERIFY(f.w(QStringLiteral("SelectAllButton"))->isVisible());
    QVERIFY(f.w(QStringLiteral("ExitButton"))->isHidden());
    QCOMPARE(stored(f.w(QStringLiteral("SelectButton"))), QStringLiteral("Cancel"));
    // The checks inside the loop run for visible rows, so the reviewer's case passes through it
    // without any of them. The comparison of the collected ids after it is what tests that case.
    QStringList visible;
    for (SelectedItem* r : f.rows())
        if (!r->row->isHidden()) {
            visible << r->mainID;
            QVERIFY2(!r->toggle->isHidden(), qPrintable(r->mainID));
            QVERIFY(!r->toggle->isChecked());
            QVERIFY(r->essential->isHidden());
            QVERIFY(!r->mainButton->isEnabled());
            // The title moves right from 55 to 150 to make room for the toggle, and has to be back
            // at 55 once selection ends.
            QCOMPARE(r->row->titleX(), 150);
        }
    QCOMPARE(visible, statusId == 1 ? QStringList() : QStringList({"2", "4"}));
    // Hiding a row does not move the others at once; the layout does that when events are next
    // handled, hence the waiting form of the check.
    QTRY_VERIFY(rowsClosedUp(f.rows(), f.mgr()->ContainerContent));
    // A full pull does nothing while selecting (and leaves the control ready for later).
    RefreshControl* rc = f.mgr()->m_UIRefreshControl;
    // The finger travels twice the trigger distance plus 10. With a distance of 100, for instance,
    // it would go from y 10 to y 220. The same pull is used during and after selection, so the
    // different outcome comes from the selection state.
    auto pull = [rc] {
        rc->beginDrag(QPoint(100, 10));
        rc->dragTo(QPoint(100, 10 + 2 * int(RefreshControl::triggerDistance) + 10));
        rc->endDrag();
    };
    auto loads = [&f] { return int(f.tp.http.find(QStringLiteral("getMessages")).size()); };
    const int before = loads();
    pull();
    // The callback is also called directly, so the manager has to refuse the reload by itself even
    // if the control passes a pull on. The number of list requests must stay the same after both.
    f.mgr()->OnRefreshCallback();
    QCOMPARE(loads(), before);
    QVERIFY(!rc->isRefreshing());
    // Ending selection brings every row back as it was.
    QTest::mouseClick(f.w(QStringLiteral("SelectButton")), Qt::LeftButton);
    QVERIFY(!f.mgr()->Selecting);
    QCOMPARE(stored(f.w(QStringLiteral("SelectButton"))), QStringLiteral("Select"));
    for (SelectedItem* r : f.rows()) {
        QVERIFY(!r->row->isHidden());
        QVERIFY(!r->toggle || r->toggle->isHidden()); // a row that cannot be selected has none
        QVERIFY(r->mainButton->isEnabled());
        QCOMPARE(r->row->titleX(), 55);
    }
    QTRY_VERIFY(rowsClosedUp(f.rows(), f.mgr()->ContainerContent));
    // ...and pulling reloads the list again.
    pull();
    QCOMPARE(loads(), before + 1);
    // The reload just sent is left unanswered. The refreshing state and its hint end here by the
    // time passing, without a reply having come.
    f.tp.advance(1.6);
    QVERIFY(!rc->isRefreshing());
    QVERIFY(f.mgr()->scrollRect->findChild<QWidget*>(QStringLiteral("RefreshHint"))->isHidden());
}

// Real touch events on the teacher's list: a flick scrolls on and opens nothing, a pull past
// the top reloads the list, a tap opens the row.
void TstTeacherLists::fingerFlicksPullsAndTaps() {
    TeacherFixture f;
    f.open();
    // The list is kept without its closing bracket, which is added at each use, because the same
    // rows are sent again as the answer to the pull.
    QByteArray list = "[";
    for (int i = 1; i <= 30; ++i)
        list += (i > 1 ? "," : "") + tentry(i, "2");
    f.openList(list + "]");
    QScrollArea* area = f.mgr()->scrollRect;
    // The scroll range exists once the rows have been laid out. Touching the list before that
    // would find nothing to scroll, and the flick would prove nothing.
    QTRY_VERIFY(area->verticalScrollBar()->maximum() > 0);

    // A short drag that lets go on the row it started on does not open it.
    QWidget* row = f.rows().at(2)->mainButton;
    Finger::drag(row, row->rect().center(), QPoint(0, -60), 6);
    // Waiting for the scroller to come to rest keeps a flick still running from moving the list
    // again after it has been set back to the top.
    QTRY_COMPARE(QScroller::scroller(area->viewport())->state(), QScroller::Inactive);
    QVERIFY(!f.tp.http.wasSent(QStringLiteral("getMessageDetail/")));
    area->verticalScrollBar()->setValue(0); // the drag flicked the list on
    Finger::flickScrollsOn(area);
    // A check that fails inside the helper returns from the helper and not from this test. Without
    // this line the test would go on from a list in an unknown position.
    if (QTest::currentTestFailed()) return;
    QVERIFY(!f.tp.http.wasSent(QStringLiteral("getMessageDetail/")));

    // A pull counts as one when the list is at its top, so the position is reset first.
    area->verticalScrollBar()->setValue(0);
    auto loads = [&f] {
        return int(f.tp.http.find(QStringLiteral("appMessage/getMessages")).size());
    };
    const int before = loads();
    Finger::pullDown(area);
    QTRY_COMPARE(loads(), before + 1);
    QVERIFY(!f.tp.http.wasSent(QStringLiteral("getMessageDetail/")));
    QVERIFY(
        f.tp.http.replyTo(QStringLiteral("appMessage/getMessages"), FakeReply::json(list + "]")));
    // Each answer lets the next row be built, and that row sends a read state request of its own.
    // The loop therefore answers them one after another until replyTo() finds none waiting.
    while (f.tp.http.replyTo(QStringLiteral("showMessageCheck/"),
                             FakeReply::json(R"({"checkedList":[],"exceptList":[]})"))) {
    }
    f.tp.advance(1.6);
    QTRY_COMPARE(QScroller::scroller(area->viewport())->state(), QScroller::Inactive);

    // The tap comes last because the checks above rely on no detail having been asked for up to
    // here.
    Finger::tap(f.rows().at(0)->mainButton);
    QVERIFY(f.tp.http.wasSent(QStringLiteral("getMessageDetail/1")));
}

void TstTeacherLists::selectAllThenDelete() {
    TeacherFixture f;
    f.open();
    // Post 1 is approved and cannot be selected, so selecting all takes 2, 3 and 4. The deletes
    // are sent in list order, one request for each post.
    f.openList("[" + tentry(1, "2") + "," + tentry(2, "1") + "," + tentry(3, "1") + "," +
               tentry(4, "1") + "]");
    QTest::mouseClick(f.w(QStringLiteral("SelectButton")), Qt::LeftButton);
    QTest::mouseClick(f.w(QStringLiteral("SelectAllButton")), Qt::LeftButton);
    QTest::mouseClick(f.w(QStringLiteral("DeleteButton")), Qt::LeftButton);
    QStringList deletes;
    for (int i : f.tp.http.find(QStringLiteral("deleteMessage/")))
        deletes << f.tp.http.sent()[i].url;
    QCOMPARE(deletes, QStringList({"https://api.test/api/appMessage/deleteMessage/2",
                                   "https://api.test/api/appMessage/deleteMessage/3",
                                   "https://api.test/api/appMessage/deleteMessage/4"}));
    // Rows go as their deletes complete, in any order; a failed one stays.
    QVERIFY(f.tp.http.replyTo(QStringLiteral("deleteMessage/3"), FakeReply::json("true")));
    QVERIFY(f.tp.http.replyTo(QStringLiteral("deleteMessage/4"), FakeReply::error(500)));
    QVERIFY(f.tp.http.replyTo(QStringLiteral("deleteMessage/2"), FakeReply::json("true")));
    // The rows are looked at after pending events have been handled, since a row whose delete
    // succeeded need not be gone the moment its reply is in.
    f.tp.settle();
    QStringList left;
    for (SelectedItem* r : f.rows())
        left << r->mainID;
    QCOMPARE(left, QStringList({"1", "4"}));
    QVERIFY(f.tp.log.contains(QStringLiteral("Item Deleted!")));
    QVERIFY(f.mgr()->Selecting); // deleting does not end selection
}

// A list longer than a screen: every row in reply order with its read count, and selection
// reaching rows far down the list.
void TstTeacherLists::longListKeepsOrderAndSelection() {
    TeacherFixture f;
    f.open();
    QByteArray list = "[";
    QStringList ids;
    for (int i = 1; i <= 45; ++i) {
        // Every 22nd post is declined, so of 45 posts 22 and 44 can be selected. Both lie well
        // down the list, and the second is next to the last row.
        list += (i > 1 ? "," : "") + tentry(i, i % 22 == 0 ? "1" : "2");
        ids << QString::number(i);
    }
    f.openList(
        list + "]", false,
        R"({"checkedList":[{"userId":"s1","userName":"A"}],"exceptList":[{"targetId":"s1","userName":"A"},{"targetId":"s2","userName":"B"}]})");
    QVERIFY(f.mgr()->rowsShown());
    QStringList listed;
    for (SelectedItem* r : f.rows()) {
        listed << r->mainID;
        QVERIFY2(r->row->isVisibleTo(f.mgr()->ContainerContent), qPrintable(r->mainID));
        QCOMPARE(stored(r->row->ReadUnreadText), QStringLiteral("1 / <color=#ff0000ff>1</color>"));
    }
    QCOMPARE(listed, ids);
    QTest::mouseClick(f.w(QStringLiteral("SelectButton")), Qt::LeftButton);
    QTest::mouseClick(f.w(QStringLiteral("SelectAllButton")), Qt::LeftButton);
    QTest::mouseClick(f.w(QStringLiteral("DeleteButton")), Qt::LeftButton);
    QStringList deletes;
    for (int i : f.tp.http.find(QStringLiteral("deleteMessage/")))
        deletes << f.tp.http.sent()[i].url.section(u'/', -1);
    QCOMPARE(deletes, QStringList({"22", "44"}));
}

void TstTeacherLists::destroyedRowIsNeverCalled() {
    TeacherFixture f;
    f.open();
    f.openList("[" + tentry(1, "1") + "," + tentry(2, "1") + "]");
    TeacherMsgManager* m = f.mgr();
    // One listener for each of the two rows. The count must fall by one on all three signals when
    // a row is destroyed, as a connection left over would call into freed memory.
    QCOMPARE(SignalProbe::listeners(m, SIGNAL(ShowToggles())), 2);
    QTest::mouseClick(f.w(QStringLiteral("SelectButton")), Qt::LeftButton);
    // The row is destroyed in the middle of selecting, when it has a toggle and takes part in the
    // signals that follow.
    delete f.rows()[0]->row;
    QCOMPARE(SignalProbe::listeners(m, SIGNAL(ShowToggles())), 1);
    QCOMPARE(SignalProbe::listeners(m, SIGNAL(ToggleOn())), 1);
    QCOMPARE(SignalProbe::listeners(m, SIGNAL(ToggleDelete())), 1);
    m->SelectAllShells();
    m->DeleteShells();
    QCOMPARE(f.tp.http.find(QStringLiteral("deleteMessage/")).size(), 1);
    QVERIFY(f.tp.http.wasSent(QStringLiteral("deleteMessage/2")));
    QTest::mouseClick(f.w(QStringLiteral("SelectButton")), Qt::LeftButton); // ShowToggles again
    // The delete of post 2 was not answered, so its row is still there and has to follow the end
    // of selection as usual.
    QVERIFY(f.rows()[0]->toggle->isHidden());
}

void TstTeacherLists::lateListIsDropped() {
    TeacherFixture f;
    f.open();
    QTest::mouseClick(f.w(QStringLiteral("MessageBtn")), Qt::LeftButton);
    const int first = f.tp.http.last(QStringLiteral("getMessages"));
    // Left for the main page and switched side: the reply has nowhere to go.
    QTest::mouseClick(f.w(QStringLiteral("ExitButton")), Qt::LeftButton);
    QCOMPARE(f.mgr()->jumpSection, TeacherMsgManager::JumpSection::Main);
    QTest::mouseClick(f.w(QStringLiteral("SchoolBtn")), Qt::LeftButton);
    QVERIFY(f.tp.http.sent()[first].aborted());
    // reply() returns false because the request was aborted. Both lists are checked below, since
    // the side has changed in between and a late reply could have landed in either of them.
    QVERIFY(!f.tp.http.reply(first, FakeReply::json("[" + tentry(1, "2") + "]")));
    QVERIFY(f.mgr()->messageDatas.classMsgData.isEmpty());
    QVERIFY(f.mgr()->messageDatas.schoolMsgData.isEmpty());
    QVERIFY(f.rows().isEmpty());
    QCOMPARE(f.mgr()->jumpSection, TeacherMsgManager::JumpSection::Main);
    // A second load drops the first one still on its way.
    QTest::mouseClick(f.w(QStringLiteral("MessageBtn")), Qt::LeftButton);
    const int a = f.tp.http.last(QStringLiteral("getMessages"));
    // Reloads the list while request a is still open. Reply a must be refused and b accepted, so
    // post 2 is the one that is listed.
    f.mgr()->ResetList(0);
    const int b = f.tp.http.last(QStringLiteral("getMessages"));
    QVERIFY(!f.tp.http.reply(a, FakeReply::json("[" + tentry(1, "2") + "]")));
    QVERIFY(f.tp.http.reply(b, FakeReply::json("[" + tentry(2, "2") + "]")));
    // The side was switched to school above, so the reply is stored in that side's data.
    QCOMPARE(f.mgr()->messageDatas.schoolMsgData.size(), 1);
    QCOMPARE(f.rows().size(), 1);
}

void TstTeacherLists::declinedPostOpensComposer_data() {
    QTest::addColumn<int>("statusId");
    QTest::addColumn<bool>("surveys");
    QTest::newRow("teacher, message") << 2 << false;
    QTest::newRow("teacher, survey") << 3 << true;
    QTest::newRow("reviewer opens the detail") << 1 << false;
}

void TstTeacherLists::declinedPostOpensComposer() {
    QFETCH(int, statusId);
    QFETCH(bool, surveys);
    TeacherFixture f(statusId);
    f.open();
    f.openList("[" + tentry(5, "1") + "]", surveys);
    // The composer and the detail page both load the post from getMessageDetail/5, so the address
    // alone cannot tell which of them opened. The number of requests and the absence of
    // addMessageCheck do.
    const int sent = f.tp.http.count();
    QTest::mouseClick(f.rows()[0]->mainButton, Qt::LeftButton);
    if (statusId == 1) {
        QVERIFY(f.tp.http.wasSent(QStringLiteral("getMessageDetail/5")));
        QVERIFY(f.w(QStringLiteral("DetailsPanel"))->isVisible());
        return;
    }
    // Only the composer's load of the post for correction: no teacher detail, no mark-read.
    QCOMPARE(f.tp.http.count(), sent + 1);
    QVERIFY(f.tp.http.wasSent(QStringLiteral("getMessageDetail/5")));
    QVERIFY(!f.tp.http.wasSent(QStringLiteral("addMessageCheck")));
    QWidget* panel = f.w(surveys ? QStringLiteral("AddSuvPanel") : QStringLiteral("AddMsgPanel"));
    QVERIFY(panel->isVisible());
    QVERIFY(f.w(QStringLiteral("DetailsPanel"))->isHidden());
    QCOMPARE(f.mgr()->jumpSection, surveys ? TeacherMsgManager::JumpSection::AddSurvey
                                           : TeacherMsgManager::JumpSection::AddMessage);
    // The composer in the panel is filled from the server.
    QVERIFY(f.tp.http.replyTo(
        QStringLiteral("getMessageDetail/5"),
        FakeReply::json(detailOf(
            R"({"Id":5,"title":"Fix me","content":"Body","filePath":"","isSingle":1,"up":0,"reply":0,"startDate":"2026-12-22T00:00:00","endDate":"2026-12-31T00:00:00","surveyStartDate":"2026-12-23T00:00:00","surveyEndDate":"2026-12-30T00:00:00"})"))));
    // Looked up inside the panel, as both composers have a child named TitleText and a search of
    // the whole page could return the wrong one.
    auto* title = panel->findChild<QLineEdit*>(QStringLiteral("TitleText"));
    QVERIFY(title);
    QCOMPARE(title->text(), QStringLiteral("Fix me"));
    QCOMPARE(f.det()->nowClickedId, QStringLiteral("5"));
    // Back: the list is reloaded.
    f.mgr()->Exit();
    QVERIFY(panel->isHidden());
    // The photo holder is shown again (the header keeps the photo in the menu bar, so it
    // stays out of sight).
    QVERIFY(!f.w(QStringLiteral("ProfilePic"))->isHidden());
    // One load from openList() and one from leaving the composer, so a corrected post shows its
    // new state without a pull.
    QCOMPARE(int(f.tp.http.find(QStringLiteral("getMessages")).size()), 2);
}

void TstTeacherLists::resultPopUpConfirm_data() {
    QTest::addColumn<bool>("denied");
    QTest::newRow("failed send keeps the composer") << true;
    QTest::newRow("sent: back to the reloaded list") << false;
}

void TstTeacherLists::resultPopUpConfirm() {
    QFETCH(bool, denied);
    TeacherFixture f;
    f.open();
    f.openList("[]");
    QTest::mouseClick(f.w(QStringLiteral("PostButton")), Qt::LeftButton);
    QCOMPARE(f.mgr()->jumpSection, TeacherMsgManager::JumpSection::AddMessage);
    QVERIFY(f.w(QStringLiteral("AddMsgPanel"))->isVisible());
    QVERIFY(f.w(QStringLiteral("ProfilePic"))->isHidden());
    f.mgr()->ConfirmPopOut->show();
    // The flag is set by hand in place of a real send. It decides what the confirm button does:
    // true closes just the pop-up and keeps what was written, false leaves the composer as well.
    f.mgr()->ExitDenied = denied;
    QTest::mouseClick(f.w(QStringLiteral("ConfirmButton")), Qt::LeftButton);
    QVERIFY(f.w(QStringLiteral("ConfirmPopOut"))->isHidden());
    // Confirming uses the flag up. Left set, it would keep the user in the composer after the next
    // send, even a successful one.
    QVERIFY(!f.mgr()->ExitDenied);
    QCOMPARE(f.w(QStringLiteral("AddMsgPanel"))->isVisible(), denied);
    QCOMPARE(f.mgr()->jumpSection, denied ? TeacherMsgManager::JumpSection::AddMessage
                                          : TeacherMsgManager::JumpSection::Message);
    // The first load comes from openList(). The second is expected after a successful send alone,
    // as a failed one has changed nothing in the list.
    QCOMPARE(int(f.tp.http.find(QStringLiteral("getMessages")).size()), denied ? 1 : 2);
}

// Opens the composer of the list shown, on the class side with a roster of two.
static QWidget* openComposer(TeacherFixture& f, bool survey) {
    // The roster is answered before the composer opens, so that the member list has its two rows,
    // Tom and Amy. The result is not checked, because a test may call this twice and need not have
    // a roster request waiting the second time.
    f.tp.http.replyTo(
        QStringLiteral("getStudentsByClass/B01/C01"),
        FakeReply::json(
            R"({"DataResponse":{"Student":[{"ID":"s1","EnglishName":"Tom"},{"ID":"s2","EnglishName":"Amy"}]}})"));
    f.openList("[]", survey);
    QTest::mouseClick(f.w(QStringLiteral("PostButton")), Qt::LeftButton);
    return f.w(survey ? QStringLiteral("AddSuvPanel") : QStringLiteral("AddMsgPanel"));
}

void TstTeacherLists::backFromSurveyPreview() {
    TeacherFixture f;
    f.open();
    QWidget* panel = openComposer(f, true);
    AddSurvey* s = AddSurvey::instance();
    QVERIFY(s && panel->isVisible());
    // The survey is filled in completely before the preview is asked for: a member chosen and
    // confirmed, a title, two options and four dates. The vote period, 12/23 to 12/30, lies inside
    // the display period, 12/22 to 12/31.
    s->SelectMemberButton();
    s->selectMember->rows()[0]->setChecked(true);
    s->selectMember->SelectedConfirm();
    s->TitleText->setText(QStringLiteral("Lunch"));
    s->options()[0]->input->setText(QStringLiteral("Rice"));
    s->options()[1]->input->setText(QStringLiteral("Noodles"));
    s->ShowStartText->setText(QStringLiteral("2026/12/22"));
    s->ShowEndText->setText(QStringLiteral("2026/12/31"));
    s->VoteStartText->setText(QStringLiteral("2026/12/23"));
    s->VoteEndText->setText(QStringLiteral("2026/12/30"));
    s->Preview();
    QVERIFY(s->PreviewPanel->isVisible());
    // Exit() goes by this section to decide where back leads. From Preview it goes to AddSurvey
    // and from there to the survey list, so each step must set the section along with the panels.
    QCOMPARE(f.mgr()->jumpSection, TeacherMsgManager::JumpSection::Preview);
    // The header's back button takes the preview away and shows the composer again...
    f.mgr()->Exit();
    QCOMPARE(f.mgr()->jumpSection, TeacherMsgManager::JumpSection::AddSurvey);
    QVERIFY(s->PreviewPanel->isHidden());
    QVERIFY(panel->isVisible());
    QCOMPARE(s->TitleText->text(), QStringLiteral("Lunch"));
    // ...and the next one goes back to the survey list with nothing left over it.
    f.mgr()->Exit();
    QCOMPARE(f.mgr()->jumpSection, TeacherMsgManager::JumpSection::Survey);
    QVERIFY(panel->isHidden());
    QVERIFY(s->PreviewPanel->isHidden());
}

void TstTeacherLists::composersShareOneMemberList() {
    TeacherFixture f;
    f.open();
    QWidget* msgPanel = openComposer(f, false);
    AddMessage* m = AddMessage::instance();
    QVERIFY(m && msgPanel->isVisible());
    QTest::mouseClick(msgPanel->findChild<QPushButton*>(QStringLiteral("SelectMemberBtn")),
                      Qt::LeftButton);
    SelectMember* members = m->selectMember;
    QVERIFY(members->panel()->isVisible());
    members->rows()[1]->setChecked(true);
    members->SelectedConfirm();
    // Back while the member panel is open again: it leaves with its composer.
    m->SelectMemberButton();
    // One step back closes the composer and the member panel together. The panel belongs to both
    // composers, so left open it would lie over whatever is shown next.
    f.mgr()->Exit();
    QVERIFY(msgPanel->isHidden());
    QVERIFY(!members->panel()->isVisible());
    // The second step goes from the message list to the main page, from where openComposer() can
    // enter the surveys.
    f.mgr()->Exit();

    // The survey composer of the same opening offers the same list, Amy still chosen.
    QWidget* suvPanel = openComposer(f, true);
    AddSurvey* s = AddSurvey::instance();
    QVERIFY(s && suvPanel->isVisible());
    // The pointers are compared, so this is the same object and not a second list with equal
    // contents.
    QCOMPARE(s->selectMember, members);
    QTest::mouseClick(suvPanel->findChild<QPushButton*>(QStringLiteral("SelectMemberBtn")),
                      Qt::LeftButton);
    QVERIFY(members->panel()->isVisible());
    QCOMPARE(members->rows().size(), 2);
    QVERIFY(!members->rows()[0]->isChecked());
    QVERIFY(members->rows()[1]->isChecked());
    // Amy being ticked from before is not enough for the survey: its confirm button stays off
    // until the choice is confirmed in this composer as well.
    QVERIFY(!s->ConfirmBtn->isEnabled());
    members->SelectedConfirm();
    QVERIFY(s->ConfirmBtn->isEnabled());
    // Leaving the survey composer clears the choices for both.
    s->Cancel();
    QCOMPARE(members->CheckList, QList<bool>({false, false}));
}

// The letters stand for the entries expected to show: C class, S school, M messages, V surveys. A
// side shows if either of its two rights is set, and the message and survey entries follow the
// rights of the side that is open. With {0,1,1,1} the class side stays, through its survey right,
// without messages. With {0,0,1,0} the page opens on the school side, and with no rights at all it
// stays on the class side with every entry hidden.
void TstTeacherLists::entriesByRights_data() {
    QTest::addColumn<QList<int>>("rights"); // cv, cvv, sv, svv
    QTest::addColumn<QString>("visible");   // of ClassBtn, SchoolBtn, MessageBtn, SurveyBtn
    QTest::addColumn<bool>("schoolSide");
    QTest::newRow("all") << QList<int>{1, 1, 1, 1} << "CSMV" << false;
    QTest::newRow("class surveys only") << QList<int>{0, 1, 1, 1} << "CSV" << false;
    QTest::newRow("class messages only") << QList<int>{1, 0, 1, 1} << "CSM" << false;
    QTest::newRow("no school side") << QList<int>{1, 1, 0, 0} << "CMV" << false;
    QTest::newRow("school side only") << QList<int>{0, 0, 1, 0} << "SM" << true;
    QTest::newRow("nothing at all") << QList<int>{0, 0, 0, 0} << "" << false;
}

void TstTeacherLists::entriesByRights() {
    QFETCH(QList<int>, rights);
    QFETCH(QString, visible);
    QFETCH(bool, schoolSide);
    TeacherFixture f;
    Rights& r = f.tp.session->UserRights;
    r.messageClass_view = rights[0];
    r.messageClassVote_view = rights[1];
    r.messageSchool_view = rights[2];
    r.messageSchoolVote_view = rights[3];
    f.open();
    QString shown;
    // Each entry adds its first letter. SchoolBtn and SurveyBtn both start with S, so a name
    // starting with "Su" is written as V.
    for (const char* n : {"ClassBtn", "SchoolBtn", "MessageBtn", "SurveyBtn"})
        if (!f.w(QString::fromLatin1(n))->isHidden())
            shown += QLatin1Char(n[0] == 'S' && n[1] == 'u' ? 'V' : n[0]);
    QCOMPARE(shown, visible);
    QCOMPARE(f.mgr()->statusSection == TeacherMsgManager::StatusSection::School, schoolSide);
}

void TstTeacherLists::missingViewRightShowsNotice() {
    TeacherFixture f;
    f.open();
    // The right is taken away after the page has opened, when the survey button is already there.
    // The click itself therefore has to test the right, show the notice and stay on the main page
    // without asking for a list.
    f.tp.session->UserRights.messageClassVote_view = 0;
    QTest::mouseClick(f.w(QStringLiteral("SurveyBtn")), Qt::LeftButton);
    QVERIFY(f.w(QStringLiteral("NoRightPrompt"))->isVisible());
    QVERIFY(!f.tp.http.wasSent(QStringLiteral("getMessages")));
    QVERIFY(f.w(QStringLiteral("MainSection"))->isVisible());
}

void TstTeacherLists::rosterFillsClassList() {
    TeacherFixture f;
    f.open();
    const int i = f.tp.http.last(QStringLiteral("getStudentsByClass/B01/C01"));
    QVERIFY(i >= 0);
    QVERIFY(f.tp.http.reply(
        i,
        FakeReply::json(
            R"({"DataResponse":{"Student":[{"ID":"s1","PWD":"x","EnglishName":"Amy"},{"ID":"s2","PWD":"y","EnglishName":"Ben"},{"ID":"s1","EnglishName":"Again"}]}})")));
    // s1 comes twice in the roster. It is listed once, in its first place, and keeps its first
    // name, "Amy"; the later "Again" does not replace it.
    QCOMPARE(f.mgr()->ClassList.accounts(), QStringList({"s1", "s2"}));
    QCOMPARE(f.mgr()->ClassList.value(QStringLiteral("s1")), QStringLiteral("Amy"));
}

// The row paints its own status: a colour tag in the palette's bright orange (3.1:1 on white)
// must reach the screen in the shade every label draws it in.
void TstTeacherLists::statusTagsAreDrawnReadable() {
    TeacherRow row(nullptr, 0);
    // White behind the row makes the contrast below one against white, and keeps any other
    // background from being taken for dark text.
    row.setStyleSheet(QStringLiteral("background: #FFFFFF; border: none;"));
    row.resize(702, 166);
    row.StatusText->setStoredText(QStringLiteral("<color=#F56511FF>Pending</color>"));
    QImage img(row.size(), QImage::Format_RGB32);
    img.fill(Qt::white);
    row.render(&img);
    // Relative luminance as the web contrast rules use it: each sRGB channel is made linear, then
    // weighted. Black gives 0 and white 1.
    auto luminance = [](const QColor& c) {
        auto lin = [](double v) {
            return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * lin(c.redF()) + 0.7152 * lin(c.greenF()) + 0.0722 * lin(c.blueF());
    };
    // The edges of drawn letters are blended with the background and come out lighter than the
    // text colour, so the darkest pixel is the nearest to the real shade. The area searched is x
    // 448 to 677 and y 16 to 63 of the 702 wide row, and text drawn outside it would not be found.
    double darkest = 1.0;
    for (int y = 16; y < 64; ++y)
        for (int x = img.width() - 254; x < img.width() - 24; ++x)
            darkest = std::min(darkest, luminance(img.pixelColor(x, y)));
    QVERIFY2(darkest < 1.0, "no status text drawn");
    // 1.05 is the luminance of white plus the 0.05 added to both sides. The tag's own orange has a
    // luminance of about 0.29, which gives 1.05 / 0.34, or about 3.1, and fails. To reach 4.5 the
    // darkest pixel has to be at about 0.183 or below.
    const double contrast = 1.05 / (darkest + 0.05);
    QVERIFY2(contrast >= 4.5, qPrintable(QStringLiteral("Pending drawn at %1:1").arg(contrast)));
}

// The class with Q_OBJECT is defined in this source file and not in a header, so the code moc
// generates for it has to be included here, after the full definition.
QTEST_MAIN(TstTeacherLists)
#include "tst_teacher_lists.moc"
