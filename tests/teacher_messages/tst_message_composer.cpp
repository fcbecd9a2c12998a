// The message composer: validation, member choice, endpoints, results, and the upload itself.
#include "ComposeFixture.h"
#include <QCheckBox>

using namespace zuvo;
// results() carries a FakeReply in a test data column, and QTestLib stores column values by
// metatype. The macro has to stand at global scope, which is why the type is written with its
// namespace.
Q_DECLARE_METATYPE(zuvo::FakeReply)

class TstMessageComposer : public QObject {
    Q_OBJECT
  private slots:
    void validation_data();
    void validation();
    void classPostNeedsStudents();
    void correctionThenNewPost();
    void results_data();
    void results();
    void uploadShowsProgressAndSendsOnce();
    void vanishedFileFailsAndKeepsInput();
    void iosPictureGoesUpAsPng();
};

// Each row gives the four inputs, the names of the fields expected to be outlined, in the order
// validation() collects them, and the notice. An empty marked list also means that the post must
// go out.
void TstMessageComposer::validation_data() {
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("content");
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("end");
    QTest::addColumn<QStringList>("marked");
    QTest::addColumn<QString>("notice"); // said under Send
    QTest::newRow("empty title and text") << ""
                                          << ""
                                          << "2019/05/01"
                                          << "2019/05/02" << QStringList{"TitleText", "ContentText"}
                                          << "Please fill in: title, content.";
    QTest::newRow("first day after the last")
        << "t"
        << "c"
        << "2019/05/02"
        << "2019/05/01" << QStringList{"End"}
        << "Please fill in: an end date after the start date.";
    // The boundary of the date rule: only an end before the start is refused, so a one-day range
    // goes out.
    QTest::newRow("equal days") << "t"
                                << "c"
                                << "2019/05/01"
                                << "2019/05/01" << QStringList{} << "";
    // Two missing dates are reported as missing only; the complaint about their order is not added
    // on top.
    QTest::newRow("no days") << "t"
                             << "c"
                             << ""
                             << "" << QStringList{"Start", "End"}
                             << "Please fill in: start date, end date.";
    // Month and day alone would put 01/01 before 12/31, so this row passes only when the year
    // takes part in the comparison.
    QTest::newRow("across a year") << "t"
                                   << "c"
                                   << "2019/12/31"
                                   << "2020/01/01" << QStringList{} << "";
}

// Sends through a real click on ConfirmBtn, so a greyed button would fail the rows that expect a
// post. No students are chosen here, so the composer made by f(true) must accept a post without
// them.
void TstMessageComposer::validation() {
    QFETCH(QString, title);
    QFETCH(QString, content);
    QFETCH(QString, start);
    QFETCH(QString, end);
    QFETCH(QStringList, marked);
    QFETCH(QString, notice);
    ComposeFixture f(true);
    AddMessage* m = f.msg;
    m->init();
    m->TitleText->setText(title);
    m->ContentText->setPlainText(content);
    m->StartText->setText(start);
    m->EndText->setText(end);
    QTest::mouseClick(m->ConfirmBtn, Qt::LeftButton);
    // The outline of a date sits on the parent of its text widget, not on the text itself. The
    // order of this list fixes the order of got, which is compared as an ordered list with marked.
    const QList<QPair<QString, QWidget*>> fields = {{"TitleText", m->TitleText},
                                                    {"ContentText", m->ContentText},
                                                    {"Start", m->StartText->parentWidget()},
                                                    {"End", m->EndText->parentWidget()}};
    QStringList got;
    for (const auto& [name, w] : fields)
        if (hasOutline(w)) got << name;
    QCOMPARE(got, marked);
    // lastPost() is an index into the sent requests and negative when there is none, so this ties
    // the two together: a post goes out exactly when no field is marked.
    QCOMPARE(f.lastPost() >= 0, marked.isEmpty());
    QCOMPARE(m->SendNotice->isVisible(), !notice.isEmpty());
    if (!notice.isEmpty()) QCOMPARE(m->SendNotice->text(), notice);
}

// Takes one composer through a chain of states: nothing chosen, an empty choice confirmed, a
// select-all cancelled, one student, nobody again, then the school side. Each step starts from
// what the one before left, so the order matters.
void TstMessageComposer::classPostNeedsStudents() {
    ComposeFixture f;
    AddMessage* m = f.msg;
    m->init();
    f.fillMessage();
    QVERIFY(!m->SelectMemberBtn->isHidden());
    QVERIFY(!m->ConfirmBtn->isEnabled());
    // A greyed Send says why, as the activity form does, and only while it is greyed.
    const QString why = QStringLiteral("Choose the students to send to first.");
    QVERIFY(m->SendNotice->isVisible());
    QCOMPARE(m->SendNotice->text(), why);
    SelectMember* sm = m->selectMember;
    // Confirming the panel with nobody ticked counts the same as not having chosen yet.
    ComposeFixture::choose(sm, {});
    QVERIFY(!m->ConfirmBtn->isEnabled());
    QVERIFY(m->SendNotice->isVisible());
    // Select all, then cancel: nothing is kept.
    sm->init();
    QCOMPARE(sm->rows().size(), 3);
    sm->SelectAllMembers();
    // Shows that the select-all took effect. Without this check, the all-false list after the
    // cancel would prove nothing.
    QCOMPARE(sm->SelectAllBtnText->text(), QStringLiteral("Cancel All"));
    sm->SelectedCancel();
    // The cancel leaves one entry for each of the three students, all false, rather than an empty
    // list.
    QCOMPARE(sm->CheckList, (QList<bool>{false, false, false}));
    ComposeFixture::choose(sm, {1});
    QVERIFY(m->ConfirmBtn->isEnabled());
    QVERIFY(!m->SendNotice->isVisible());
    ComposeFixture::choose(sm, {});
    QVERIFY(!m->ConfirmBtn->isEnabled());
    QCOMPARE(m->SendNotice->text(), why);
    QVERIFY(m->SendNotice->isVisible());
    // The school side needs nobody.
    f.host.school = true;
    // The host flag changes on a living composer and init() follows it. The last choice was empty,
    // so an enabled Send cannot come from a leftover student.
    m->init();
    QVERIFY(m->SelectMemberBtn->isHidden());
    QVERIFY(m->ConfirmBtn->isEnabled());
    QVERIFY(!m->SendNotice->isVisible());
}

// Uses one composer for an edit and then for a new post. Apply() ties the form to post 41, and
// init() has to drop that tie: an Id left behind would send the second post to editMessage2 with
// Id 41 instead of to postMessage2 with Id 0.
void TstMessageComposer::correctionThenNewPost() {
    ComposeFixture f(true);
    f.tp.http.route(
        QStringLiteral("getMessageDetail/"),
        FakeReply::json(
            R"([{"main":{"Id":41,"title":"Old","content":"Text","filePath":"","up":0,"reply":1,"startDate":"2026-12-01T08:00:00","endDate":"2026-12-09T00:00:00"}}])"));
    // The text is the common tail of editMessage2 and postMessage2, so one route covers both
    // sends.
    f.tp.http.route(QStringLiteral("Message2"), FakeReply::json(R"({"mainMessage":{"status":0}})"));
    f.msg->Apply(QStringLiteral("41"));
    // The page is checked before settle() and the fields after it, because the form is filled from
    // the detail reply.
    QCOMPARE(f.host.page, ComposerPage::AddMessage);
    f.tp.settle();
    QCOMPARE(f.msg->TitleText->text(), QStringLiteral("Old"));
    // The time is dropped and the dashes become slashes: 2026-12-01T08:00:00 shows as 2026/12/01.
    QCOMPARE(f.msg->StartText->text(), QStringLiteral("2026/12/01"));
    QVERIFY(f.msg->ReplyToggle->isChecked());
    f.msg->SendMessage();
    QVERIFY(f.tp.http.sent()[f.lastPost()].url.endsWith(QStringLiteral("editMessage2")));
    QVERIFY(f.postData().startsWith(QStringLiteral(R"({"mainMessage":{"Id":41,)")));
    // Ends the first send before the form is used again; SendMessage() does nothing while an
    // upload is still running.
    f.tp.settle();
    f.msg->init();
    f.fillMessage();
    f.msg->SendMessage();
    QVERIFY(f.tp.http.sent()[f.lastPost()].url.endsWith(QStringLiteral("postMessage2")));
    QVERIFY(f.postData().startsWith(QStringLiteral(R"({"mainMessage":{"Id":0,)")));
}

// Only a numeric status of 2 reads as sent. Any other successful reply in these rows reads as
// submitted for review, and only the HTTP error is a failure that sets exitDenied.
void TstMessageComposer::results_data() {
    QTest::addColumn<int>("language");
    QTest::addColumn<FakeReply>("reply");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("denied");
    QTest::newRow("published") << 0 << FakeReply::json(R"({"mainMessage":{"Id":9,"status":2}})")
                               << "Your message has been sent" << false;
    QTest::newRow("to review") << 1 << FakeReply::json(R"({"mainMessage":{"Id":9,"status":0}})")
                               << "訊息送審中" << false;
    // The text "2" is not the number 2, so this reply counts as awaiting review.
    QTest::newRow("status as text") << 0 << FakeReply::json(R"({"mainMessage":{"status":"2"}})")
                                    << "Your message has been submitted for review" << false;
    QTest::newRow("no mainMessage") << 2 << FakeReply::json("{}") << "讯息送审中" << false;
    QTest::newRow("failed") << 0 << FakeReply::error(500) << "Sent failed" << true;
}

void TstMessageComposer::results() {
    QFETCH(int, language);
    QFETCH(FakeReply, reply);
    QFETCH(QString, text);
    QFETCH(bool, denied);
    ComposeFixture f;
    f.tp.session->Language = language;
    f.tp.http.route(QStringLiteral("postMessage2"), reply);
    f.msg->init();
    f.fillMessage();
    // A class post needs at least one student. The choice also gives the last check something to
    // find: entry 0 is true until a success clears it.
    ComposeFixture::choose(f.msg->selectMember, {0});
    f.msg->SendMessage();
    f.tp.settle();
    // Comparing the whole list also proves that the result was reported once.
    QCOMPARE(f.host.results, QStringList{text});
    QCOMPARE(f.host.exitDenied, denied);
    QVERIFY(f.host.wait->view()->isHidden());
    // A failure keeps everything typed and chosen; a success clears the member choice.
    QCOMPARE(f.msg->TitleText->text(), QStringLiteral("Trip"));
    QCOMPARE(f.msg->selectMember->CheckList.first(), denied);
}

// No route is set for postMessage2, so the request stays open and its progress and the locked form
// can be checked before the reply is given by hand.
void TstMessageComposer::uploadShowsProgressAndSendsOnce() {
    ComposeFixture f(true);
    const QString video = f.tp.dir.path() + QStringLiteral("/g/clip.mp4");
    writeFile(video, QByteArray(4096, 'v'));
    f.msg->init();
    f.fillMessage();
    f.tp.gallery.nextPaths = {video};
    f.msg->Browser(QStringLiteral("Video"));
    QTest::mouseClick(f.msg->ConfirmBtn, Qt::LeftButton);
    QTest::mouseClick(f.msg->ConfirmBtn, Qt::LeftButton);
    // The direct call goes past the greyed button, so SendMessage() itself must refuse a second
    // send while the first is running.
    f.msg->SendMessage();
    QCOMPARE(f.tp.http.find(QStringLiteral("postMessage2")).size(), 1);
    QVERIFY(!f.msg->ConfirmBtn->isEnabled());
    SentRequest& r = f.tp.http.sent()[f.lastPost()];
    QVERIFY(!f.host.wait->view()->isHidden());
    // The video goes as a file part read from its file, first, then the record.
    QCOMPARE(r.request.form.first().filePath, video);
    QVERIFY(r.request.form.first().data.isEmpty());
    r.progress(1, 8); // 12.5 % shows as 12 (halves to even)
    QCOMPARE(f.host.wait->percentTxt->text(), QStringLiteral("12%"));
    // Both ratios end in exactly one half. Always rounding up would turn 12.5 into 13, and cutting
    // off would turn 37.5 into 37, so the pair admits neither.
    r.progress(3, 8); // 37.5 % -> 38
    QCOMPARE(f.host.wait->percentTxt->text(), QStringLiteral("38%"));
    // The upload is not cut short by the wait indicator's notice.
    f.tp.clock.advance(12);
    QVERIFY(f.host.wait->PopOut->isHidden());
    f.tp.http.reply(f.lastPost(), FakeReply::json(R"({"mainMessage":{"status":2}})"));
    QVERIFY(f.host.wait->view()->isHidden());
    QVERIFY(f.msg->ConfirmBtn->isEnabled());
    QCOMPARE(f.host.results, QStringList{QStringLiteral("Your message has been sent")});
}

// The file is there when it is picked and gone when Send reads it. That must end as an ordinary
// failed send, with the text and the chosen path kept.
void TstMessageComposer::vanishedFileFailsAndKeepsInput() {
    ComposeFixture f(true);
    writeFile(f.storageRoot + QStringLiteral("/docs/notes.pdf"), "%PDF");
    f.msg->init();
    f.fillMessage();
    f.msg->Browser(QStringLiteral("File"));
    // The file has to be written before the walk and the walk has to run before TapFile(0), or
    // there is no row to tap.
    f.walk();
    f.picker()->TapFile(0);
    f.picker()->ConfirmSelect();
    QVERIFY(QFile::remove(f.storageRoot + QStringLiteral("/docs/notes.pdf")));
    f.msg->SendMessage();
    f.tp.settle();
    QCOMPARE(f.host.results, QStringList{QStringLiteral("Sent failed")});
    QVERIFY(f.host.exitDenied);
    QCOMPARE(f.msg->TitleText->text(), QStringLiteral("Trip"));
    QCOMPARE(f.picker()->TargetPath, f.storageRoot + QStringLiteral("/docs/notes.pdf"));
}

void TstMessageComposer::iosPictureGoesUpAsPng() {
    ComposeFixture f(true, PlatformKind::IOS);
    QVERIFY(f.msg->AudioButton->parentWidget()->isHidden());
    QCOMPARE(f.msg->WarningText->text(), QStringLiteral("Attachments"));
    const QString jpg = f.tp.dir.path() + QStringLiteral("/g/IMG_1.JPG");
    // A real image is needed, since the upload has to decode it to produce a PNG.
    QImage img(40, 30, QImage::Format_RGB32);
    img.fill(Qt::red);
    // QImage::save() does not create folders, so the path must exist first.
    QDir().mkpath(QFileInfo(jpg).absolutePath());
    QVERIFY(img.save(jpg, "JPG"));
    f.msg->init();
    f.fillMessage();
    f.tp.gallery.nextPaths = {jpg};
    f.msg->Browser(QStringLiteral("Picture"));
    f.msg->SendMessage();
    const int first = f.lastPost();
    {
        // The reference points into the list of sent requests, which the second send extends, so
        // the block ends its use before that.
        const FormPart& part = f.tp.http.sent()[first].request.form.first();
        QCOMPARE(part.fileName, QStringLiteral("fileUpload.png"));
        QCOMPARE(part.mimeType, QStringLiteral("image/png"));
        // The signature in the data proves a real conversion and not just a new file name.
        QVERIFY(part.data.startsWith("\x89PNG"));
    }
    // The record keeps the base name and swaps the extension, IMG_1.JPG to IMG_1.png, while the
    // file part has the fixed name fileUpload.png.
    QVERIFY(f.postData().contains(QStringLiteral(R"("uploadName":"IMG_1.png")")));
    QVERIFY(f.postData().contains(QStringLiteral(R"("fileType":".png")")));
    // The picture went up once: after a failure the resend carries the file itself.
    QVERIFY(f.tp.http.reply(first, FakeReply::error(500)));
    f.msg->SendMessage();
    const int second = f.lastPost();
    QVERIFY(second > first);
    QVERIFY(f.postData(second).contains(QStringLiteral(R"("uploadName":"IMG_1.JPG")")));
    QVERIFY(f.postData(second).contains(QStringLiteral(R"("fileType":".JPG")")));
    QFile file(jpg);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const SentRequest& again = f.tp.http.sent()[second];
    // The resend holds the JPEG byte for byte, under its own name and extension in the record and
    // as fileUpload.dat in the file part.
    QVERIFY(again.body.contains(file.readAll()));
    QVERIFY(again.body.contains("filename=\"fileUpload.dat\""));
    QVERIFY(!again.body.contains("\x89PNG"));
}

QTEST_MAIN(TstMessageComposer)
#include "tst_message_composer.moc"
