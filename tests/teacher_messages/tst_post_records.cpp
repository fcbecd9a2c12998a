// The "PostData" record as it goes on the wire, byte for byte, and the parts around it.
#include "ComposeFixture.h"

using namespace zuvo;

// Each row of postData names a scenario, and postData() plays it on the message or survey composer
// by setting its widgets and feeding its pickers, until the composer posts. The last post is then
// read back from the fake HTTP layer and compared with the row's endpoint, form field names and
// exact record text. partLabels() takes the shorter path of one picked file and looks only at the
// label of its form part. Server replies must be routed before a correction is applied, because
// the composer fills itself from them.
class TstPostRecords : public QObject {
    Q_OBJECT
  private slots:
    void postData_data();
    void postData();
    void partLabels_data();
    void partLabels();
};

namespace {
// Reply behind the two message corrections. Its Id 77 comes back as mainMessage.Id, and its dates
// change form on the way out: "2026-12-22T00:00:00" is sent as "2026/12/22". It has no survey
// dates, so the expected records carry empty ones.
const char* kDetailPdf =
    R"([{"main":{"Id":77,"title":"Trip","content":"Bring water","filePath":"/posted/p1.pdf","up":1,"reply":0,"startDate":"2026-12-22T00:00:00","endDate":"2026-12-31T00:00:00"},"options":[]}])";
// Reply behind the survey correction. Only option 5111 has a picture, so the test can tell a
// removed picture from one that was never there.
const char* kDetailSurvey =
    R"([{"main":{"Id":88,"title":"Lunch","content":"","filePath":"","isSingle":0,"up":0,"reply":1,"startDate":"2026-12-22T00:00:00","endDate":"2026-12-31T00:00:00","surveyStartDate":"2026-12-23T00:00:00","surveyEndDate":"2026-12-30T00:00:00"},"options":[{"Id":5111,"title":"Zoo","filePath":"/uploads/zoo.png"},{"Id":5112,"title":"Beach","filePath":""}]}])";
} // namespace

// The expected record is compared as text, so the order of keys and the presence of empty fields
// count as much as the values. The parts column lists the form fields in sending order, with any
// files before PostData.
void TstPostRecords::postData_data() {
    QTest::addColumn<QString>("scenario");
    QTest::addColumn<QString>("endpoint");
    QTest::addColumn<QStringList>("parts");
    QTest::addColumn<QString>("expected");
    // The file's own name goes out in uploadName and its extension in fileType, while both
    // filePath fields stay empty. The excepts list holds the students chosen in the test: indexes
    // 0 and 2 give s1001 and s1003.
    QTest::newRow("class message, new, PDF")
        << "classNewPdf"
        << "postMessage2" << QStringList{"fileUpload", "PostData"}
        << R"({"mainMessage":{"Id":0,"userName":"Grace Lin","userId":"t2001","BranchCode":"TP01","ClassCode":"C101","kind":0,"type":0,"title":"Trip","content":"Bring water","filePath":"","uploadName":"notes.pdf","up":1,"reply":0,"isSingle":0},"options":[],"excepts":[{"options":[],"Id":0,"messageId":0,"targetId":"s1001","userName":"Tom Wang"},{"options":[],"Id":0,"messageId":0,"targetId":"s1003","userName":"Lily Wu"}],"filePath":"","fileUpload":[],"fileType":".pdf","startDate":"2026/12/22","endDate":"2026/12/31","surveyStartDate":"","surveyEndDate":"","empStatus":2})";
    // A school post has kind 1 where a class post has 0. Only the reply toggle is switched on for
    // this row, hence up 0 and reply 1.
    QTest::newRow("school message, new, no attachment")
        << "schoolNew"
        << "postMessage2" << QStringList{"PostData"}
        << R"({"mainMessage":{"Id":0,"userName":"Grace Lin","userId":"t2001","BranchCode":"TP01","ClassCode":"C101","kind":1,"type":0,"title":"Trip","content":"Bring water","filePath":"","uploadName":"","up":0,"reply":1,"isSingle":0},"options":[],"excepts":[],"filePath":"","fileUpload":[],"fileType":"","startDate":"2026/12/22","endDate":"2026/12/31","surveyStartDate":"","surveyEndDate":"","empStatus":2})";
    // A kept attachment is sent as the server's path in mainMessage.filePath, with an empty
    // fileType and no file part.
    QTest::newRow("correction, attachment unchanged")
        << "correctionKept"
        << "editMessage2" << QStringList{"PostData"}
        << R"({"mainMessage":{"Id":77,"userName":"Grace Lin","userId":"t2001","BranchCode":"TP01","ClassCode":"C101","kind":0,"type":0,"title":"Trip","content":"Bring water","filePath":"/posted/p1.pdf","uploadName":"","up":1,"reply":0,"isSingle":0},"options":[],"excepts":[{"options":[],"Id":0,"messageId":0,"targetId":"s1002","userName":"Amy Chen"}],"filePath":"","fileUpload":[],"fileType":"","startDate":"2026/12/22","endDate":"2026/12/31","surveyStartDate":"","surveyEndDate":"","empStatus":2})";
    // The record differs from the row above only in fileType, which is "delete". The old path is
    // still sent.
    QTest::newRow("correction, attachment removed")
        << "correctionRemoved"
        << "editMessage2" << QStringList{"PostData"}
        << R"({"mainMessage":{"Id":77,"userName":"Grace Lin","userId":"t2001","BranchCode":"TP01","ClassCode":"C101","kind":0,"type":0,"title":"Trip","content":"Bring water","filePath":"/posted/p1.pdf","uploadName":"","up":1,"reply":0,"isSingle":0},"options":[],"excepts":[{"options":[],"Id":0,"messageId":0,"targetId":"s1002","userName":"Amy Chen"}],"filePath":"","fileUpload":[],"fileType":"delete","startDate":"2026/12/22","endDate":"2026/12/31","surveyStartDate":"","surveyEndDate":"","empStatus":2})";
    // File parts are numbered by picture, not by option: the third option's picture is
    // optionFile2, because the second option has none. The extension keeps its case, so soup.PNG
    // gives ".PNG".
    QTest::newRow("survey, new, pictures on options 1 and 3")
        << "surveyPictures"
        << "postMessage2" << QStringList{"optionFile1", "optionFile2", "PostData"}
        << R"({"mainMessage":{"Id":0,"userName":"Grace Lin","userId":"t2001","BranchCode":"TP01","ClassCode":"C101","kind":1,"type":1,"title":"Lunch","content":"","filePath":"","uploadName":"","up":0,"reply":0,"isSingle":1},"options":[{"option":{"Id":0,"messageId":0,"filePath":"optionFile1","title":"Rice"},"filePath":"","fileUpload":[],"fileType":".png"},{"option":{"Id":0,"messageId":0,"filePath":"","title":"Noodles"},"filePath":"","fileUpload":[],"fileType":""},{"option":{"Id":0,"messageId":0,"filePath":"optionFile2","title":"Soup"},"filePath":"","fileUpload":[],"fileType":".PNG"}],"excepts":[],"filePath":"","fileUpload":[],"fileType":"","startDate":"2026/12/22","endDate":"2026/12/31","surveyStartDate":"2026/12/23","surveyEndDate":"2026/12/30","empStatus":2})";
    // Option 5111 loses its path and gets fileType "delete"; option 5112 never had a picture and
    // keeps an empty fileType. Both keep their server Ids.
    QTest::newRow("survey correction, option picture removed")
        << "surveyCorrection"
        << "editMessage2" << QStringList{"PostData"}
        << R"({"mainMessage":{"Id":88,"userName":"Grace Lin","userId":"t2001","BranchCode":"TP01","ClassCode":"C101","kind":1,"type":1,"title":"Lunch","content":"","filePath":"","uploadName":"","up":0,"reply":1,"isSingle":0},"options":[{"option":{"Id":5111,"messageId":0,"filePath":"","title":"Zoo"},"filePath":"","fileUpload":[],"fileType":"delete"},{"option":{"Id":5112,"messageId":0,"filePath":"","title":"Beach"},"filePath":"","fileUpload":[],"fileType":""}],"excepts":[],"filePath":"","fileUpload":[],"fileType":"","startDate":"2026/12/22","endDate":"2026/12/31","surveyStartDate":"2026/12/23","surveyEndDate":"2026/12/30","empStatus":2})";
}

void TstPostRecords::postData() {
    QFETCH(QString, scenario);
    QFETCH(QString, endpoint);
    QFETCH(QStringList, parts);
    QFETCH(QString, expected);
    // The survey scenarios and schoolNew run on the school side, which is why their records expect
    // kind 1. The others run as class posts.
    const bool school = scenario == u"schoolNew" || scenario.startsWith(u"survey");
    ComposeFixture f(school);
    f.tp.http.route(QStringLiteral("getMessageDetail/88"), FakeReply::json(kDetailSurvey));
    f.tp.http.route(QStringLiteral("getMessageDetail/77"), FakeReply::json(kDetailPdf));
    if (scenario.startsWith(u"survey")) {
        if (scenario == u"surveyCorrection") {
            f.suv->Apply(QStringLiteral("88"));
            // The option rows come from the reply, so options()[0] is the server's "Zoo" only
            // after the reply has been handled.
            f.tp.settle();
            f.tp.gallery.nextPaths = {QString()}; // the picture picker cancelled: remove it
            f.suv->options()[0]->GetImage();
        } else {
            f.suv->init();
            f.fillSurvey();
            // A new survey starts with two option rows, so this one becomes options()[2].
            f.suv->AddOptionButton()->input->setText(QStringLiteral("Soup"));
            writeFile(f.storageRoot + QStringLiteral("/pics/rice.png"), pngBytes());
            writeFile(f.storageRoot + QStringLiteral("/pics/soup.PNG"), pngBytes());
            // The gallery hands out one path for each GetImage() call, in this order: rice.png
            // goes to option 0 and soup.PNG to option 2.
            f.tp.gallery.nextPaths = {f.storageRoot + QStringLiteral("/pics/rice.png"),
                                      f.storageRoot + QStringLiteral("/pics/soup.PNG")};
            f.suv->options()[0]->GetImage();
            f.suv->options()[2]->GetImage();
        }
        f.suv->SendSurvey();
    } else {
        if (scenario.startsWith(u"correction")) {
            f.msg->Apply(QStringLiteral("77"));
            f.tp.settle();
            // Index 1 is s1002, the one entry expected in excepts.
            ComposeFixture::choose(f.msg->selectMember, {1});
            if (scenario == u"correctionRemoved") {
                f.msg->Browser(QStringLiteral("File"));
                f.walk();
                f.picker()->ConfirmSelect(); // nothing chosen: the server's PDF goes
            }
        } else {
            f.msg->init();
            f.fillMessage();
            if (scenario == u"classNewPdf") {
                ComposeFixture::choose(f.msg->selectMember, {0, 2});
                f.msg->PinnedToggle->setChecked(true);
                // The file has to exist before the picker lists the folder. The size check below
                // then makes sure that TapFile(0) hits this file and no other.
                writeFile(f.storageRoot + QStringLiteral("/docs/notes.pdf"), "%PDF-1.4 notes");
                f.msg->Browser(QStringLiteral("File"));
                f.walk();
                QCOMPARE(f.picker()->FilesList.size(), 1);
                f.picker()->TapFile(0);
                f.picker()->ConfirmSelect();
            } else {
                f.msg->ReplyToggle->setChecked(true);
            }
        }
        // Qt ignores a click on a disabled button, so without this check a form that was not
        // accepted would show up only as a missing post.
        QVERIFY(f.msg->ConfirmBtn->isEnabled());
        QTest::mouseClick(f.msg->ConfirmBtn, Qt::LeftButton);
    }
    const int at = f.lastPost();
    // lastPost() gives -1 when nothing was posted, and that must not be used as an index into
    // sent().
    QVERIFY2(at >= 0, "no post was sent");
    const SentRequest& r = f.tp.http.sent()[at];
    QVERIFY2(r.url.endsWith(QStringLiteral("/api/appMessage/") + endpoint), qPrintable(r.url));
    QCOMPARE(r.fieldNames(), parts);
    QCOMPARE(r.field(QStringLiteral("PostData")), expected);
}

void TstPostRecords::partLabels_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QString>("mime");
    QTest::newRow("PNG picture") << pngBytes() << "fileUpload.png"
                                 << "image/png";
    // The eight signature bytes alone do not make a picture: the part falls back to the .dat name
    // and the general binary type, just as the PDF bytes do.
    QTest::newRow("the signature alone") << QByteArray("\x89PNG\r\n\x1A\n", 8) << "fileUpload.dat"
                                         << "application/octet-stream";
    QTest::newRow("PDF") << QByteArray("%PDF-1.4") << "fileUpload.dat"
                         << "application/octet-stream";
}

// The file part of a message is named by its bytes, not by the file's name.
void TstPostRecords::partLabels() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, fileName);
    QFETCH(QString, mime);
    ComposeFixture f(true);
    // Each row writes its bytes under the same .png name, so a different label can only come from
    // the content.
    const QString path = f.tp.dir.path() + QStringLiteral("/gallery/picked.png");
    writeFile(path, bytes);
    f.msg->init();
    f.fillMessage();
    f.tp.gallery.nextPaths = {path};
    f.msg->Browser(QStringLiteral("Picture"));
    f.msg->SendMessage();
    const SentRequest& r = f.tp.http.sent()[f.lastPost()];
    // The file part comes first in the form, ahead of the record.
    QCOMPARE(r.request.form.first().name, QStringLiteral("fileUpload"));
    QCOMPARE(r.request.form.first().fileName, fileName);
    QCOMPARE(r.request.form.first().mimeType, mime);
    // The bytes went out from the file as they are.
    QVERIFY(r.body.contains(bytes));
}

QTEST_MAIN(TstPostRecords)
#include "tst_post_records.moc"
