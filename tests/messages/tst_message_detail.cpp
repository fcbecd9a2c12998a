// The detail page: line kinds and their order, pictures, documents, media lines, the thread.
#include "MessageFixture.h"
#include "app/ui/Photo.h"
#include "messages/ui/MessageTemplates.h"
#include "testsupport/Finger.h"
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QUrl>

using namespace zuvo;

namespace {
// List reply with a single entry of id 5, which is why the tests that answer requests by hand look
// for getMessageDetail/5 and getSurveyList/5.
const QByteArray kOneMessage = "[" + entry(5, 0, "Hello") + "]";
// Wraps ready-made JSON into the detail reply: an array holding one object with main, options and
// replys. The three parts are joined in as they are, without escaping, so each must already be
// valid JSON; options and replys default to empty arrays.
QByteArray detailWith(const QByteArray& main, const QByteArray& options = "[]",
                      const QByteArray& replys = "[]") {
    return "[{\"main\":" + main + ",\"options\":" + options + ",\"replys\":" + replys + "}]";
}
} // namespace

// Drives the detail page through a fake HTTP layer, device and media players. Each test builds its
// own MsgFixture, opens the app, answers the list request and opens an item with a made-up reply,
// then checks the lines by object name, the requests sent and the addresses opened. No state
// passes between tests. Where a test needs another platform, it sets platformKind before open(). A
// slot ending in _data fills the table for the slot of the same name, which Qt Test runs once per
// row.
class TstMessageDetail : public QObject {
    Q_OBJECT
  private slots:
    void textWithLinksAndLineBreaks();
    void longPageFlicksByFinger();
    void pictureSize_data();
    void pictureSize();
    void attachmentKinds_data();
    void attachmentKinds();
    void linesKeepCallOrder();
    void documentStoredThenOpened();
    void documentFailureSaysSo();
    void hostileDocumentNameStaysInFolder();
    void onlyDocumentAndMediaTypesOpen_data();
    void onlyDocumentAndMediaTypesOpen();
    void documentOnIosOpensBrowser();
    void pathsLeavingTheHostAreRefused_data();
    void pathsLeavingTheHostAreRefused();
    void threadShowsOwnAndSenderReplies();
    void senderPhotos();
    void secondItemClearsTheFirst();
    void failedDetailLeavesEmptyPage();
    void soundLine();
    void videoLine();
    void videoLineOnAndroid();
    void videoThatFailsSaysSo_data();
    void videoThatFailsSaysSo();
};

void TstMessageDetail::textWithLinksAndLineBreaks() {
    MsgFixture f;
    f.open();
    f.openList(kOneMessage);
    // Inside a raw string the two backslashes reach the JSON unchanged, and JSON decodes them to
    // one backslash followed by the letter n. The page therefore receives those two characters,
    // not a line break, and has to turn them into one itself.
    f.openItem(
        0,
        detailWith(
            R"({"content":"Dear parents,\\nsee <a href=\"https://school.test/trip\">the plan</a> or <a href=\"javascript:alert(1)\">this</a> <b>now</b>","filePath":"","reply":0})"));
    const auto mesh = f.lines<ZLabel>(QStringLiteral("DetailContent_Mesh"));
    QCOMPARE(mesh.size(), 1);
    // The stored text keeps both links, rewritten from a href to the link= form, and keeps the b
    // tags untouched. Filtering by scheme does not happen here but when a link is activated.
    QCOMPARE(
        mesh[0]->storedText(),
        QStringLiteral("Dear parents,\nsee <link=\"https://school.test/trip\">the plan</link> or "
                       "<link=\"javascript:alert(1)\">this</link> <b>now</b>"));
    QCOMPARE(mesh[0]->links(), QStringList({"https://school.test/trip", "javascript:alert(1)"}));
    // Other markup from the server stays text.
    QVERIFY(mesh[0]->text().contains(QStringLiteral("&lt;b&gt;")));
    // Both links are activated, yet only the https one may reach the device. The javascript link
    // is still listed by links(), so the refusal has to come from the activation itself.
    mesh[0]->activateLink(mesh[0]->links()[0]);
    mesh[0]->activateLink(mesh[0]->links()[1]);
    QCOMPARE(f.tp.device.openedUrls, QStringList({"https://school.test/trip"}));
}

// A detail page longer than the screen scrolls by finger, with a flick, as the lists do.
void TstMessageDetail::longPageFlicksByFinger() {
    MsgFixture f;
    f.open();
    f.openList(kOneMessage);
    QString text;
    // Here the literal is an ordinary one, so the JSON holds a single backslash and n, which the
    // parser decodes to a real line break. With 120 such lines the text outgrows the page.
    for (int i = 0; i < 120; ++i)
        text += QStringLiteral("Line %1 of a long letter to the parents.\\n").arg(i);
    f.openItem(
        0, detailWith(
               QStringLiteral(R"({"content":"%1","filePath":"","reply":0})").arg(text).toUtf8()));
    // The scroll area is found by walking up from the container, so the test does not depend on
    // how many widgets lie between them. If no ancestor scrolls, page stays null and the next
    // check stops the test before it is used.
    QAbstractScrollArea* page = nullptr;
    for (QWidget* w = f.container(); w && !page; w = w->parentWidget())
        page = qobject_cast<QAbstractScrollArea*>(w);
    QVERIFY(page);
    // The scroll range is only known once the layout has run, so this waits with the event loop
    // turning instead of checking once.
    QTRY_VERIFY(page->verticalScrollBar()->maximum() > 0);
    Finger::flickScrollsOn(page);
}

void TstMessageDetail::pictureSize_data() {
    QTest::addColumn<QSize>("picture");
    QTest::addColumn<QSize>("line");
    // A picture wider than 490 is scaled to 490 and its height follows: 400 * 490 / 980 = 200.
    // Narrower pictures are not enlarged, as the next row shows.
    QTest::newRow("wide: 490 wide") << QSize(980, 400) << QSize(490, 200);
    QTest::newRow("narrow: own size") << QSize(300, 120) << QSize(300, 120);
    QTest::newRow("exactly 490") << QSize(490, 77) << QSize(490, 77);
    // 333 * 490 / 1000 is 163.17, and the line gets 163 whole pixels.
    QTest::newRow("height rounds down") << QSize(1000, 333) << QSize(490, 163);
    // A factor such as 490 / 517 has no exact binary form, so multiplying by it and cutting off
    // the fraction can lose a pixel. This row and the next have whole results, 490 and 276 * 490 /
    // 552 = 245, and must hit them exactly.
    QTest::newRow("square stays square") << QSize(517, 517) << QSize(490, 490);
    QTest::newRow("two to one stays exact") << QSize(552, 276) << QSize(490, 245);
}

void TstMessageDetail::pictureSize() {
    QFETCH(QSize, picture);
    QFETCH(QSize, line);
    MsgFixture f;
    f.open();
    f.openList(kOneMessage);
    f.openItem(0, detailWith(R"({"content":"","filePath":"/upload/p.jpg"})"));
    // The index is kept so that the address can be checked before the same request is answered.
    // The server path is appended directly to the host, without the /api/ part that the data
    // requests carry.
    const int i = f.tp.http.last(QStringLiteral("/upload/p.jpg"));
    QCOMPARE(f.tp.http.sent()[i].url, QStringLiteral("https://api.test/upload/p.jpg"));
    QVERIFY(f.tp.http.reply(i, FakeReply::json(pngBytes(picture.width(), picture.height()))));
    QCOMPARE(f.lines<QLabel>(QStringLiteral("DetailImage")).at(0)->size(), line);
    // A picture made in memory gets the same rule at once.
    QCOMPARE(f.det()->InitDetailImage(f.container(), QImage(picture, QImage::Format_RGB32))->size(),
             line);
}

void TstMessageDetail::attachmentKinds_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("line"); // "" = no line
    // The extension decides the kind of line whatever its case, as this row and the .MOV row show.
    // A gif is no supported kind and gives no line at all.
    QTest::newRow("PDF in capitals") << "/upload/Plan.PDF"
                                     << "DetailWord";
    QTest::newRow("gif") << "/upload/a.gif"
                         << "";
    QTest::newRow("mp3") << "/upload/song.mp3"
                         << "DetailAudio";
    QTest::newRow("mov") << "/upload/clip.MOV"
                         << "DetailVideo";
    QTest::newRow("png") << "/upload/a.png"
                         << "DetailImage";
}

void TstMessageDetail::attachmentKinds() {
    QFETCH(QString, path);
    QFETCH(QString, line);
    MsgFixture f;
    f.open();
    f.openList(kOneMessage);
    f.openItem(0, detailWith(QStringLiteral(
                                 R"({"content":"","filePath":"%1","uploadName":"x","postDate":""})")
                                 .arg(path)
                                 .toUtf8()));
    // The whole list is compared, so this also proves that empty content adds no text line. No
    // download has been answered at this point: the line exists as soon as the detail is shown.
    QCOMPARE(f.lineNames(), line.isEmpty() ? QStringList() : QStringList({line}));
}

void TstMessageDetail::linesKeepCallOrder() {
    MsgFixture f;
    f.open();
    f.openList(kOneMessage);
    // The item is opened by hand here, not through openItem, because the test supplies its own
    // survey list with one element for each of the four options.
    QTest::mouseClick(f.rows()[0], Qt::LeftButton);
    // The second option has an empty filePath and must be skipped without shifting those after it.
    // Expected are the text, a.jpg from main, then b.png, c.mp3 and d.pdf.
    const QByteArray options =
        R"([{"filePath":"/upload/b.png","uploadName":"b.png","postDate":""},)"
        R"({"filePath":"","uploadName":"","postDate":""},)"
        R"({"filePath":"/upload/c.mp3","uploadName":"c.mp3","postDate":""},)"
        R"({"filePath":"/upload/d.pdf","uploadName":"d.pdf","postDate":"2020-01-01T00:00:00"}])";
    QVERIFY(f.tp.http.replyTo(
        QStringLiteral("getMessageDetail/5"),
        FakeReply::json(
            detailWith(R"({"content":"Text","filePath":"/upload/a.jpg","reply":0})", options))));
    // The further attachments come by position of the survey list.
    QVERIFY(f.tp.http.replyTo(QStringLiteral("getSurveyList/5"), FakeReply::json("[{},{},{},{}]")));
    QCOMPARE(f.lineNames(), QStringList({"DetailContent_Mesh", "DetailImage", "DetailImage",
                                         "DetailAudio", "DetailWord"}));
    // Downloads finish in reverse order; the lines stay where they were made.
    QVERIFY(f.tp.http.replyTo(QStringLiteral("/upload/c.mp3"), FakeReply::json(mp3Bytes())));
    QVERIFY(f.tp.http.replyTo(QStringLiteral("/upload/b.png"), FakeReply::json(pngBytes(100, 50))));
    QVERIFY(
        f.tp.http.replyTo(QStringLiteral("/upload/a.jpg"), FakeReply::json(pngBytes(980, 400))));
    // Each picture must land in its own label although b.png arrived before a.jpg: the first is
    // a.jpg, 980 by 400 scaled to 490 by 200, and the second is b.png at its own 100 by 50.
    const auto pics = f.lines<QLabel>(QStringLiteral("DetailImage"));
    QCOMPARE(pics[0]->size(), QSize(490, 200));
    QCOMPARE(pics[1]->size(), QSize(100, 50));
    QCOMPARE(f.lineNames(), QStringList({"DetailContent_Mesh", "DetailImage", "DetailImage",
                                         "DetailAudio", "DetailWord"}));
}

void TstMessageDetail::documentStoredThenOpened() {
    MsgFixture f;
    f.tp.device.platformKind = PlatformKind::Android;
    f.open();
    f.openList(kOneMessage);
    f.openItem(
        0,
        detailWith(
            R"({"content":"","filePath":"/upload/9f3.pdf","uploadName":"a.pdf","postDate":"2020-03-05T14:30:15.123"})"));
    QPushButton* doc = f.lines<QPushButton>(QStringLiteral("DetailWord")).at(0);
    // The first tap only downloads and stores. The Loading sign covers the time until the reply,
    // and then gives way to the popup, which reports success through the saved property of its
    // text.
    QTest::mouseClick(doc, Qt::LeftButton);
    QVERIFY(f.w(QStringLiteral("Loading"))->isVisible());
    QVERIFY(f.tp.http.replyTo(QStringLiteral("/upload/9f3.pdf"), FakeReply::json("%PDF-1.4 test")));
    // The local name comes from uploadName and postDate, not from the server's 9f3.pdf: a, an
    // underscore, the date down to the minute, then the extension. 2020-03-05T14:30:15.123 becomes
    // 202003051430, with seconds and fraction dropped.
    const QString file =
        f.tp.files->deviceRoot() + QStringLiteral("/storage/emulated/0/ZuvoApp/a_202003051430.pdf");
    QCOMPARE(f.tp.files->read(file).value_or(QByteArray()), QByteArray("%PDF-1.4 test"));
    QVERIFY(f.w(QStringLiteral("DownloadPopOut"))->isVisible());
    QVERIFY(f.w(QStringLiteral("DownloadPopOut/NoticeText"))->property("saved").toBool());
    QVERIFY(!f.w(QStringLiteral("Loading"))->isVisible());
    QVERIFY(f.tp.device.openedUrls.isEmpty());
    // Second tap: the stored file opens, nothing is downloaded.
    const int sent = f.tp.http.count();
    QTest::mouseClick(doc, Qt::LeftButton);
    QCOMPARE(f.tp.http.count(), sent);
    QCOMPARE(f.tp.device.openedUrls, QStringList({QUrl::fromLocalFile(file).toString()}));
    QVERIFY(!f.w(QStringLiteral("Loading"))->isVisible());
}

void TstMessageDetail::documentFailureSaysSo() {
    MsgFixture f;
    f.open();
    f.openList(kOneMessage);
    f.openItem(
        0,
        detailWith(
            R"({"content":"","filePath":"/upload/x.pdf","uploadName":"b.pdf","postDate":"2020-03-05T14:30:15.123"})"));
    // A failed download has to leave three traces: the popup with saved set to false, no file
    // under the name the document would have had, and a log line with the HTTP status. A file left
    // behind would be taken for the stored document at the next tap.
    QTest::mouseClick(f.lines<QPushButton>(QStringLiteral("DetailWord")).at(0), Qt::LeftButton);
    QVERIFY(f.tp.http.replyTo(QStringLiteral("/upload/x.pdf"), FakeReply::error(404)));
    QVERIFY(f.w(QStringLiteral("DownloadPopOut"))->isVisible());
    QVERIFY(!f.w(QStringLiteral("DownloadPopOut/NoticeText"))->property("saved").toBool());
    QVERIFY(textOf(f.w(QStringLiteral("DownloadPopOut/NoticeText")))
                .contains(QStringLiteral("could not be downloaded")));
    QVERIFY(
        !QFile::exists(DetailsManager::DocumentFolder() + QStringLiteral("b_202003051430.pdf")));
    // The reason, not the error page's text.
    QVERIFY2(f.tp.log.contains(QStringLiteral("Document download failed: HTTP/1.1 404")),
             qPrintable(f.tp.log.all()));
}

// A stored document is handed to the system opener; a ".desktop" entry, a script or a program
// would run, so only document and media types are fetched and opened.
void TstMessageDetail::onlyDocumentAndMediaTypesOpen_data() {
    // The server path is /upload/x.pdf in every row, so the extension of uploadName is what
    // decides. Only when that name has none, as with notes, does the .pdf of the path count.
    QTest::addColumn<QString>("uploadName");
    QTest::addColumn<bool>("opens");
    QTest::newRow("desktop entry") << "run.desktop" << false;
    QTest::newRow("program") << "setup.exe" << false;
    QTest::newRow("script") << "install.sh" << false;
    QTest::newRow("office file with macros") << "sheet.xlsm" << false;
    QTest::newRow("no extension, server path .pdf") << "notes" << true;
    QTest::newRow("PDF in capitals") << "A.PDF" << true;
    QTest::newRow("office document") << "plan.docx" << true;
    QTest::newRow("picture") << "photo.jpg" << true;
    QTest::newRow("video") << "clip.mp4" << true;
}
void TstMessageDetail::onlyDocumentAndMediaTypesOpen() {
    QFETCH(QString, uploadName);
    QFETCH(bool, opens);
    MsgFixture f;
    f.tp.device.platformKind = PlatformKind::Android;
    f.open();
    f.openList(kOneMessage);
    f.openItem(0,
               detailWith(QStringLiteral(R"({"content":"","filePath":"/upload/x.pdf",)"
                                         R"("uploadName":"%1","postDate":"2020-03-05T14:30:15"})")
                              .arg(uploadName)
                              .toUtf8()));
    QPushButton* doc = f.lines<QPushButton>(QStringLiteral("DetailWord")).at(0);
    QTest::mouseClick(doc, Qt::LeftButton);
    // The type is checked before the download, so a refused document must not cause even a
    // request.
    QCOMPARE(f.tp.http.wasSent(QStringLiteral("/upload/x.pdf")), opens);
    if (opens) {
        // The reply stores the file, and the second tap opens it. Exactly one opened address shows
        // that the first tap did not open anything.
        QVERIFY(f.tp.http.replyTo(QStringLiteral("/upload/x.pdf"), FakeReply::json("%PDF-1.4")));
        QTest::mouseClick(doc, Qt::LeftButton);
        QCOMPARE(f.tp.device.openedUrls.size(), 1);
        return;
    }
    QVERIFY(f.w(QStringLiteral("DownloadPopOut"))->isVisible());
    QVERIFY(!f.w(QStringLiteral("DownloadPopOut/NoticeText"))->property("saved").toBool());
    QVERIFY(f.tp.log.contains(QStringLiteral("Document refused")));
    // Not even a file put there by other means is opened.
    QVERIFY(f.tp.files->write(
        DetailsManager::DocumentFolder() +
            DetailsManager::StoredDocumentName(uploadName, "2020-03-05T14:30:15", "/upload/x.pdf"),
        "[Desktop Entry]"));
    QTest::mouseClick(doc, Qt::LeftButton);
    QVERIFY(f.tp.device.openedUrls.isEmpty());
    QVERIFY(!f.tp.http.wasSent(QStringLiteral("/upload/x.pdf")));
}

void TstMessageDetail::hostileDocumentNameStaysInFolder() {
    MsgFixture f;
    f.open();
    f.openList(kOneMessage);
    // Both parts of the local name carry parent-directory steps. The expected result drops them:
    // ../../../../evil.pdf gives evil, and the date still yields 202003051430.
    f.openItem(
        0,
        detailWith(
            R"({"content":"","filePath":"/upload/x.pdf","uploadName":"../../../../evil.pdf","postDate":"../../2020-03-05T14:30:15.123"})"));
    QTest::mouseClick(f.lines<QPushButton>(QStringLiteral("DetailWord")).at(0), Qt::LeftButton);
    QVERIFY(f.tp.http.replyTo(QStringLiteral("/upload/x.pdf"), FakeReply::json("data")));
    // The temporary folder is searched recursively instead of testing for the expected file alone,
    // so a copy written elsewhere below it would make the list differ. The test relies on nothing
    // else in the app storing files there during these steps.
    QStringList written;
    QDirIterator it(f.tp.dir.path(), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        written << it.next();
    QCOMPARE(written, QStringList({DetailsManager::DocumentFolder() +
                                   QStringLiteral("evil_202003051430.pdf")}));
}

void TstMessageDetail::documentOnIosOpensBrowser() {
    MsgFixture f;
    f.tp.device.platformKind = PlatformKind::IOS;
    f.open();
    f.openList(kOneMessage);
    f.openItem(
        0,
        detailWith(
            R"({"content":"","filePath":"/upload/my plan.pdf","uploadName":"a.pdf","postDate":""})"));
    // Counted after the item is open, so that the comparison covers the tap alone: on iOS it sends
    // no request and hands the address to the device, with the space in the name encoded as %20.
    const int sent = f.tp.http.count();
    QTest::mouseClick(f.lines<QPushButton>(QStringLiteral("DetailWord")).at(0), Qt::LeftButton);
    QCOMPARE(f.tp.http.count(), sent);
    QCOMPARE(f.tp.device.openedUrls, QStringList({"https://api.test/upload/my%20plan.pdf"}));
}

void TstMessageDetail::pathsLeavingTheHostAreRefused_data() {
    QTest::addColumn<QByteArray>("main");
    QTest::addColumn<QString>("tap"); // the line to tap, "" for none
    QTest::addColumn<int>("platformKind");
    QTest::newRow("picture") << QByteArray(R"({"content":"","filePath":"@127.0.0.1:9/x.png"})")
                             << "" << 0;
    QTest::newRow("sound") << QByteArray(R"({"content":"","filePath":"@evil.example/x.mp3"})") << ""
                           << 0;
    QTest::newRow("video") << QByteArray(R"({"content":"","filePath":"@evil.example/x.mp4"})") << ""
                           << 0;
    // Documents are fetched only on a tap, so these rows name the line to tap. They run on Android
    // and iOS because one downloads the file and the other passes the address to the browser, and
    // both ways must refuse it.
    QTest::newRow("document")
        << QByteArray(
               R"({"content":"","filePath":"@127.0.0.1:9/x.pdf","uploadName":"a.pdf","postDate":""})")
        << "DetailWord" << int(PlatformKind::Android);
    QTest::newRow("document link on iOS")
        << QByteArray(
               R"({"content":"","filePath":"@127.0.0.1:9/x.pdf","uploadName":"a.pdf","postDate":""})")
        << "DetailWord" << int(PlatformKind::IOS);
}

void TstMessageDetail::pathsLeavingTheHostAreRefused() {
    QFETCH(QByteArray, main);
    QFETCH(QString, tap);
    QFETCH(int, platformKind);
    MsgFixture f;
    // Zero keeps the platform the fixture starts with. The platforms used in the table must
    // therefore have non-zero values.
    if (platformKind) f.tp.device.platformKind = PlatformKind(platformKind);
    f.open();
    f.openList(kOneMessage);
    const int sent = f.tp.http.count();
    f.openItem(0, detailWith(main));
    if (!tap.isEmpty()) QTest::mouseClick(f.lines<QPushButton>(tap).at(0), Qt::LeftButton);
    // Opening an item still sends its data requests, and these all lie below /api/. Attachments
    // are fetched from outside it, so any other address here means that the refused path was
    // requested after all.
    for (int i = sent; i < f.tp.http.count(); ++i)
        QVERIFY2(f.tp.http.sent()[i].url.startsWith(QStringLiteral("https://api.test/api/")),
                 qPrintable(f.tp.http.sent()[i].url));
    QVERIFY(f.tp.device.openedUrls.isEmpty());
    // lastVideo() is null in the rows without a video line. Where a player was made, it must have
    // been given neither an address nor a stream.
    if (FakeVideoPlayer* v = f.tp.media.lastVideo())
        QVERIFY(v->src.isEmpty() && v->calls.isEmpty());
    QVERIFY(f.tp.log.contains(QStringLiteral("leaves the API host")));
    if (platformKind == int(PlatformKind::Android))
        QVERIFY(!f.w(QStringLiteral("DownloadPopOut/NoticeText"))->property("saved").toBool());
}

void TstMessageDetail::threadShowsOwnAndSenderReplies() {
    MsgFixture f;
    f.open();
    f.openList(kOneMessage);
    // Amy, s1001, is the reader and t01 the sender of the message. Reply 31 stays with the
    // teacher's answer but without Ben's. Reply 32 is Ben's and disappears together with
    // everything under it, even Amy's own answer. Reply 33 stays because the sender wrote it.
    const QByteArray replys = R"([
      {"Id":31,"userId":"s1001","userName":"Amy","replayTime":"2026-12-02T10:00:00","content":"Mine","empStatus":9,
       "nextReply":[{"userId":"t01","userName":"Ms Chen","replayTime":"2026-12-02T11:00:00","content":"Teacher answer","empStatus":3},
                    {"userId":"s2002","userName":"Ben","replayTime":"2026-12-02T12:00:00","content":"Other student","empStatus":9}]},
      {"Id":32,"userId":"s2002","userName":"Ben","replayTime":"2026-12-03T10:00:00","content":"Hidden","empStatus":9,
       "nextReply":[{"userId":"s1001","userName":"Amy","replayTime":"2026-12-03T11:00:00","content":"Under a hidden reply","empStatus":9}]},
      {"Id":33,"userId":"t01","userName":"Ms Chen","replayTime":"2026-12-04T09:00:00","content":"From the sender","empStatus":3,"nextReply":[]}])";
    // The reply value of 1 adds the DetailField line between the text and the thread; with 0 no
    // such line appears. The userId in main tells the page which replies are the sender's.
    f.openItem(0, detailWith(R"({"content":"Body","filePath":"","userId":"t01","reply":1})", "[]",
                             replys));
    QCOMPARE(f.lineNames(), QStringList({"DetailContent_Mesh", "DetailField", "DetailMessage",
                                         "DetailReplied", "DetailMessage"}));
    auto textIn = [](QWidget* box) {
        return textOf(box->findChild<QLabel*>(QStringLiteral("ContentText")));
    };
    const auto boxes = f.lines(QStringLiteral("DetailMessage"));
    QCOMPARE(textIn(boxes[0]), QStringLiteral("Mine"));
    QCOMPARE(textOf(boxes[0]->findChild<QLabel*>(QStringLiteral("DateText"))),
             QStringLiteral("2026-12-02"));
    QCOMPARE(textIn(boxes[1]), QStringLiteral("From the sender"));
    QCOMPARE(textIn(f.lines(QStringLiteral("DetailReplied")).at(0)),
             QStringLiteral("Teacher answer"));
    // With the reply right each reply box offers its own reply input.
    QVERIFY(!boxes[0]->findChild<QLineEdit*>(QStringLiteral("ReplyInput"))->isHidden());
}

void TstMessageDetail::senderPhotos() {
    MsgFixture f;
    f.open();
    f.openList(kOneMessage);
    const QByteArray replys =
        R"([{"Id":1,"userId":"t01","userName":"Ms Chen","replayTime":"","content":"a","empStatus":3,"nextReply":[]},
                                  {"Id":2,"userId":"s1001","userName":"Amy","replayTime":"","content":"b","empStatus":9,"nextReply":[]}])";
    f.openItem(0, detailWith(R"({"content":"x","userId":"t01","reply":0})", "[]", replys));
    // A photo takes two steps: getPhoto, with user id and empStatus in the path, answers with a
    // quoted string, and only if that is a path is the picture itself requested. The answer "no
    // photo" ends it there with a log line.
    QVERIFY(f.tp.http.replyTo(QStringLiteral("getPhoto/t01/3"),
                              FakeReply::text("\"/photos/t01.png\"")));
    QVERIFY(f.tp.http.replyTo(QStringLiteral("getPhoto/s1001/9"), FakeReply::text("\"no photo\"")));
    QVERIFY(f.tp.log.contains(
        QStringLiteral("no photo...https://api.test/api/appLogin/getPhoto/s1001/9")));
    QVERIFY(f.tp.http.replyTo(QStringLiteral("https://api.test/photos/t01.png"),
                              FakeReply::json(pngBytes(40, 40))));
    const auto boxes = f.lines(QStringLiteral("DetailMessage"));
    // Photos show as circles of the photo size: the sender's picture, the default for "no photo".
    const QImage teacher =
        boxes[0]->findChild<QLabel*>(QStringLiteral("Photo"))->pixmap().toImage();
    const QImage student =
        boxes[1]->findChild<QLabel*>(QStringLiteral("Photo"))->pixmap().toImage();
    QCOMPARE(teacher.size(), QSize(msgui::PhotoSize, msgui::PhotoSize));
    const QPoint centre(msgui::PhotoSize / 2, msgui::PhotoSize / 2);
    // The centre shows the colour of the downloaded test picture, while the corner must be fully
    // transparent because it lies outside the circle. The student's centre is compared with the
    // default picture put through the same rounding.
    QCOMPARE(teacher.pixelColor(centre), QColor(Qt::darkCyan));
    QCOMPARE(teacher.pixelColor(0, 0).alpha(), 0); // outside the circle
    QCOMPARE(student.pixelColor(centre),
             roundPhoto(defaultProfilePicture(), msgui::PhotoSize).toImage().pixelColor(centre));
    QCOMPARE(f.tp.http.find(QStringLiteral("getPhoto/s1001")).size(),
             1); // no second download for "no photo"
}

void TstMessageDetail::secondItemClearsTheFirst() {
    MsgFixture f;
    f.open();
    f.openList("[" + entry(5, 0, "First") + "," + entry(6, 0, "Second") + "]");
    QTest::mouseClick(f.rows()[0], Qt::LeftButton);
    QVERIFY(f.tp.http.replyTo(
        QStringLiteral("getMessageDetail/5"),
        FakeReply::json(detailWith(R"({"content":"First text","filePath":"/upload/a.png"})"))));
    // Two lines, text and picture, so that there is something to clear. The survey list request is
    // left unanswered on purpose and its index kept for the late reply below.
    QCOMPARE(f.lineNames().size(), 2);
    const int firstSurveyList = f.tp.http.last(QStringLiteral("getSurveyList/5"));
    f.mgr()->Exit();
    QTest::mouseClick(f.rows()[1], Qt::LeftButton);
    // Checked before the second detail arrives: the old lines must go when the item is opened, not
    // when the new ones are made.
    QVERIFY(f.lineNames().isEmpty());
    // The first item's late reply never lands on the second page.
    QVERIFY(!f.tp.http.reply(firstSurveyList, FakeReply::json("[{}]")));
    QVERIFY(f.tp.http.replyTo(QStringLiteral("getMessageDetail/6"),
                              FakeReply::json(detailWith(R"({"content":"Second text"})"))));
    QVERIFY(f.tp.http.replyTo(QStringLiteral("getSurveyList/6"), FakeReply::json("[]")));
    QCOMPARE(f.lineNames(), QStringList({"DetailContent_Mesh"}));
    QCOMPARE(f.lines<ZLabel>(QStringLiteral("DetailContent_Mesh")).at(0)->storedText(),
             QStringLiteral("Second text"));
}

void TstMessageDetail::failedDetailLeavesEmptyPage() {
    MsgFixture f;
    f.open();
    f.openList(kOneMessage);
    QTest::mouseClick(f.rows()[0], Qt::LeftButton);
    QVERIFY(f.tp.http.replyTo(QStringLiteral("getMessageDetail/5"), FakeReply::error(500)));
    QVERIFY(f.lineNames().isEmpty());
    // The survey list is requested only after a successful detail, so a failure stops the chain.
    // The panel stays visible without lines, and Exit must still work from there.
    QVERIFY(!f.tp.http.wasSent(QStringLiteral("getSurveyList/")));
    QVERIFY(f.w(QStringLiteral("detailsPanel"))->isVisible());
    f.mgr()->Exit();
    QCOMPARE(f.mgr()->nowSectionIndex, 2);
}

void TstMessageDetail::soundLine() {
    MsgFixture f;
    f.open();
    f.openList(kOneMessage);
    f.openItem(0, detailWith(R"({"content":"","filePath":"/upload/song.mp3"})"));
    QPushButton* button = f.lines<QPushButton>(QStringLiteral("DetailAudio")).at(0);
    FakeSoundPlayer* player = f.tp.media.lastSound();
    // The button exists before the sound has been downloaded. A tap in that time must neither play
    // nor queue a start for later.
    QTest::mouseClick(button, Qt::LeftButton); // not arrived yet: nothing plays
    QCOMPARE(player->plays, 0);
    QVERIFY(f.tp.http.replyTo(QStringLiteral("/upload/song.mp3"), FakeReply::json(mp3Bytes())));
    QVERIFY(player->clip());
    QTest::mouseClick(button, Qt::LeftButton);
    QVERIFY(player->isPlaying());
    QTest::mouseClick(button, Qt::LeftButton);
    QVERIFY(!player->isPlaying());
    // Third tap, which starts the sound again after the second one stopped it; the checks below
    // need it playing.
    QTest::mouseClick(button, Qt::LeftButton);
    // A video line made later on the same page leaves the sound playing, and a second one the
    // first video.
    f.det()->InitDetailVideo(f.container(), QStringLiteral("/upload/clip.mp4"));
    FakeVideoPlayer* first = f.tp.media.lastVideo();
    first->play();
    f.det()->InitDetailVideo(f.container(), QStringLiteral("/upload/clip2.mp4"));
    QVERIFY(player->isPlaying());
    QVERIFY(first->playing);
    // Leaving the detail silences them all, tracked or not.
    f.mgr()->Exit();
    QVERIFY(!player->isPlaying());
    QVERIFY(!first->playing);
}

void TstMessageDetail::videoLine() {
    MsgFixture f;
    f.open();
    f.openList(kOneMessage);
    f.openItem(0, detailWith(R"({"content":"","filePath":"/upload/my clip.mp4"})"));
    FakeVideoPlayer* v = f.tp.media.lastVideo();
    // The app fetches the video itself; the player reads the bytes, never the address.
    const int fetch = f.tp.http.last(QStringLiteral("/upload/my%20clip.mp4"));
    QVERIFY(fetch >= 0);
    QVERIFY(f.tp.http.sent()[fetch].streamed);
    QVERIFY(v->src.isEmpty());
    QCOMPARE(v->calls, QStringList({"openStream"}));
    QCOMPARE(v->streamName, QStringLiteral("my clip.mp4"));
    QVERIFY(!v->playing);
    QCOMPARE(f.det()->media.data(), v);
    auto* button = f.container()->findChild<QPushButton*>(QStringLiteral("VideoButton"));
    QWidget* playSign = f.container()->findChild<QWidget*>(QStringLiteral("PlaySign"));
    QVERIFY(!button->isEnabled());
    // The button stays disabled until the player reports ready. From then on each tap switches
    // between playing and paused, and the play sign is hidden exactly while the video plays.
    v->emitReady();
    QVERIFY(button->isEnabled());
    QTest::mouseClick(button, Qt::LeftButton);
    QVERIFY(v->playing);
    QVERIFY(playSign->isHidden());
    QTest::mouseClick(button, Qt::LeftButton);
    QVERIFY(!v->playing);
    QVERIFY(!playSign->isHidden());
    QTest::mouseClick(button, Qt::LeftButton);
    v->emitFinished();
    QVERIFY(!playSign->isHidden());
    QVERIFY(f.tp.log.contains(QStringLiteral("Finished")));
    // Cleared so that the comparison sees only the calls of the next tap. After the end the player
    // stands at the last position, so seek has to come before play.
    v->calls.clear();
    QTest::mouseClick(button, Qt::LeftButton); // after the end: from the start
    QCOMPARE(v->calls, QStringList({"seek", "play"}));
    // Back: the video stops and is no longer tracked.
    f.mgr()->Exit();
    QVERIFY(!v->playing);
    QVERIFY(!f.det()->media);
    QVERIFY(!f.det()->videoScreen);
}

void TstMessageDetail::videoThatFailsSaysSo_data() {
    QTest::addColumn<int>("status");
    QTest::addColumn<bool>("transport");
    // Status 0 with the transport flag stands for a connection that never gave an HTTP answer; the
    // other row is a proper answer with an error status. Both must end in the same message.
    QTest::newRow("refused certificate or no connection") << 0 << true;
    QTest::newRow("not found") << 404 << false;
}

void TstMessageDetail::videoThatFailsSaysSo() {
    QFETCH(int, status);
    QFETCH(bool, transport);
    MsgFixture f;
    f.open();
    f.openList(kOneMessage);
    f.openItem(0, detailWith(R"({"content":"","filePath":"/upload/clip.mp4"})"));
    QVERIFY(f.tp.http.replyTo(QStringLiteral("/upload/clip.mp4"),
                              FakeReply::make(status, "no video", transport)));
    QWidget* line = f.lines(QStringLiteral("DetailVideo")).at(0);
    QVERIFY(line->property("failed").toBool());
    // The loading sign is reused for the error text, so it has to remain visible after the
    // failure. The play sign stays hidden and the button disabled, as there is nothing to start.
    QVERIFY(!line->findChild<QWidget*>(QStringLiteral("LoadingSign"))->isHidden());
    QCOMPARE(textOf(line->findChild<QWidget*>(QStringLiteral("LoadingSign"))),
             QStringLiteral("The video could not be loaded."));
    QVERIFY(line->findChild<QWidget*>(QStringLiteral("PlaySign"))->isHidden());
    QVERIFY(!line->findChild<QPushButton*>(QStringLiteral("VideoButton"))->isEnabled());
    QVERIFY(!f.tp.media.lastVideo()->playing);
}

void TstMessageDetail::videoLineOnAndroid() {
    MsgFixture f;
    f.tp.device.platformKind = PlatformKind::Android;
    f.open();
    f.openList(kOneMessage);
    f.openItem(0, detailWith(R"({"content":"","filePath":"/upload/clip.mp4"})"));
    FakeVideoPlayer* v = f.tp.media.lastVideo();
    auto* button = f.container()->findChild<QPushButton*>(QStringLiteral("VideoButton"));
    QWidget* playSign = f.container()->findChild<QWidget*>(QStringLiteral("PlaySign"));
    QWidget* loading = f.container()->findChild<QWidget*>(QStringLiteral("LoadingSign"));
    QVERIFY(playSign->isHidden());
    QVERIFY(!loading->isHidden());
    // On Android the ready event starts playback by itself, with the button disabled meanwhile so
    // that a tap cannot interfere.
    v->emitReady();
    QVERIFY(f.det()->isIn);
    QVERIFY(v->playing);
    QVERIFY(!button->isEnabled());
    // Fake time, so nothing really waits. By 1.05 seconds the video has been stopped and set back
    // to 0, but the play sign is still hidden; one more second shows it, removes the loading sign
    // and enables the button.
    f.tp.advance(1.05);
    QVERIFY(!v->playing);
    QCOMPARE(v->t, 0.0);
    QVERIFY(playSign->isHidden());
    f.tp.advance(1.0);
    QVERIFY(!playSign->isHidden());
    QVERIFY(loading->isHidden());
    QVERIFY(button->isEnabled());
    // A first-frame event arriving after this sequence must not start it over, or the video would
    // begin to play without a tap.
    v->emitFirstFrame(); // later events only enable
    QVERIFY(!v->playing);
}

// Provides main() with the application object that the widgets need. The .moc include below it is
// required because the class with Q_OBJECT is declared in this .cpp and not in a header.
QTEST_MAIN(TstMessageDetail)
#include "tst_message_detail.moc"
