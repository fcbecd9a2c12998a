// Survey answers (choices, dates, the answer body) and replies (student at once, teacher after
// confirmation, reply ids, the rebuild after each attempt).
#include "MessageFixture.h"
#include "messages/ui/MessageTemplates.h"
#include <QCheckBox>
#include <QGridLayout>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>

using namespace zuvo;

namespace {
// Every survey test opens this one entry. Its id 9 comes back in the request names
// getMessageDetail/9 and getSurveyList/9, and its second argument is 1 where the plain messages in
// this suite use 0.
const QByteArray kOneSurvey = "[" + entry(9, 1, "Picnic") + "]";
// Today on the test clock is 2026-12-22.
QByteArray survey(const char* start, const char* end, int isSingle, const QByteArray& extra = {}) {
    // The two-string arg() fills %1 and %2 in one pass, then each later arg() takes the lowest
    // marker left, so isSingle lands in %3 and extra in %4. The order of the calls therefore
    // matters. Because %4 directly follows the isSingle value, extra has to start with its own
    // comma; the empty default leaves the JSON valid.
    return QStringLiteral(
               R"([{"main":{"content":"Where shall we go?","filePath":"","userId":"t01","reply":1,)"
               R"("surveyStartDate":"%1T00:00:00","surveyEndDate":"%2T23:59:00","isSingle":%3%4},)"
               R"("options":[{"Id":101,"title":"Zoo"},{"Id":102,"title":"Beach","filePath":"/upload/beach.png"},{"Id":103,"title":"Park"}],)"
               R"("replys":[]}])")
        .arg(QString::fromLatin1(start), QString::fromLatin1(end))
        .arg(isSingle)
        .arg(QString::fromUtf8(extra))
        .toUtf8();
}
// Votes are matched to options by position, not by id: one object for each of 101, 102 and 103, in
// that order. A survey answer with another number of options needs a list of matching length.
const QByteArray kNoVotes = R"([{"survey":[]},{"survey":[]},{"survey":[]}])";
} // namespace

// Qt Test runs each private slot as a test and feeds the rows of a _data slot to the slot of the
// same name. Every test builds its own fixture or platform on the stack, so no session, request
// list or log carries over and the tests can run in any order.
class TstSurveyReplies : public QObject {
    Q_OBJECT
  private slots:
    void choices_data();
    void choices();
    void nothingChosenSendsNothing();
    void dates_data();
    void dates();
    void alreadyAnswered();
    void answerFailureOnlyLogs();
    void surveyListFailure();
    void studentReplySentAtOnceAndRebuilt();
    void replyToReplyCarriesItsId();
    void replyNotShownWithoutRightOrClosedReplies();
    void replyAfterLeavingDoesNotReopen();
    void replyForAnEarlierItemDoesNotRebuildTheOpenOne();
    void emptyAccountIsNoVoter();
    void dragOnReplyInputScrollsTheList();
    void teacherReplyWaitsForConfirmation();
    void voteBoxes();
};

// Both rows go through the same clicks, first option and then third, so isSingle alone accounts
// for the different bodies.
void TstSurveyReplies::choices_data() {
    QTest::addColumn<int>("isSingle");
    QTest::addColumn<QByteArray>("body");
    QTest::newRow("several choices: both sent in screen order")
        << 0
        << QByteArray(
               R"({"surveyOptions":[{"Id":0,"optionId":101,"userId":"s1001","userName":"Amy"},)"
               R"({"Id":0,"optionId":103,"userId":"s1001","userName":"Amy"}]})");
    // Option 101 is ticked first and dropped again when 103 is ticked, so a single entry is left
    // in the body.
    QTest::newRow("one choice: the second clears the first")
        << 1
        << QByteArray(
               R"({"surveyOptions":[{"Id":0,"optionId":103,"userId":"s1001","userName":"Amy"}]})");
}

// Follows one answer from ticking to the server's reply. The checks between the send click and the
// reply matter most, since they show what the page does while the request is still pending.
void TstSurveyReplies::choices() {
    QFETCH(int, isSingle);
    QFETCH(QByteArray, body);
    MsgFixture f;
    f.open();
    f.openList(kOneSurvey);
    f.openItem(0, survey("2026-12-01", "2026-12-30", isSingle), kNoVotes);
    // The image line comes straight after the second check box because only option 102 has a
    // filePath. An image belongs to the option above it, so moving it would show it under the
    // wrong choice.
    QCOMPARE(f.lineNames(), QStringList({"DetailVoteExpiredDate", "DetailContent_Mesh",
                                         "DetailCheckBox", "DetailCheckBox", "DetailImage",
                                         "DetailCheckBox", "DetailSendBtn", "DetailField"}));
    // These pointers are used until the end of the test, which works because sending an answer
    // locks the option lines in place instead of rebuilding them.
    const auto options = f.lines(QStringLiteral("DetailCheckBox"));
    // Each open option keeps its id as the name of its first child.
    QCOMPARE(options[0]
                 ->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)
                 .first()
                 ->objectName(),
             QStringLiteral("101"));
    auto toggle = [&](int i) { return options[i]->findChild<QCheckBox*>(); };
    // The "check" property follows the tick: brown for an open option, yellow for a chosen one. It
    // has to change back when another choice clears the option, not only when the user clicks it.
    QCOMPARE(options[0]->property("check").toString(), QStringLiteral("brown"));
    QTest::mouseClick(toggle(0), Qt::LeftButton);
    QCOMPARE(options[0]->property("check").toString(), QStringLiteral("yellow"));
    QTest::mouseClick(toggle(2), Qt::LeftButton);
    // With isSingle 0 the first box stays ticked and yellow. With isSingle 1 the click on the
    // third box has to untick it and turn it brown without a click of its own.
    QCOMPARE(toggle(0)->isChecked(), isSingle == 0);
    QCOMPARE(options[0]->property("check").toString(),
             isSingle == 0 ? QStringLiteral("yellow") : QStringLiteral("brown"));
    QTest::mouseClick(f.lines(QStringLiteral("DetailSendBtn")).at(0), Qt::LeftButton);
    // The result is an index into sent(), so it is checked first; QVERIFY leaves the test on
    // failure and the list is never read with a negative index.
    const int i = f.tp.http.last(QStringLiteral("setSurvey"));
    QVERIFY(i >= 0);
    const SentRequest& req = f.tp.http.sent()[i];
    QCOMPARE(req.url, QStringLiteral("https://api.test/api/appMessage/setSurvey"));
    QCOMPARE(req.headers.value("Content-Type"), QByteArray("application/json"));
    // The comparison is byte for byte, so key order and the lack of spaces count too. Each entry
    // carries Id 0 and the voter's own id and name next to the optionId.
    QCOMPARE(req.body, body);
    // Sent: the button goes and the options lock.
    QVERIFY(f.lines(QStringLiteral("DetailSendBtn")).at(0)->isHidden());
    // The reply is only given further down, so the lock must come from the click itself. Otherwise
    // the user could change the ticks while the answer is on its way.
    for (int k = 0; k < 3; ++k)
        QVERIFY(!toggle(k)->isEnabled());
    QVERIFY(f.tp.http.reply(i, FakeReply::json("true")));
    QVERIFY(f.tp.log.contains(QStringLiteral("done")));
    QVERIFY(f.tp.log.contains(QString::fromUtf8(body)));
}

// A send without a tick must leave the page usable: the button stays, the options stay enabled and
// only a log line tells what is missing, so the user can choose and press again.
void TstSurveyReplies::nothingChosenSendsNothing() {
    MsgFixture f;
    f.open();
    f.openList(kOneSurvey);
    f.openItem(0, survey("2026-12-01", "2026-12-30", 0), kNoVotes);
    QWidget* send = f.lines(QStringLiteral("DetailSendBtn")).at(0);
    QTest::mouseClick(send, Qt::LeftButton);
    QVERIFY(!f.tp.http.wasSent(QStringLiteral("setSurvey")));
    QVERIFY(send->isVisible());
    QVERIFY(f.lines(QStringLiteral("DetailCheckBox")).at(0)->findChild<QCheckBox*>()->isEnabled());
    QVERIFY(f.tp.log.contains(QStringLiteral("Please Select At Least One Option")));
}

// Both ends of the period count as open. With today at 2026-12-22, an end of 12-22 and a start of
// 12-22 are open, while an end of 12-21 and a start of 12-23 are closed. Language is 0 for
// English, 1 for Traditional and 2 for Simplified Chinese.
void TstSurveyReplies::dates_data() {
    QTest::addColumn<int>("language");
    QTest::addColumn<QByteArray>("start");
    QTest::addColumn<QByteArray>("end");
    QTest::addColumn<QString>("dateLine");
    QTest::addColumn<bool>("open");
    QTest::newRow("ends today: open") << 0 << QByteArray("2026-12-01") << QByteArray("2026-12-22")
                                      << "Expiration Date: 2026-12-22" << true;
    QTest::newRow("ends today, Chinese")
        << 1 << QByteArray("2026-12-01") << QByteArray("2026-12-22") << "投票截止日:2026-12-22"
        << true;
    QTest::newRow("starts today: open") << 0 << QByteArray("2026-12-22") << QByteArray("2026-12-24")
                                        << "Expiration Date: 2026-12-24" << true;
    // A survey that has ended shows no date at all, only the grey notice. One that has not begun
    // shows its start date instead of its end date.
    QTest::newRow("ended yesterday") << 0 << QByteArray("2026-12-01") << QByteArray("2026-12-21")
                                     << "<color=#656565FF>Vote Ended</color>" << false;
    QTest::newRow("ended, Traditional Chinese")
        << 1 << QByteArray("2026-12-01") << QByteArray("2026-12-21")
        << "<color=#656565FF>投票結束</color>" << false;
    QTest::newRow("starts tomorrow")
        << 0 << QByteArray("2026-12-23") << QByteArray("2026-12-30")
        << "<color=#14B830FF>Survey starts on 2026-12-23</color>" << false;
    QTest::newRow("starts tomorrow, Simplified Chinese")
        << 2 << QByteArray("2026-12-23") << QByteArray("2026-12-30")
        << "<color=#14B830FF>投票开始日 2026-12-23</color>" << false;
}

void TstSurveyReplies::dates() {
    QFETCH(int, language);
    QFETCH(QByteArray, start);
    QFETCH(QByteArray, end);
    QFETCH(QString, dateLine);
    QFETCH(bool, open);
    MsgFixture f;
    // The language is set before anything is opened, so list and detail page are both built with
    // it.
    f.tp.session->Language = language;
    f.open();
    f.openList(kOneSurvey);
    f.openItem(0, survey(start.constData(), end.constData(), 0), kNoVotes);
    // storedText() gives the text with its colour tags, so this checks the colour as well as the
    // wording.
    QCOMPARE(f.lines<ZLabel>(QStringLiteral("DetailVoteExpiredDate")).at(0)->storedText(),
             dateLine);
    // Outside the period the options are still listed but disabled, and the send button is not
    // built at all.
    QCOMPARE(f.lines(QStringLiteral("DetailSendBtn")).size(), open ? 1 : 0);
    for (QWidget* o : f.lines(QStringLiteral("DetailCheckBox")))
        QCOMPARE(o->findChild<QCheckBox*>()->isEnabled(), open);
}

// The dates are open here, so the lock can only come from the user's own vote. Amy (s1001) is in
// the second vote list, which ticks the second option, Beach; Ben's vote in the first list must
// leave Zoo unticked.
void TstSurveyReplies::alreadyAnswered() {
    MsgFixture f;
    f.open();
    f.openList(kOneSurvey);
    const QByteArray votes =
        R"([{"survey":[{"userId":"s2002","userName":"Ben"}]},{"survey":[{"userId":"s1001","userName":"Amy"}]},{"survey":[]}])";
    f.openItem(0, survey("2026-12-01", "2026-12-30", 1), votes);
    const auto options = f.lines(QStringLiteral("DetailCheckBox"));
    QCOMPARE(options.size(), 3);
    QCheckBox* chosen = options[1]->findChild<QCheckBox*>();
    QVERIFY(chosen->isChecked());
    QCOMPARE(options[1]->property("check").toString(), QStringLiteral("yellow"));
    QCOMPARE(textOf(options[1]->findChild<QLabel*>(QStringLiteral("OptionText"))),
             QStringLiteral("Beach"));
    QVERIFY(!options[0]
                 ->findChild<QCheckBox*>()
                 ->isChecked()); // another user's vote is not this user's
    for (QWidget* o : options)
        QVERIFY(!o->findChild<QCheckBox*>()->isEnabled());
    // The button is missing altogether, unlike just after sending, when it still exists but is
    // hidden.
    QVERIFY(f.lines(QStringLiteral("DetailSendBtn")).isEmpty());
}

// A failed answer is logged and nothing else changes: the page is not loaded again and the button
// stays hidden, so the user cannot send again from this page.
void TstSurveyReplies::answerFailureOnlyLogs() {
    MsgFixture f;
    f.open();
    f.openList(kOneSurvey);
    f.openItem(0, survey("2026-12-01", "2026-12-30", 1), kNoVotes);
    const int lines = int(f.lineNames().size());
    QTest::mouseClick(f.lines(QStringLiteral("DetailCheckBox")).at(0)->findChild<QCheckBox*>(),
                      Qt::LeftButton);
    QTest::mouseClick(f.lines(QStringLiteral("DetailSendBtn")).at(0), Qt::LeftButton);
    QVERIFY(f.tp.http.replyTo(QStringLiteral("setSurvey"), FakeReply::error(500)));
    QVERIFY(f.tp.log.contains(QStringLiteral("Survey answer failed")));
    QCOMPARE(int(f.lineNames().size()), lines); // not rebuilt
    QVERIFY(f.lines(QStringLiteral("DetailSendBtn")).at(0)->isHidden());
    // Opening the item made one detail request. A second one would mean that the failure had
    // reloaded the page.
    QVERIFY(!f.tp.http.wasSent(QStringLiteral("getMessageDetail/9")) ||
            f.tp.http.find(QStringLiteral("getMessageDetail/9")).size() == 1);
}

void TstSurveyReplies::surveyListFailure() {
    MsgFixture f;
    f.open();
    f.openList(kOneSurvey);
    // The row is clicked and the detail answered by hand, because here the survey list request
    // that follows has to fail.
    QTest::mouseClick(f.rows()[0], Qt::LeftButton);
    QVERIFY(f.tp.http.replyTo(QStringLiteral("getMessageDetail/9"),
                              FakeReply::json(survey("2026-12-01", "2026-12-30", 1))));
    QVERIFY(f.tp.http.replyTo(QStringLiteral("getSurveyList/9"), FakeReply::noConnection()));
    // No options, no send button; the reply block still follows.
    QCOMPARE(f.lineNames(),
             QStringList({"DetailVoteExpiredDate", "DetailContent_Mesh", "DetailField"}));
}

// Covers a whole student reply: an empty input is ignored, the text goes out without a
// confirmation, and the page is loaded again after success as well as after failure.
void TstSurveyReplies::studentReplySentAtOnceAndRebuilt() {
    MsgFixture f;
    f.open();
    f.openList("[" + entry(5, 0, "Hello") + "]");
    f.openItem(
        0, R"([{"main":{"content":"Body","userId":"t01","reply":1},"options":[],"replys":[]}])");
    QWidget* field = f.lines(QStringLiteral("DetailField")).at(0);
    auto* input = field->findChild<QLineEdit*>(QStringLiteral("ReplyInput"));
    QTest::mouseClick(field->findChild<QPushButton*>(QStringLiteral("ReplySend")), Qt::LeftButton);
    QVERIFY(!f.tp.http.wasSent(QStringLiteral("addReply"))); // empty: nothing
    QTest::keyClicks(input, QStringLiteral("Thank you & see you"));
    QTest::mouseClick(field->findChild<QPushButton*>(QStringLiteral("ReplySend")), Qt::LeftButton);
    const int i = f.tp.http.last(QStringLiteral("addReply"));
    QVERIFY(i >= 0);
    const SentRequest& req = f.tp.http.sent()[i];
    QCOMPARE(req.url, QStringLiteral("https://api.test/api/appMessage/addReply"));
    QCOMPARE(req.fieldNames(),
             QStringList({"messageId", "userName", "userId", "content", "replayId", "empStatus"}));
    // The body is form-encoded: spaces become + and the ampersand becomes %26, without which the
    // text would be cut at "Thank you" and the rest read as another field. A replayId of 0 answers
    // the item itself; a reply to a reply carries that reply's id.
    QCOMPARE(req.body, QByteArray("messageId=5&userName=Amy&userId=s1001&content=Thank+you+%26+see+"
                                  "you&replayId=0&empStatus=9"));
    QVERIFY(f.w(QStringLiteral("Loading"))->isVisible());
    // Counted before the reply is given, so that the checks below measure only the requests it
    // causes.
    const int details = int(f.tp.http.find(QStringLiteral("getMessageDetail/5")).size());
    QVERIFY(f.tp.http.reply(i, FakeReply::json("true")));
    QVERIFY(f.tp.log.contains(QStringLiteral("Reply Uploaded!")));
    QVERIFY(f.det()->message.isEmpty());
    QCOMPARE(int(f.tp.http.find(QStringLiteral("getMessageDetail/5")).size()), details + 1);
    QCOMPARE(f.mgr()->nowSectionIndex, 3);
    // The old lines go as soon as the reload starts; the detail section (index 3) stays current
    // but empty until the new data arrives.
    QVERIFY(f.lineNames().isEmpty());
    QVERIFY(f.tp.http.replyTo(
        QStringLiteral("getMessageDetail/5"),
        FakeReply::json(
            R"([{"main":{"content":"Body","userId":"t01","reply":1},"options":[],"replys":[)"
            R"({"Id":40,"userId":"s1001","userName":"Amy","replayTime":"2026-12-22T09:00:00","content":"Thank you & see you","empStatus":9,"nextReply":[]}]}])")));
    QVERIFY(f.tp.http.replyTo(QStringLiteral("getSurveyList/5"), FakeReply::json("[]")));
    // The stored reply appears as a DetailMessage below the input. All lines are new widgets now,
    // so the field has to be looked up again before it is used.
    QCOMPARE(f.lineNames(), QStringList({"DetailContent_Mesh", "DetailField", "DetailMessage"}));

    // A failed reply keeps the text in `message` and still rebuilds the page.
    field = f.lines(QStringLiteral("DetailField")).at(0);
    QTest::keyClicks(field->findChild<QLineEdit*>(), QStringLiteral("again"));
    QTest::mouseClick(field->findChild<QPushButton*>(QStringLiteral("ReplySend")), Qt::LeftButton);
    QVERIFY(f.tp.http.replyTo(QStringLiteral("addReply"), FakeReply::error(500)));
    QCOMPARE(f.det()->message, QStringLiteral("again"));
    // One reload came from the successful reply and one from the failed one.
    QCOMPARE(int(f.tp.http.find(QStringLiteral("getMessageDetail/5")).size()), details + 2);
    // The loading sign ends with the reply request, even though the reload just started has not
    // been answered yet.
    QVERIFY(!f.w(QStringLiteral("Loading"))->isVisible());
}

// The item has reply 0 and so no field of its own, yet the input under message 77 still works and
// sends that message's id as replayId.
void TstSurveyReplies::replyToReplyCarriesItsId() {
    MsgFixture f;
    f.open();
    f.openList("[" + entry(5, 0, "Hello") + "]");
    f.openItem(
        0,
        R"([{"main":{"content":"Body","userId":"t01","reply":0},"options":[],"replys":[)"
        R"({"Id":77,"userId":"t01","userName":"Ms Chen","replayTime":"2026-12-20T09:00:00","content":"Bring a hat","empStatus":3,"nextReply":[]}]}])");
    QVERIFY(f.lines(QStringLiteral("DetailField")).isEmpty()); // replies closed on the item itself
    auto* input = f.lines(QStringLiteral("DetailMessage"))
                      .at(0)
                      ->findChild<QLineEdit*>(QStringLiteral("ReplyInput"));
    QVERIFY(!input->isHidden());
    QTest::keyClicks(input, QStringLiteral("OK!"));
    // QLineEdit emits editingFinished for Return as well as when focus leaves, so one reply can
    // raise the signal twice. The text must still go out only once.
    QTest::keyClick(input, Qt::Key_Return);
    const int i = f.tp.http.last(QStringLiteral("addReply"));
    QVERIFY(i >= 0);
    QCOMPARE(f.tp.http.sent()[i].field(QStringLiteral("replayId")), QStringLiteral("77"));
    QCOMPARE(f.tp.http.sent()[i].field(QStringLiteral("content")), QStringLiteral("OK!"));
    QCOMPARE(f.det()->nowReplyId, QStringLiteral("77"));
    // Editing that ends again (focus leaves) sends nothing more.
    emit input->editingFinished();
    QCOMPARE(f.tp.http.find(QStringLiteral("addReply")).size(), 1);
}

// The item allows replies, but the user lacks the right. The field for the item is then not built
// at all, while the input inside an existing message is built and hidden.
void TstSurveyReplies::replyNotShownWithoutRightOrClosedReplies() {
    MsgFixture f;
    f.tp.session->UserRights.messageClass_reply = 0;
    f.open();
    f.openList("[" + entry(5, 0, "Hello") + "]");
    f.openItem(
        0,
        R"([{"main":{"content":"Body","userId":"t01","reply":1},"options":[],"replys":[)"
        R"({"Id":77,"userId":"t01","userName":"Ms Chen","replayTime":"","content":"x","empStatus":3,"nextReply":[]}]}])");
    QCOMPARE(f.lineNames(), QStringList({"DetailContent_Mesh", "DetailMessage"}));
    QVERIFY(f.lines(QStringLiteral("DetailMessage")).at(0)->findChild<QLineEdit*>()->isHidden());
}

void TstSurveyReplies::replyAfterLeavingDoesNotReopen() {
    MsgFixture f;
    f.open();
    f.openList("[" + entry(5, 0, "Hello") + "]");
    f.openItem(
        0, R"([{"main":{"content":"Body","userId":"t01","reply":1},"options":[],"replys":[]}])");
    QWidget* field = f.lines(QStringLiteral("DetailField")).at(0);
    QTest::keyClicks(field->findChild<QLineEdit*>(), QStringLiteral("hi"));
    QTest::mouseClick(field->findChild<QPushButton*>(QStringLiteral("ReplySend")), Qt::LeftButton);
    // The page is left while the reply is still pending. The late answer must then neither request
    // the detail again nor show the panel; section 2 stays current.
    f.mgr()->Exit();
    const int details = int(f.tp.http.find(QStringLiteral("getMessageDetail/5")).size());
    QVERIFY(f.tp.http.replyTo(QStringLiteral("addReply"), FakeReply::json("true")));
    QCOMPARE(int(f.tp.http.find(QStringLiteral("getMessageDetail/5")).size()), details);
    QCOMPARE(f.mgr()->nowSectionIndex, 2);
    QVERIFY(f.w(QStringLiteral("detailsPanel"))->isHidden());
}

// Harder than leaving alone: a detail page is open when the late answer arrives, so knowing that
// some page is showing is not enough. The answer has to be matched to the item it was sent for.
void TstSurveyReplies::replyForAnEarlierItemDoesNotRebuildTheOpenOne() {
    MsgFixture f;
    f.open();
    f.openList("[" + entry(5, 0, "Hello") + "," + entry(6, 0, "Other") + "]");
    const QByteArray detail =
        R"([{"main":{"content":"Body","userId":"t01","reply":1},"options":[],"replys":[]}])";
    f.openItem(0, detail);
    QWidget* field = f.lines(QStringLiteral("DetailField")).at(0);
    QTest::keyClicks(field->findChild<QLineEdit*>(), QStringLiteral("hi"));
    QTest::mouseClick(field->findChild<QPushButton*>(QStringLiteral("ReplySend")), Qt::LeftButton);
    f.mgr()->Exit();
    f.openItem(
        1, R"([{"main":{"content":"Second","userId":"t01","reply":0},"options":[],"replys":[]}])");
    const QStringList lines = f.lineNames();
    QVERIFY(f.tp.http.replyTo(QStringLiteral("addReply"), FakeReply::json("true")));
    // Item 6 stays as it is: no second detail request for either item, no rebuild.
    QCOMPARE(f.tp.http.find(QStringLiteral("getMessageDetail/5")).size(), 1);
    QCOMPARE(f.tp.http.find(QStringLiteral("getMessageDetail/6")).size(), 1);
    QCOMPARE(f.lineNames(), lines);
    // The line names alone could match by chance, so the text proves that the page still belongs
    // to item 6.
    QCOMPARE(textOf(f.lines(QStringLiteral("DetailContent_Mesh")).at(0)), QStringLiteral("Second"));
}

void TstSurveyReplies::emptyAccountIsNoVoter() {
    // A voter entry without an account must not count as this (account-less) user's answer.
    MsgFixture f;
    f.tp.session->Account = QString();
    f.open();
    f.openList(kOneSurvey);
    f.openItem(0, survey("2026-12-01", "2026-12-30", 1),
               R"([{"survey":[{"userId":"","userName":""}]},{"survey":[]},{"survey":[]}])");
    // The page must stay open for an answer, the opposite of alreadyAnswered: the button is there,
    // every option is enabled and none is ticked.
    QCOMPARE(f.lines(QStringLiteral("DetailSendBtn")).size(), 1);
    for (QWidget* line : f.lines(QStringLiteral("DetailCheckBox"))) {
        auto* toggle = line->findChild<QCheckBox*>();
        QVERIFY(toggle->isEnabled());
        QVERIFY(!toggle->isChecked());
    }
}

// The input lies inside a scroll area, so a press on it can begin either a drag or typing. A drag
// must move the list without taking focus, and a tap must give focus.
void TstSurveyReplies::dragOnReplyInputScrollsTheList() {
    MsgFixture f;
    f.open();
    f.openList("[" + entry(5, 0, "Hello") + "]");
    QByteArray longText;
    // The doubled backslash puts the two characters \n into the JSON, which the parser turns into
    // a line break. A raw line break inside a JSON string would be invalid.
    for (int i = 0; i < 150; ++i)
        longText += "Line " + QByteArray::number(i) + "\\n";
    f.openItem(0, R"([{"main":{"content":")" + longText +
                      R"(","userId":"t01","reply":1},"options":[],"replys":[]}])");
    f.tp.settle();
    auto* list = static_cast<QScrollArea*>(f.w(QStringLiteral("DetailsScrollRect")));
    // Starting halfway leaves room to scroll on. The check below also proves that the content is
    // taller than the view, since otherwise before would be 0 and the drag could not move
    // anything.
    list->verticalScrollBar()->setValue(list->verticalScrollBar()->maximum() / 2);
    const int before = list->verticalScrollBar()->value();
    auto* input = f.lines(QStringLiteral("DetailField"))
                      .at(0)
                      ->findChild<QLineEdit*>(QStringLiteral("ReplyInput"));
    QVERIFY2(before > 0,
             qPrintable(QString::number(list->verticalScrollBar()->maximum()) + " " +
                        QString::number(f.container()->height()) + " " + f.lineNames().join(",")));
    const QPoint at = input->rect().center();
    QTest::mousePress(input, Qt::LeftButton, {}, at);
    // The event is built by hand so that it reports the left button as held. A move has no button
    // of its own, hence NoButton first and LeftButton in the state. Going 150 pixels up must raise
    // the scroll value.
    QMouseEvent move(QEvent::MouseMove, QPointF(at + QPoint(0, -150)),
                     input->mapToGlobal(QPointF(at + QPoint(0, -150))), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(input, &move);
    QTest::mouseRelease(input, Qt::LeftButton, {}, at + QPoint(0, -150));
    QVERIFY(list->verticalScrollBar()->value() > before);
    QVERIFY(!input->hasFocus());
    // A plain tap starts typing.
    input->window()->activateWindow();
    QTest::mouseClick(input, Qt::LeftButton, {}, at);
    // Window activation and focus may arrive a little later, so this waits instead of checking
    // once.
    QTRY_VERIFY(input->hasFocus());
}

// Works on a bare DetailsManager without list or fixture. Status_ID 3 makes the reply wait in the
// pop-up, and the same number goes out as empStatus.
void TstSurveyReplies::teacherReplyWaitsForConfirmation() {
    TestPlatform tp;
    tp.session->Status_ID = 3;
    tp.session->Account = QStringLiteral("t01");
    tp.session->EnglishName = QStringLiteral("Ms Chen");
    QWidget screen;
    screen.resize(750, 1334);
    auto* container = new QWidget(&screen);
    container->setGeometry(0, 0, 750, 600);
    new QVBoxLayout(container);
    DetailsManager::Parts parts;
    parts.screen = &screen;
    auto* d = new DetailsManager(parts);
    // No list row is clicked here, so the item id is set by hand; it becomes messageId=12 in the
    // request.
    d->nowClickedId = QStringLiteral("12");
    screen.show();
    QWidget* field = d->InitDetailField(container);
    QTest::keyClicks(field->findChild<QLineEdit*>(), QStringLiteral("Noted"));
    QTest::mouseClick(field->findChild<QPushButton*>(QStringLiteral("ReplySend")), Qt::LeftButton);
    QVERIFY(!tp.http.wasSent(QStringLiteral("addReply")));
    QVERIFY(d->MultiPopOut->isVisible());
    // The text is kept in message while the pop-up is open. Cancel empties it and confirm sends
    // it.
    QCOMPARE(d->message, QStringLiteral("Noted"));
    QTest::mouseClick(d->MultiPopOut->findChild<QPushButton*>(QStringLiteral("CancelButton")),
                      Qt::LeftButton);
    QVERIFY(d->message.isEmpty());
    QVERIFY(d->MultiPopOut->isHidden());
    QVERIFY(!tp.http.wasSent(QStringLiteral("addReply")));
    // Nothing is typed again: cancelling cleared only message, and the field still holds "Noted"
    // for the second try.
    QTest::mouseClick(field->findChild<QPushButton*>(QStringLiteral("ReplySend")), Qt::LeftButton);
    QTest::mouseClick(d->MultiPopOut->findChild<QPushButton*>(QStringLiteral("ConfirmButton")),
                      Qt::LeftButton);
    const int i = tp.http.last(QStringLiteral("addReply"));
    QVERIFY(i >= 0);
    QCOMPARE(tp.http.sent()[i].body,
             QByteArray(
                 "messageId=12&userName=Ms+Chen&userId=t01&content=Noted&replayId=0&empStatus=3"));
    QVERIFY(d->MultiPopOut->isHidden());
}

// Builds the vote boxes directly, without a survey. The count 3 comes from the length of the name
// list, and the 10 is the slider's maximum, so the bar shows 3 of 10.
void TstSurveyReplies::voteBoxes() {
    MsgFixture f;
    f.open();
    QWidget* c = f.container();
    QWidget* box =
        f.det()->InitDetailVoteBox(c, QStringLiteral("Zoo"), {"Amy", "Ben", "<b>Cai</b>"}, 10);
    QCOMPARE(textOf(box->findChild<QLabel*>(QStringLiteral("TotalVoteText"))), QStringLiteral("3"));
    QCOMPARE(textOf(box->findChild<QLabel*>(QStringLiteral("SliderVoteText"))),
             QStringLiteral("3"));
    auto* slider = box->findChild<QSlider*>(QStringLiteral("VoteSlider"));
    QCOMPARE(slider->maximum(), 10);
    QCOMPARE(slider->value(), 3);
    QWidget* names = box->findChild<QWidget*>(QStringLiteral("NameDisplay"));
    const auto tags = names->findChildren<QLabel*>(QStringLiteral("NameTag"));
    QCOMPARE(tags.size(), 3);
    // A voter's name from the server is shown as written, never as markup.
    QLabel asWritten;
    asWritten.setTextFormat(Qt::PlainText);
    asWritten.setText(QStringLiteral("<b>Cai</b>"));
    // text() would return the same string however the label draws it. The size shows the
    // difference: read as markup, the tags would vanish and the label would be narrower than the
    // plain one.
    QCOMPARE(tags[2]->sizeHint(), asWritten.sizeHint());
    // The names start out shown and are only hidden at the end of the frame, so the clock has to
    // move before the closed state can be checked.
    f.tp.advance(0.02); // hidden at the end of the frame
    QVERIFY(names->isHidden());
    QWidget* mark = box->findChild<QWidget*>(QStringLiteral("Mark"));
    // Each click on the header flips the box. Mark and the names are always opposite: Mark shows
    // while the names are folded away.
    QTest::mouseClick(box->findChild<QPushButton*>(QStringLiteral("VoteHeader")), Qt::LeftButton);
    QVERIFY(!names->isHidden());
    QVERIFY(mark->isHidden());
    QTest::mouseClick(box->findChild<QPushButton*>(QStringLiteral("VoteHeader")), Qt::LeftButton);
    QVERIFY(names->isHidden());
    QVERIFY(!mark->isHidden());

    // The school box gets numbers instead of names, a maximum of 40 and 12 votes. With no names to
    // unfold, both Mark and the name area stay hidden.
    QWidget* school = f.det()->InitSchoolDetailVoteBox(c, QStringLiteral("Beach"), 40, 12);
    QCOMPARE(textOf(school->findChild<QLabel*>(QStringLiteral("TotalVoteText"))),
             QStringLiteral("12"));
    QCOMPARE(school->findChild<QSlider*>()->maximum(), 40);
    QCOMPARE(school->findChild<QSlider*>()->value(), 12);
    QVERIFY(school->findChild<QWidget*>(QStringLiteral("Mark"))->isHidden());
    QVERIFY(school->findChild<QWidget*>(QStringLiteral("NameDisplay"))->isHidden());
}

// The Q_OBJECT class is declared in this .cpp file, so its moc output has to be included after it;
// without that the build fails at link time.
QTEST_MAIN(TstSurveyReplies)
#include "tst_survey_replies.moc"
