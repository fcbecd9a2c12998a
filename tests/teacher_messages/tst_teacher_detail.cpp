// The teacher detail: message lines, class survey vote boxes and the who-voted panel, school
// survey shares, reply rules, the review panel and verdicts, and the review-exempt list.
#include "TeacherFixture.h"
#include <QSlider>

using namespace zuvo;

namespace {
// Four recipients, all in exceptList. Their number becomes the maximum of each vote slider in
// classSurveyVotes(), and those missing from kVoters become the pending names.
const QByteArray kRecipients =
    R"({"checkedList":[],"exceptList":[{"targetId":"s1","userName":"Amy"},{"targetId":"s2","userName":"Ben"},{"targetId":"s3","userName":"Cat"},{"targetId":"s4","userName":"Dan"}]})";
// A class survey with three options; Amy chose two of them.
const QByteArray kVoters =
    R"([{"survey":[{"userId":"s1","userName":"Amy"},{"userId":"s2","userName":"Ben"}]},{"survey":[{"userId":"s1","userName":"Amy"}]},{"survey":[]}])";
// Builds a survey detail with three options in the same order as the entries of kVoters. The tests
// use kind 0 for a class survey and 1 for a school survey. Only Beach has a file, which is what
// puts a DetailImage line after the second vote box. The default sender t01 is the signed-in user,
// so the reply field appears for an approved survey.
QByteArray surveyDetail(int kind, const char* sender = "t01") {
    return detailOf(
        QStringLiteral(
            R"({"content":"Pick","filePath":"","kind":%1,"reply":1,"userId":"%2","surveyStartDate":"2026-12-01T00:00:00","surveyEndDate":"2026-12-30T23:59:00"})")
            .arg(kind)
            .arg(QString::fromLatin1(sender))
            .toUtf8(),
        R"([{"title":"Zoo","filePath":""},{"title":"Beach","filePath":"/up/beach.png"},{"title":"Park","filePath":""}])");
}
// A copy of what one vote box shows, taken as plain values, so it stays readable after the detail
// has been rebuilt and the widgets are gone.
struct Box {
    QString title;
    int value, max;
    QStringList names;
};
// Reads the vote boxes that sit directly in the container, in child order, which the tests match
// with the order of the options.
QList<Box> voteBoxes(QWidget* container) {
    QList<Box> out;
    for (QWidget* b : container->findChildren<QWidget*>(QStringLiteral("DetailVoteBox"),
                                                        Qt::FindDirectChildrenOnly)) {
        auto* slider = b->findChild<QSlider*>();
        QStringList names;
        // A box holds other labels too, such as its title, so only those whose role property is
        // nameTag count as voters.
        for (QLabel* l : b->findChildren<QLabel*>())
            if (l->property("role").toString() == QLatin1String("nameTag")) names << l->text();
        out << Box{b->findChild<QLabel*>(QStringLiteral("TitleText"))->text(), slider->value(),
                   slider->maximum(), names};
    }
    return out;
}
// Gathers the text of each label below w at any depth. The comparisons hold only while the given
// container has nothing but names in its labels.
QStringList namesIn(QWidget* w) {
    QStringList out;
    for (QLabel* l : w->findChildren<QLabel*>())
        out << l->text();
    return out;
}
} // namespace

class TstTeacherDetail : public QObject {
    Q_OBJECT
  private slots:
    void messageLinesAndHeader();
    void anotherOpeningDropsTheEarlierDetail();
    void openingMarksRead_data();
    void openingMarksRead();
    void classSurveyVotes();
    void classSurveyWithoutRecipients();
    void schoolSurveyShares();
    void replyRules_data();
    void replyRules();
    void replyRebuildsThroughTheSeam();
    void reviewPanel_data();
    void reviewPanel();
    void verdictBodies_data();
    void verdictBodies();
    void exemptList_data();
    void exemptList();
    void exemptListReopensFromServer();
};

// Opens a post as a reviewer and checks the header and the lines. The title arrives with leading
// blanks and must be shown trimmed, and the date must lose its time. The attachment's extension is
// in capitals, so DetailWord appears only if the type is recognised regardless of case. With reply
// 0 there is no reply field at the end.
void TstTeacherDetail::messageLinesAndHeader() {
    TeacherFixture f(1);
    f.open();
    f.openList("[" + tentry(8, "2", "   Notes", "0", "0", "t77") + "]");
    f.openRow(
        0,
        detailOf(
            R"({"content":"Body","filePath":"/up/Plan.PDF","uploadName":"Plan.PDF","postDate":"2026-12-01T08:00:00.000","kind":0,"reply":0,"userId":"t77"})"));
    QCOMPARE(f.lineNames(), QStringList({"DetailContent_Mesh", "DetailWord"}));
    QCOMPARE(textOf(f.w(QStringLiteral("DetailsTitleText"))), QStringLiteral("Notes"));
    QCOMPARE(textOf(f.w(QStringLiteral("DetailsDateText"))), QStringLiteral("2026-12-01"));
    QCOMPARE(textOf(f.w(QStringLiteral("DetailsSenderText"))), QStringLiteral("Name of t77"));
    QCOMPARE(textOf(f.w(QStringLiteral("DetailsSectionText"))), QStringLiteral("Class Message"));
    QCOMPARE(f.det()->nowClickedUserId, QStringLiteral("t77"));
    QVERIFY(!f.w(QStringLiteral("Loading"))->isVisible());
    // A reviewer is not counted as a reader.
    QVERIFY(!f.tp.http.wasSent(QStringLiteral("addMessageCheck")));
    f.mgr()->CloseDetailBtn();
    QVERIFY(f.w(QStringLiteral("DetailsPanel"))->isHidden());
}

// A second post opened before the first one's detail arrived: the late reply adds nothing.
void TstTeacherDetail::anotherOpeningDropsTheEarlierDetail() {
    TeacherFixture f(1);
    f.open();
    f.openList("[" + tentry(8, "2", "First") + "," + tentry(9, "2", "Second") + "]");
    // Clicks the row directly instead of using openRow(), which would also answer the detail
    // request. Both requests have to be open at the same time here.
    QTest::mouseClick(f.rows().at(0)->mainButton, Qt::LeftButton);
    const int first = f.tp.http.last(QStringLiteral("getMessageDetail/8"));
    QVERIFY(first >= 0);
    QTest::mouseClick(f.rows().at(1)->mainButton, Qt::LeftButton);
    const int second = f.tp.http.last(QStringLiteral("getMessageDetail/9"));
    QVERIFY(second > first);
    // The replies come in reverse order: the second post is complete before the first one's detail
    // turns up. A late reply that was still accepted would add another DetailContent_Mesh line.
    f.tp.http.reply(second, FakeReply::json(detailOf(
                                R"({"content":"Second body","filePath":"","kind":0,"reply":0})")));
    // The result is not checked, because the fake server refuses a reply to a request that has
    // been dropped.
    f.tp.http.reply(
        first, FakeReply::json(detailOf(R"({"content":"First body","filePath":"","kind":0})")));
    f.tp.settle();
    QCOMPARE(f.lineNames(), QStringList({"DetailContent_Mesh"}));
    QCOMPARE(textOf(f.container()->findChild<QWidget*>(QStringLiteral("DetailContent_Mesh"))),
             QStringLiteral("Second body"));
    QCOMPARE(textOf(f.w(QStringLiteral("DetailsTitleText"))), QStringLiteral("Second"));
}

// Both rows expect the same grey dot. They differ in the badges: a successful mark brings one more
// unreadCountForTeacher request, a failed one none.
void TstTeacherDetail::openingMarksRead_data() {
    QTest::addColumn<bool>("markFails");
    QTest::newRow("marked: the badges are fetched again") << false;
    QTest::newRow("marking fails: the dot stays grey") << true;
}

// An unread approved post opened by its teacher turns its dot grey at once and is marked read.
void TstTeacherDetail::openingMarksRead() {
    QFETCH(bool, markFails);
    TeacherFixture f(2);
    f.open();
    f.openList("[" + tentry(8, "2", "Notes", "0") + "]");
    SelectedItem* row = f.rows()[0];
    QCOMPARE(row->ReadDot->color(), MarkDot::unreadColor());
    // Counted before the row is opened, so the comparison below covers the opening and the mark
    // together.
    const int counts = int(f.tp.http.find(QStringLiteral("unreadCountForTeacher/")).size());
    f.openRow(0, detailOf(R"({"content":"Body","filePath":"","kind":0,"reply":0,"userId":"t01"})"));
    // The mark request has not been answered yet, so the colour cannot depend on the server's
    // reply.
    QCOMPARE(row->ReadDot->color(), QColor(55, 55, 55, 90));
    const int mark = f.tp.http.last(QStringLiteral("addMessageCheck/"));
    QVERIFY(mark >= 0);
    // The post's id, the user's id and the user's name travel as parts of the path, in that order.
    QCOMPARE(f.tp.http.sent()[mark].url,
             QStringLiteral("https://api.test/api/appMessage/addMessageCheck/8/t01/Grace"));
    QVERIFY(f.tp.http.reply(mark, markFails ? FakeReply::error(500) : FakeReply::json("true")));
    QCOMPARE(int(f.tp.http.find(QStringLiteral("unreadCountForTeacher/")).size()),
             counts + (markFails ? 0 : 1));
    // A failed mark does not turn the dot back to its unread colour.
    QCOMPARE(row->ReadDot->color(), QColor(55, 55, 55, 90));
}

// A class survey needs two more replies after its detail: the voters of each option and the
// recipients. The voters give the names and the value of each slider, the recipients give its
// maximum, and the who-voted panel compares the two groups.
void TstTeacherDetail::classSurveyVotes() {
    TeacherFixture f(2);
    f.open();
    f.openList("[" + tentry(9, "2") + "]", true);
    f.openRow(0, surveyDetail(0));
    QVERIFY(f.tp.http.replyTo(QStringLiteral("getSurveyList/9"), FakeReply::json(kVoters)));
    QVERIFY(f.tp.http.replyTo(QStringLiteral("showMessageCheck/9"), FakeReply::json(kRecipients)));
    // The image line follows the second box because it belongs to Beach, the only option with a
    // file. The reply field comes last, since the signed-in user sent the post and replies are on.
    QCOMPARE(f.lineNames(), QStringList({"DetailVoteExpiredDate", "DetailContent_Mesh",
                                         "DetailVoteBtn", "DetailVoteBox", "DetailVoteBox",
                                         "DetailImage", "DetailVoteBox", "DetailField"}));
    const QList<Box> boxes = voteBoxes(f.container());
    QCOMPARE(boxes.size(), 3);
    QCOMPARE(boxes[0].title, QStringLiteral("Zoo"));
    QCOMPARE(boxes[0].names, QStringList({"Amy", "Ben"}));
    QCOMPARE(boxes[1].names, QStringList({"Amy"})); // listed under both of her choices
    // The slider counts votes against recipients: Zoo has 2 of 4. The maximum is not the 3 votes
    // cast, in which Amy appears twice.
    QCOMPARE(boxes[0].value, 2);
    QCOMPARE(boxes[0].max, 4);
    QCOMPARE(boxes[2].value, 0);
    // The who-voted panel: Amy once; the recipients who did not vote.
    QTest::mouseClick(f.container()->findChild<QPushButton*>(QStringLiteral("DetailVoteBtn")),
                      Qt::LeftButton);
    QVERIFY(f.w(QStringLiteral("CheckVotePanel"))->isVisible());
    // The panel counts people, not votes. Amy and Ben make 2, although the options hold 2 + 1 + 0
    // = 3 votes, and 4 recipients less 2 voters leave 2 pending.
    QCOMPARE(textOf(f.w(QStringLiteral("votedIndex"))), QStringLiteral("Voted 2"));
    QCOMPARE(textOf(f.w(QStringLiteral("unVotedIndex"))), QStringLiteral("Pending 2"));
    QCOMPARE(namesIn(f.w(QStringLiteral("votedContent"))), QStringList({"Amy", "Ben"}));
    QCOMPARE(namesIn(f.w(QStringLiteral("unVotedContent"))), QStringList({"Cat", "Dan"}));
    QVERIFY(!f.w(QStringLiteral("Loading"))->isVisible());
}

// Each of the two extra requests may fail without blocking the detail. Without recipients the
// boxes stay but have no maximum, and without voters there are no boxes.
void TstTeacherDetail::classSurveyWithoutRecipients() {
    TeacherFixture f(2);
    // Set before open(), so that the panel's labels are built in this language.
    f.tp.session->Language = 1;
    f.open();
    f.openList("[" + tentry(9, "2") + "]", true);
    f.openRow(0, surveyDetail(0));
    QVERIFY(f.tp.http.replyTo(QStringLiteral("getSurveyList/9"), FakeReply::json(kVoters)));
    QVERIFY(f.tp.http.replyTo(QStringLiteral("showMessageCheck/9"), FakeReply::error(500)));
    const QList<Box> boxes = voteBoxes(f.container());
    QCOMPARE(boxes.size(), 3);
    // Only the maximum is compared. A slider cannot hold a value above it, so at 0 the votes no
    // longer show in the value.
    for (const Box& b : boxes)
        QCOMPARE(b.max, 0);
    QCOMPARE(textOf(f.w(QStringLiteral("votedIndex"))), QStringLiteral("已投票2"));
    // With no recipients known, nobody can be pending: the count is 0 and not a negative 0 - 2.
    QCOMPARE(textOf(f.w(QStringLiteral("unVotedIndex"))), QStringLiteral("未投票0"));
    QVERIFY(namesIn(f.w(QStringLiteral("unVotedContent"))).isEmpty());
    // A failed voters request: no boxes at all, the detail still ends.
    f.openRow(0, surveyDetail(0));
    QVERIFY(f.tp.http.replyTo(QStringLiteral("getSurveyList/9"), FakeReply::error(500)));
    QVERIFY(voteBoxes(f.container()).isEmpty());
    QVERIFY(!f.w(QStringLiteral("Loading"))->isVisible());
}

// A school survey gets bare counts from its own endpoint, without names. So there is no who-voted
// button, and each slider shows a share of all votes instead of a share of the recipients.
void TstTeacherDetail::schoolSurveyShares() {
    TeacherFixture f(3);
    f.open();
    // The list has to be switched to the school side before it is loaded.
    QTest::mouseClick(f.w(QStringLiteral("SchoolBtn")), Qt::LeftButton);
    f.openList("[" + tentry(9, "2") + "]", true);
    f.openRow(0, surveyDetail(1));
    QVERIFY(!f.container()->findChild<QWidget*>(QStringLiteral("DetailVoteBtn")));
    QVERIFY(f.tp.http.replyTo(QStringLiteral("getSurveyListForSchool/9"),
                              FakeReply::json(R"([{"count":3},{"count":5},{"count":2}])")));
    const QList<Box> boxes = voteBoxes(f.container());
    QCOMPARE(boxes.size(), 3);
    QCOMPARE(QList<int>({boxes[0].value, boxes[1].value, boxes[2].value}), QList<int>({3, 5, 2}));
    for (const Box& b : boxes) {
        // The maximum is the sum of the counts, 3 + 5 + 2 = 10, so Beach fills half of its slider.
        QCOMPARE(b.max, 10);
        QVERIFY(b.names.isEmpty());
    }
}

// Replies are on in all four rows, so the differences come from the user's status, the state of
// the post and its sender. An input needs an approved post opened by its own sender. The lines
// column leaves out DetailReplied, which replyRules() adds to each row.
void TstTeacherDetail::replyRules_data() {
    QTest::addColumn<int>("statusId");
    QTest::addColumn<QByteArray>("status");
    QTest::addColumn<QByteArray>("sender");
    QTest::addColumn<int>("reply");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<bool>("answerInput");
    const QStringList withField{"DetailContent_Mesh", "DetailField", "DetailMessage"};
    QTest::newRow("sender of an approved post replies")
        << 2 << QByteArray("2") << QByteArray("t01") << 1 << withField << true;
    QTest::newRow("another teacher: a line above the replies, no input")
        << 2 << QByteArray("2") << QByteArray("t99") << 1
        << QStringList{"DetailContent_Mesh", "DetailLine", "DetailMessage"} << false;
    // The signed-in user is t01, so the sender matches here. It is the state of the post that
    // takes the input away, together with the separating line.
    QTest::newRow("awaiting review: never an input, even for its sender")
        << 1 << QByteArray("0") << QByteArray("t01") << 1
        << QStringList{"DetailContent_Mesh", "DetailMessage"} << false;
    QTest::newRow("declined, opened by the reviewer")
        << 1 << QByteArray("1") << QByteArray("t01") << 1
        << QStringList{"DetailContent_Mesh", "DetailMessage"} << false;
}

void TstTeacherDetail::replyRules() {
    QFETCH(int, statusId);
    QFETCH(QByteArray, status);
    QFETCH(QByteArray, sender);
    QFETCH(int, reply);
    QFETCH(QStringList, lines);
    QFETCH(bool, answerInput);
    TeacherFixture f(statusId);
    f.open();
    f.openList("[" + tentry(4, status.constData()) + "]");
    // The third list holds one student reply with a teacher's answer nested in nextReply. The
    // outer reply becomes DetailMessage, and the nested one becomes the DetailReplied line after
    // it, whether or not the user may answer.
    f.openRow(
        0,
        detailOf(
            R"({"content":"Body","filePath":"","kind":0,"reply":)" + QByteArray::number(reply) +
                R"(,"userId":")" + sender + "\"}",
            "[]",
            R"([{"Id":70,"userId":"s1","userName":"Amy","replayTime":"2026-12-20T09:00:00","content":"Hi","empStatus":9,"nextReply":[{"userId":"t01","userName":"G","replayTime":"","content":"Yes","empStatus":3}]}])"));
    QCOMPARE(f.lineNames(), lines + QStringList{"DetailReplied"});
    auto* input = f.container()
                      ->findChild<QWidget*>(QStringLiteral("DetailMessage"))
                      ->findChild<QLineEdit*>(QStringLiteral("ReplyInput"));
    // The input exists in each case and is only hidden when answering is not allowed, so the
    // hidden flag is compared and not the presence of the widget.
    QCOMPARE(!input->isHidden(), answerInput);
}

// Follows a reply from the field to the rebuilt detail: typing, Send, the confirmation, addReply,
// and on success a second request for the detail. The second round closes the panel while addReply
// is still open, and then the reload must not happen.
void TstTeacherDetail::replyRebuildsThroughTheSeam() {
    TeacherFixture f(2);
    f.open();
    f.openList("[" + tentry(4, "2") + "," + tentry(6, "2") + "]");
    const QByteArray detail = detailOf(R"({"content":"Body","kind":0,"reply":1,"userId":"t01"})");
    f.openRow(0, detail);
    // Good only until the rebuild, which replaces the lines; the second round therefore looks the
    // field up again.
    auto* field = f.container()->findChild<QWidget*>(QStringLiteral("DetailField"));
    QTest::keyClicks(field->findChild<QLineEdit*>(), QStringLiteral("Thanks"));
    QTest::mouseClick(field->findChild<QPushButton*>(QStringLiteral("ReplySend")), Qt::LeftButton);
    // A teacher confirms the reply first.
    QVERIFY(f.w(QStringLiteral("MultiPopOut"))->isVisible());
    f.det()->ConfirmSend();
    const int i = f.tp.http.last(QStringLiteral("addReply"));
    QCOMPARE(f.tp.http.sent()[i].field(QStringLiteral("empStatus")), QStringLiteral("3"));
    QVERIFY(f.tp.http.reply(i, FakeReply::json("true")));
    // One request from opening the row and one from the reload after the reply.
    QCOMPARE(f.tp.http.find(QStringLiteral("getMessageDetail/4")).size(), 2);
    QVERIFY(f.tp.http.replyTo(QStringLiteral("getMessageDetail/4"), FakeReply::json(detail)));
    // Two lines and not four: the old ones are removed before the same detail is built again.
    QCOMPARE(f.lineNames(), QStringList({"DetailContent_Mesh", "DetailField"}));
    // Closed before the reply came back: nothing is rebuilt.
    QTest::keyClicks(f.container()->findChild<QLineEdit*>(), QStringLiteral("Again"));
    QTest::mouseClick(f.container()->findChild<QPushButton*>(QStringLiteral("ReplySend")),
                      Qt::LeftButton);
    f.det()->ConfirmSend();
    f.mgr()->CloseDetailBtn();
    QVERIFY(f.tp.http.replyTo(QStringLiteral("addReply"), FakeReply::json("true")));
    // Still the two requests from before; the late success asks for no third.
    QCOMPARE(f.tp.http.find(QStringLiteral("getMessageDetail/4")).size(), 2);
}

// The inspect column is the right that fits the kind of post: the message right for a message, the
// vote right for a survey. The panel needs that right and a post that is still pending.
void TstTeacherDetail::reviewPanel_data() {
    QTest::addColumn<bool>("survey");
    QTest::addColumn<QByteArray>("status");
    QTest::addColumn<int>("inspect");
    QTest::addColumn<bool>("shown");
    QTest::newRow("pending message, may inspect") << false << QByteArray("0") << 1 << true;
    QTest::newRow("pending message, may not inspect") << false << QByteArray("0") << 0 << false;
    QTest::newRow("approved never") << false << QByteArray("2") << 1 << false;
    QTest::newRow("declined never") << false << QByteArray("1") << 1 << false;
    QTest::newRow("pending survey, after its results") << true << QByteArray("0") << 1 << true;
}

void TstTeacherDetail::reviewPanel() {
    QFETCH(bool, survey);
    QFETCH(QByteArray, status);
    QFETCH(int, inspect);
    QFETCH(bool, shown);
    TeacherFixture f(1);
    Rights& r = f.tp.session->UserRights;
    // The right for the other kind is set to 0. For the pending survey only the vote right is 1,
    // so a check of the wrong right would keep the panel hidden and fail the row.
    r.messageClass_inspect = survey ? 0 : inspect;
    r.messageClassVote_inspect = survey ? inspect : 0;
    f.open();
    f.openList("[" + tentry(3, status.constData(), "Post", "0", "0", "t55") + "]", survey);
    f.openRow(0, survey ? surveyDetail(0, "t55")
                        : detailOf(R"({"content":"Body","kind":0,"reply":0,"userId":"t55"})"));
    if (survey) {
        QVERIFY(f.w(QStringLiteral("AdminAuthPanel"))->isHidden()); // not before the results
        // A survey's panel waits for both the voters and the recipients, so both are answered
        // before the final check.
        f.tp.http.replyTo(QStringLiteral("getSurveyList/3"), FakeReply::json(kVoters));
        f.tp.http.replyTo(QStringLiteral("showMessageCheck/3"), FakeReply::json(kRecipients));
    }
    QCOMPARE(f.w(QStringLiteral("AdminAuthPanel"))->isVisible(), shown);
    if (shown)
        QCOMPARE(textOf(f.w(QStringLiteral("AuthSenderText"))), QStringLiteral("Name of t55"));
}

// The bodies are compared as bytes, so the order of the keys counts as well. Approving sends
// status 2 and declining 1. With the switch off both white-list fields hold the text "0"; with it
// on they hold the sender's id and name, even when the post is declined.
void TstTeacherDetail::verdictBodies_data() {
    QTest::addColumn<bool>("approve");
    QTest::addColumn<bool>("exempt");
    QTest::addColumn<bool>("fails");
    QTest::addColumn<QByteArray>("body");
    QTest::newRow("approve, switch off")
        << true << false << false
        << QByteArray(
               R"({"msgId":3,"status":2,"BranchCode":"B01","whiteUserid":"0","whiteUserName":"0"})");
    QTest::newRow("decline, switch on")
        << false << true << false
        << QByteArray(
               R"({"msgId":3,"status":1,"BranchCode":"B01","whiteUserid":"t55","whiteUserName":"Name of t55"})");
    QTest::newRow("a failed verdict still reloads and closes")
        << true << true << true
        << QByteArray(
               R"({"msgId":3,"status":2,"BranchCode":"B01","whiteUserid":"t55","whiteUserName":"Name of t55"})");
}

void TstTeacherDetail::verdictBodies() {
    QFETCH(bool, approve);
    QFETCH(bool, exempt);
    QFETCH(bool, fails);
    QFETCH(QByteArray, body);
    TeacherFixture f(1);
    f.open();
    f.openList("[" + tentry(3, "0", "Post", "0", "0", "t55") + "]");
    f.openRow(0, detailOf(R"({"content":"Body","kind":0,"reply":0,"userId":"t55"})"));
    // Clicks at (12, 12) and not at the centre, which is the default position. The check after it
    // makes sure that the click really moved the switch.
    if (exempt) QTest::mouseClick(f.mgr()->AuthToggle, Qt::LeftButton, {}, QPoint(12, 12));
    QCOMPARE(f.mgr()->AuthToggle->isChecked(), exempt);
    QTest::mouseClick(
        f.w(approve ? QStringLiteral("AuthGrantedButton") : QStringLiteral("AuthDeniedButton")),
        Qt::LeftButton);
    QVERIFY(f.tp.log.contains(approve ? QStringLiteral("Contents Granted")
                                      : QStringLiteral("Contents Denied")));
    const int i = f.tp.http.last(QStringLiteral("setInspect"));
    QVERIFY(i >= 0);
    QCOMPARE(f.tp.http.sent()[i].url, QStringLiteral("https://api.test/api/appMessage/setInspect"));
    QCOMPARE(f.tp.http.sent()[i].body, body);
    // Counted after the verdict went out and before its reply, so the one extra load can only come
    // from handling the reply.
    const int loads = int(f.tp.http.find(QStringLiteral("getMessages")).size());
    QVERIFY(f.tp.http.reply(i, fails ? FakeReply::error(500) : FakeReply::json("true")));
    QCOMPARE(int(f.tp.http.find(QStringLiteral("getMessages")).size()), loads + 1);
    // The switch goes back to off after each verdict, failed ones too, so an exemption cannot
    // carry over to the sender of the next post.
    QVERIFY(!f.mgr()->AuthToggle->isChecked());
    QVERIFY(f.w(QStringLiteral("AdminAuthPanel"))->isHidden());
    QVERIFY(f.w(QStringLiteral("DetailsPanel"))->isHidden());
    // The only difference between success and failure here: the log reports the verdict as sent
    // only when the server accepted it.
    QCOMPARE(f.tp.log.contains(QStringLiteral("Authentication Sent")), !fails);
}

void TstTeacherDetail::exemptList_data() {
    QTest::addColumn<QList<int>>("switchOff");
    QTest::addColumn<QByteArray>("body"); // empty: nothing is sent
    QTest::newRow("nothing switched off sends nothing") << QList<int>{} << QByteArray();
    // The numbers are row positions counted from 0: position 3 is User 4 and position 1 is User 2.
    // User 4 is clicked first but stands second in the body, so the list has to be built from the
    // rows and not from the order of the clicks.
    QTest::newRow("two of five, in screen order")
        << QList<int>{3, 1}
        << QByteArray(
               R"({"whiteUsers":[{"Id":0,"BranchCode":"B01","userId":"u2","userName":"User 2"},{"Id":0,"BranchCode":"B01","userId":"u4","userName":"User 4"}]})");
}

// Opens the list, switches some users off and confirms. Confirming closes the panel and brings the
// tool bar back in both rows, but a request goes out only if at least one user was switched off.
void TstTeacherDetail::exemptList() {
    QFETCH(QList<int>, switchOff);
    QFETCH(QByteArray, body);
    TeacherFixture f(1);
    f.open();
    QVERIFY(f.w(QStringLiteral("AuthListBtn"))->isVisible());
    QTest::mouseClick(f.w(QStringLiteral("AuthListBtn")), Qt::LeftButton);
    QVERIFY(f.w(QStringLiteral("SelectTeacherPanel"))->isVisible());
    QVERIFY(f.mgr()->toolBar->isHidden());
    QByteArray list = "[";
    // Builds five entries with a comma before each one but the first. The last arg() fills both
    // places marked %2, so the id and the name share a number.
    for (int i = 1; i <= 5; ++i)
        list += QStringLiteral(R"(%1{"userId":"u%2","userName":"User %2"})")
                    .arg(i > 1 ? "," : "")
                    .arg(i)
                    .toUtf8();
    QVERIFY(f.tp.http.replyTo(QStringLiteral("listWhiteUser/B01"), FakeReply::json(list + "]")));
    QWidget* rows = f.w(QStringLiteral("AdminAuthContainer"));
    const auto toggles = rows->findChildren<QCheckBox*>();
    QCOMPARE(toggles.size(), 5);
    // Everyone listed starts switched on, so switching off is what marks a user for removal.
    for (QCheckBox* t : toggles)
        QVERIFY(t->isChecked());
    for (int i : switchOff)
        QTest::mouseClick(toggles[i], Qt::LeftButton);
    QTest::mouseClick(f.w(QStringLiteral("TeacherSelectCfmButton")), Qt::LeftButton);
    QVERIFY(f.w(QStringLiteral("SelectTeacherPanel"))->isHidden());
    QVERIFY(f.mgr()->toolBar->isVisible());
    const int i = f.tp.http.last(QStringLiteral("deleteWhiteUser"));
    // An empty body stands for no request. last() then gives -1, and the early return keeps that
    // from being used as an index below.
    if (body.isEmpty()) {
        QCOMPARE(i, -1);
        return;
    }
    QCOMPARE(f.tp.http.sent()[i].body, body);
    QVERIFY(f.tp.http.reply(i, FakeReply::json("true")));
    QVERIFY(f.tp.log.contains(QStringLiteral("Auth List Uploaded!")));
}

// Each opening rebuilds the list from the server; closing sends nothing, and after a failed
// load there is nothing to confirm.
void TstTeacherDetail::exemptListReopensFromServer() {
    TeacherFixture f(1);
    f.open();
    QWidget* rows = f.w(QStringLiteral("AdminAuthContainer"));
    QTest::mouseClick(f.w(QStringLiteral("AuthListBtn")), Qt::LeftButton);
    QVERIFY(f.tp.http.replyTo(
        QStringLiteral("listWhiteUser/B01"),
        FakeReply::json(
            R"([{"userId":"u1","userName":"User 1"},{"userId":"u2","userName":"User 2"}])")));
    QCOMPARE(rows->findChildren<QCheckBox*>().size(), 2);
    // A change made and then abandoned: the panel is closed without confirming, so this switch
    // must not reach the server.
    QTest::mouseClick(rows->findChildren<QCheckBox*>()[0], Qt::LeftButton);
    QTest::mouseClick(f.w(QStringLiteral("CloseTeacherListButton")), Qt::LeftButton);
    QVERIFY(f.w(QStringLiteral("SelectTeacherPanel"))->isHidden());
    QVERIFY(f.mgr()->toolBar->isVisible());
    QTest::mouseClick(f.w(QStringLiteral("AuthListBtn")), Qt::LeftButton);
    // Checked before any reply, so the old rows have to go when the panel opens and not only when
    // a new list arrives.
    QVERIFY(rows->findChildren<QCheckBox*>().isEmpty());
    QVERIFY(f.tp.http.replyTo(QStringLiteral("listWhiteUser/B01"), FakeReply::error(500)));
    QVERIFY(rows->findChildren<QCheckBox*>().isEmpty());
    QTest::mouseClick(f.w(QStringLiteral("TeacherSelectCfmButton")), Qt::LeftButton);
    // This looks at all requests so far, so it covers the abandoned switch from the first opening
    // as well as the confirm after the failed load.
    QVERIFY(!f.tp.http.wasSent(QStringLiteral("deleteWhiteUser")));
    // A slow reply for an opening that was closed never lands in the next opening.
    const FakeReply ann = FakeReply::json(R"([{"userId":"t1","userName":"Ann"}])");
    QTest::mouseClick(f.w(QStringLiteral("AuthListBtn")), Qt::LeftButton);
    // Left unanswered on purpose, so that it is still open when the panel is closed and opened
    // again.
    const int early = f.tp.http.last(QStringLiteral("listWhiteUser/B01"));
    QTest::mouseClick(f.w(QStringLiteral("CloseTeacherListButton")), Qt::LeftButton);
    QTest::mouseClick(f.w(QStringLiteral("AuthListBtn")), Qt::LeftButton);
    const int late = f.tp.http.last(QStringLiteral("listWhiteUser/B01"));
    // Reopening sends a request of its own and does not wait for the one still open.
    QVERIFY(late != early);
    f.tp.http.reply(early, ann); // refused when the request was dropped
    QVERIFY(f.tp.http.reply(late, ann));
    QStringList shown;
    for (QLabel* l : rows->findChildren<QLabel*>())
        shown << l->text();
    // Both replies carry the same name, so a single Ann shows that only one of them was taken; two
    // accepted replies would leave two labels.
    QCOMPARE(shown, QStringList({"Ann"}));
}

QTEST_MAIN(TstTeacherDetail)
#include "tst_teacher_detail.moc"
