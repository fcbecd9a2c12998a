// The survey composer: options, the voting period inside the display period, pictures,
// the preview, corrections with option deletes.
#include "ComposeFixture.h"
#include "app/ui/StyleSheet.h"
#include <QButtonGroup>
#include <QCheckBox>
#include <QRadioButton>

using namespace zuvo;

// Each test builds its own ComposeFixture and drives the survey composer either as a new survey,
// with init() and fillSurvey(), or as a correction, with Apply() and a routed server reply.
// Results are read from three places: the widgets, the notices collected by the fixture's host,
// and the requests recorded by the fake HTTP layer. Where no route is set for a request, it stays
// open until the test answers it with replyTo(), which lets a test look at the state in between.
class TstSurveyComposer : public QObject {
    Q_OBJECT
  private slots:
    void periods_data();
    void periods();
    void deletingAnOptionLeavesTooFew();
    void optionPictureRemoval();
    void surveyPictureCancelRemovesServerPicture();
    void schoolSideSendsAtOnce();
    void slowUploadShowsTheTimeoutNotice();
    void vanishedOptionPictureFailsAndKeepsInput();
    void composerGetsItsOwnStyleRules();
    void previewShowsTheSurveyAsStudentsSeeIt();
    void correctionWithOptionDeletes();
    void correctionReplyWithoutSurvey_data();
    void correctionReplyWithoutSurvey();
};

// The marked column names the date fields that must get an outline. An empty list also means that
// StatusCheck() has to accept the form.
void TstSurveyComposer::periods_data() {
    QTest::addColumn<QString>("showStart");
    QTest::addColumn<QString>("showEnd");
    QTest::addColumn<QString>("voteStart");
    QTest::addColumn<QString>("voteEnd");
    QTest::addColumn<QStringList>("marked");
    QTest::newRow("same periods") << "2019/05/01"
                                  << "2019/05/31"
                                  << "2019/05/01"
                                  << "2019/05/31" << QStringList{};
    // 2019/04/30 lies before 2019/05/01, so the two start dates contradict each other and both are
    // marked. The end dates agree and stay unmarked.
    QTest::newRow("voting opens before the first day")
        << "2019/05/01"
        << "2019/05/31"
        << "2019/04/30"
        << "2019/05/31" << QStringList{"VoteStart", "ShowStart"};
    // The same rule at the other end: 2019/06/01 is after 2019/05/31, and both end dates are
    // marked.
    QTest::newRow("voting closes after the last day")
        << "2019/05/01"
        << "2019/05/31"
        << "2019/05/01"
        << "2019/06/01" << QStringList{"VoteEnd", "ShowEnd"};
    // Both voting days lie inside the display period, so the display fields stay unmarked. Only
    // the voting end is marked, as 05/10 comes before 05/20.
    QTest::newRow("voting backwards") << "2019/05/01"
                                      << "2019/05/31"
                                      << "2019/05/20"
                                      << "2019/05/10" << QStringList{"VoteEnd"};
    // Blank voting dates mark only the voting fields; they are not also counted as lying outside
    // the display period.
    QTest::newRow("no voting days") << "2019/05/01"
                                    << "2019/05/31"
                                    << ""
                                    << "" << QStringList{"VoteStart", "VoteEnd"};
}

void TstSurveyComposer::periods() {
    QFETCH(QString, showStart);
    QFETCH(QString, showEnd);
    QFETCH(QString, voteStart);
    QFETCH(QString, voteEnd);
    QFETCH(QStringList, marked);
    ComposeFixture f(true);
    AddSurvey* s = f.suv;
    s->init();
    f.fillSurvey();
    // fillSurvey() has already made the rest of the form valid, as the "same periods" row shows,
    // so a refusal can only come from the four dates set here.
    s->ShowStartText->setText(showStart);
    s->ShowEndText->setText(showEnd);
    s->VoteStartText->setText(voteStart);
    s->VoteEndText->setText(voteEnd);
    QCOMPARE(s->StatusCheck(), marked.isEmpty());
    const QList<QPair<QString, QLabel*>> labels = {{"VoteStart", s->VoteStartText},
                                                   {"VoteEnd", s->VoteEndText},
                                                   {"ShowStart", s->ShowStartText},
                                                   {"ShowEnd", s->ShowEndText}};
    QStringList got;
    // The outline is put on the widget around each date label, not on the label itself.
    for (const auto& [name, l] : labels)
        if (hasOutline(l->parentWidget())) got << name;
    // The rows name the fields in a different order from the loop above: "VoteStart, ShowStart" is
    // a row's order, and both sides sort to "ShowStart, VoteStart". QFETCH made a local copy, so
    // sorting it leaves the test table alone.
    marked.sort();
    got.sort();
    QCOMPARE(got, marked);
}

// In a new survey the row disappears at once, with no server reply to wait for. One option is too
// few, so the send marks the options area and posts nothing.
void TstSurveyComposer::deletingAnOptionLeavesTooFew() {
    ComposeFixture f(true);
    f.suv->init();
    QCOMPARE(f.suv->options().size(), 2);
    f.fillSurvey();
    QTest::mouseClick(
        f.suv->options()[1]->parent()->findChild<QPushButton*>(QStringLiteral("OptionDeleteBtn")),
        Qt::LeftButton);
    QCOMPARE(f.suv->options().size(), 1);
    f.suv->SendSurvey();
    QVERIFY(hasOutline(f.suv->OptionsBG));
    QCOMPARE(f.lastPost(), -1);
}

// Two ways to lose a server picture: cancelling the picker and picking a file that is refused.
// Both end in the same record, with an empty path and fileType "delete".
void TstSurveyComposer::optionPictureRemoval() {
    ComposeFixture f(true);
    f.tp.http.route(
        QStringLiteral("getMessageDetail/"),
        FakeReply::json(
            R"([{"main":{"Id":88,"title":"Trip","content":"","filePath":"","isSingle":1,"up":0,"reply":0,"startDate":"2026-12-22T00:00:00","endDate":"2026-12-31T00:00:00","surveyStartDate":"2026-12-23T00:00:00","surveyEndDate":"2026-12-30T00:00:00"},"options":[{"Id":7,"title":"Zoo","filePath":"/uploads/zoo.png"},{"Id":8,"title":"Park","filePath":"/uploads/park.png"}]}])"));
    f.suv->Apply(QStringLiteral("88"));
    f.tp.settle();
    QList<OptionClass*> o = f.suv->options();
    QCOMPARE(o.size(), 2);
    // The check mark shows for a picture that is still on the server, before anything has been
    // picked here.
    QVERIFY(!o[0]->OptionImageCheck->isHidden());
    f.tp.gallery.nextPaths = {QString(), f.tp.dir.path() + QStringLiteral("/g/x.gif")};
    o[0]->GetImage(); // cancelled
    o[1]->GetImage(); // a .gif
    // Exactly one warning is expected, for the .gif. Cancelling is a normal choice and gives none.
    QCOMPARE(f.host.warnings, QStringList{QStringLiteral("image")});
    f.suv->SendSurvey();
    const QString d = f.postData();
    QVERIFY2(
        d.contains(QStringLiteral(
            R"({"option":{"Id":7,"messageId":0,"filePath":"","title":"Zoo"},"filePath":"","fileUpload":[],"fileType":"delete"})")),
        qPrintable(d));
    // The refused .gif does not leave the old picture in place: option 8 is sent as a deletion
    // too.
    QVERIFY(d.contains(QStringLiteral(
        R"({"option":{"Id":8,"messageId":0,"filePath":"","title":"Park"},"filePath":"","fileUpload":[],"fileType":"delete"})")));
}

// The same cancel rule for the picture of the survey itself. Unlike an option, the main record
// still sends the old path next to the deletion.
void TstSurveyComposer::surveyPictureCancelRemovesServerPicture() {
    ComposeFixture f(true);
    f.tp.http.route(
        QStringLiteral("getMessageDetail/"),
        FakeReply::json(
            R"([{"main":{"Id":88,"title":"Trip","content":"","filePath":"/uploads/zoo.png","isSingle":0,"up":1,"reply":0,"startDate":"2026-12-22T00:00:00","endDate":"2026-12-31T00:00:00","surveyStartDate":"2026-12-23T00:00:00","surveyEndDate":"2026-12-30T00:00:00"},"options":[{"Id":7,"title":"A","filePath":""},{"Id":8,"title":"B","filePath":""}]}])"));
    f.suv->Apply(QStringLiteral("88"));
    f.tp.settle();
    // isSingle 0 in the reply selects multiple choice.
    QVERIFY(f.suv->MultiToggle->isChecked());
    QVERIFY(!f.suv->ContentImgCheck->isHidden());
    f.suv->SelectImage(); // cancelled
    QVERIFY(f.suv->ContentImgCheck->isHidden());
    f.suv->SendSurvey();
    QVERIFY(f.tp.http.sent()[f.lastPost()].url.endsWith(QStringLiteral("editMessage2")));
    QVERIFY(
        f.postData().contains(QStringLiteral(R"("filePath":"/uploads/zoo.png","uploadName":"")")));
    // Including "startDate" ties the match to the record's own fileType. In an option the object
    // closes right after fileType, so a deletion there could not match.
    QVERIFY(f.postData().contains(QStringLiteral(R"("fileType":"delete","startDate")")));
}

void TstSurveyComposer::schoolSideSendsAtOnce() {
    ComposeFixture f(true);
    // Status 2 in the reply is what leads to the "has been sent" notice. The empty object answered
    // in slowUploadShowsTheTimeoutNotice() leads to "submitted for review" instead.
    f.tp.http.route(QStringLiteral("postMessage2"),
                    FakeReply::json(R"({"mainMessage":{"status":2}})"));
    f.suv->init();
    QVERIFY(f.suv->SelectMemberBtn->isHidden());
    QVERIFY(f.suv->PreviewBtn->isHidden());
    f.fillSurvey();
    QTest::mouseClick(f.suv->ConfirmBtn, Qt::LeftButton);
    f.tp.settle();
    QCOMPARE(f.host.results, QStringList{QStringLiteral("Your survey has been sent")});
    // Preview stays hidden on the school side after sending as well.
    QVERIFY(f.suv->PreviewBtn->isHidden());
}

// Unlike the message composer, a survey upload keeps the wait indicator's time-out notice.
void TstSurveyComposer::slowUploadShowsTheTimeoutNotice() {
    ComposeFixture f(true);
    f.suv->init();
    f.fillSurvey();
    f.suv->SendSurvey();
    // Nothing has answered the post yet, so moving the clock on by 11 is enough to bring up the
    // notice.
    f.tp.clock.advance(11);
    QVERIFY(!f.host.wait->PopOut->isHidden());
    // A second tap while it is still on its way sends nothing more.
    f.suv->SendSurvey();
    QCOMPARE(f.tp.http.find(QStringLiteral("postMessage2")).size(), 1);
    // The request is still alive after the notice, and its late reply is reported as a normal
    // result.
    QVERIFY(f.tp.http.replyTo(QStringLiteral("postMessage2"), FakeReply::json("{}")));
    QCOMPARE(f.host.results,
             QStringList{QStringLiteral("Your survey has been submitted for review")});
}

// The failure is found while the form is being prepared, so no request goes out. The host is told
// of it, leaving is denied, and the title, the picked path and the check mark stay for another
// try.
void TstSurveyComposer::vanishedOptionPictureFailsAndKeepsInput() {
    ComposeFixture f(true);
    const QString picture = f.tp.dir.path() + QStringLiteral("/g/zoo.png");
    writeFile(picture, QByteArray("\x89PNG\r\n\x1a\n", 8) + QByteArray(64, 'p'));
    f.suv->init();
    f.fillSurvey();
    f.tp.gallery.nextPaths = {picture};
    f.suv->options()[0]->GetImage();
    // Removed only after GetImage() has accepted it, so that picking succeeds and sending is the
    // first step to miss the file.
    QVERIFY(QFile::remove(picture));
    f.suv->SendSurvey();
    f.tp.settle();
    QVERIFY(!f.tp.http.wasSent(QStringLiteral("postMessage2")));
    QCOMPARE(f.host.results, QStringList{QStringLiteral("Sent failed")});
    QVERIFY(f.host.exitDenied);
    QCOMPARE(f.suv->TitleText->text(), QStringLiteral("Lunch"));
    QCOMPARE(f.suv->options()[0]->Imagepath, picture);
    QVERIFY(!f.suv->options()[0]->OptionImageCheck->isHidden());
}

// A composer is built after its screen was styled; it still gets the rules written for it.
void TstSurveyComposer::composerGetsItsOwnStyleRules() {
    // Installed before the fixture builds the composer, since the order of the two is what this
    // test is about.
    installStyleSheet(
        QStringLiteral("#AddSurveyForm QLabel[role=\"caption\"] { color: #123456; }"));
    ComposeFixture f(true);
    auto* caption =
        f.suv->TitleText->parentWidget()->findChild<QLabel*>(QStringLiteral("TitleCaption"));
    QVERIFY(caption);
    // Qt applies style rules when a widget is polished, which normally happens when it is first
    // shown. Without this call the palette could still hold the default colour.
    caption->ensurePolished();
    const QColor colour = caption->palette().color(QPalette::WindowText);
    // The style sheet belongs to the whole application. It is cleared before the comparison
    // because a failing QCOMPARE leaves the function at once and would pass the rule on to later
    // tests.
    installStyleSheet(QString());
    QCOMPARE(colour, QColor(0x12, 0x34, 0x56));
}

void TstSurveyComposer::previewShowsTheSurveyAsStudentsSeeIt() {
    // The class side, where the preview button appears only once a student has been chosen.
    ComposeFixture f;
    const QString pic = f.tp.dir.path() + QStringLiteral("/g/rice.png");
    writeFile(pic, pngBytes());
    f.suv->init();
    QVERIFY(f.suv->PreviewBtn->isHidden());
    ComposeFixture::choose(f.suv->selectMember, {0});
    QVERIFY(!f.suv->PreviewBtn->isHidden());
    f.fillSurvey();
    f.suv->ContentText->setPlainText(QStringLiteral("Pick one"));
    f.tp.gallery.nextPaths = {pic};
    f.suv->options()[0]->GetImage();
    QTest::mouseClick(f.suv->PreviewBtn, Qt::LeftButton);
    QCOMPARE(f.host.page, ComposerPage::Preview);
    QVERIFY(!f.suv->PreviewPanel->isHidden());
    QCOMPARE(f.suv->PreviewPanel->geometry(), f.suv->panel()->rect()); // covers the composer
    QCOMPARE(f.suv->previewTitleText->text(), QStringLiteral("Lunch"));
    const QList<QCheckBox*> boxes = f.suv->PreviewContainer->findChildren<QCheckBox*>();
    QCOMPARE(boxes.size(), 2);
    QVERIFY(!boxes[0]->isChecked());
    // group() is tested first, so a box without a group fails the check instead of being
    // dereferenced.
    QVERIFY(boxes[0]->group() && boxes[0]->group()->exclusive()); // single choice
    QCOMPARE(f.tp.http.count(), 0);                               // the picked picture is local
    f.suv->ClosePreview();
    // Closing leads back to the composer page, not out of the composer.
    QCOMPARE(f.host.page, ComposerPage::AddSurvey);
    QVERIFY(f.suv->PreviewPanel->isHidden());
}

// No route answers deleteOption, so each delete waits for its replyTo() and the row count can be
// checked after it.
void TstSurveyComposer::correctionWithOptionDeletes() {
    ComposeFixture f(true);
    f.tp.http.route(
        QStringLiteral("getMessageDetail/"),
        FakeReply::json(
            R"([{"main":{"Id":88,"title":"Trip","content":"","filePath":"","isSingle":1,"up":0,"reply":0,"startDate":"2026-12-22T00:00:00","endDate":"2026-12-31T00:00:00","surveyStartDate":"2026-12-23T00:00:00","surveyEndDate":"2026-12-30T00:00:00"},"options":[{"Id":7,"title":"Zoo","filePath":""},{"Id":8,"title":"Park","filePath":""},{"Id":9,"title":"Lake","filePath":""}]}])"));
    f.suv->Apply(QStringLiteral("88"));
    f.tp.settle();
    QCOMPARE(f.suv->options().size(), 3);
    // A failed delete keeps the row; a good one removes it.
    f.suv->options()[0]->DeleteButton();
    QVERIFY(f.tp.http.replyTo(QStringLiteral("deleteOption/7"), FakeReply::error(500)));
    QCOMPARE(f.suv->options().size(), 3);
    // The failed delete kept row 0, so index 1 is still option 8.
    f.suv->options()[1]->DeleteButton();
    QVERIFY(f.tp.http.replyTo(QStringLiteral("deleteOption/8"), FakeReply::json("true")));
    QCOMPARE(f.suv->options().size(), 2);
    f.suv->AddOptionButton()->input->setText(QStringLiteral("Hill"));
    f.suv->SendSurvey();
    const QString d = f.postData();
    QVERIFY(d.contains(QStringLiteral(R"("options":[{"option":{"Id":7,)")));
    QVERIFY(d.contains(QStringLiteral(R"({"option":{"Id":9,)")));
    // A row added during a correction has no server Id yet and goes out with Id 0, next to the old
    // rows with theirs.
    QVERIFY(d.contains(
        QStringLiteral(R"({"option":{"Id":0,"messageId":0,"filePath":"","title":"Hill"})")));
    // The comma matters: the survey's own Id is 88, and without the comma the search would find
    // that as well.
    QVERIFY(!d.contains(QStringLiteral(R"("Id":8,)")));
}

void TstSurveyComposer::correctionReplyWithoutSurvey_data() {
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<int>("optionRows");
    // optionRows stands for the whole outcome: 0 means the reply was taken as an empty survey, 2
    // means the composer kept its starting state.
    QTest::newRow("empty list") << 200 << QByteArray("[]") << 0;
    QTest::newRow("null") << 200 << QByteArray("null") << 0;
    QTest::newRow("not json") << 200 << QByteArray("<html>") << 0;
    QTest::newRow("options only") << 200 << QByteArray(R"([{"options":[]}])") << 0;
    QTest::newRow("failed request") << 500 << QByteArray("[]") << 2;
}

// A reply that comes back but holds no survey: the two blank options go, and since "isSingle"
// is not the number 1 the survey is multiple choice. Only a failed request keeps them.
void TstSurveyComposer::correctionReplyWithoutSurvey() {
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(int, optionRows);
    ComposeFixture f(true);
    f.tp.http.route(QStringLiteral("getMessageDetail/"),
                    status == 200 ? FakeReply::json(body) : FakeReply::error(status));
    f.suv->Apply(QStringLiteral("88"));
    f.tp.settle();
    QCOMPARE(f.suv->options().size(), optionRows);
    // The starting state is single choice, so the two blank rows and the single toggle stay or go
    // together.
    QCOMPARE(f.suv->SingleToggle->isChecked(), optionRows == 2);
    QCOMPARE(f.suv->MultiToggle->isChecked(), optionRows != 2);
    QVERIFY(f.suv->ContentImgCheck->isHidden());
    QCOMPARE(f.suv->TitleText->text(), QString());
}

QTEST_MAIN(TstSurveyComposer)
#include "tst_survey_composer.moc"
