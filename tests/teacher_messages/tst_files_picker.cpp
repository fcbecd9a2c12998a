// The attachment picker: gallery checks, the storage walk, the list choice and the removal
// marks of a reopened post's attachment.
#include "ComposeFixture.h"
#include "platform/qt/TouchScrolling.h"
#include "teacher_messages/ui/RecyclingList.h"
#include "testsupport/Finger.h"

using namespace zuvo;

class TstFilesPicker : public QObject {
    Q_OBJECT
  private slots:
    void galleryChecks_data();
    void galleryChecks();
    void walkListsSubfoldersOnly_data();
    void walkListsSubfoldersOnly();
    void walkSpreadsOverFrames();
    void search_data();
    void search();
    void removalMarks();
    void documentConfirmedWithoutChoiceRemovesServerPdf();
    void oneAttachmentAtATime();
    void cancelKeepsTheConfirmedFile();
    void fingerFlicksAndTaps();
};

void TstFilesPicker::galleryChecks_data() {
    QTest::addColumn<bool>("video");
    QTest::addColumn<QString>("name");
    QTest::addColumn<qint64>("size");
    QTest::addColumn<QString>("warning"); // "" accepted, "limit" the size notice
    QTest::newRow("video at the limit") << true << "clip.mp4" << qint64(52428800) << "";
    QTest::newRow("video one byte over") << true << "clip.mp4" << qint64(52428801) << "limit";
    QTest::newRow("video .MOV") << true << "clip.MOV" << qint64(10) << "";
    QTest::newRow("video .avi") << true << "clip.avi" << qint64(10) << "video";
    QTest::newRow("video the phone cannot hand over")
        << true << "/asset.MP4" << qint64(0) << "broken";
    QTest::newRow("picture .JPG") << false << "photo.JPG" << qint64(10) << "";
    QTest::newRow("picture .gif") << false << "photo.gif" << qint64(10) << "image";
    QTest::newRow("picture at the limit") << false << "big.jpg" << qint64(52428800) << "";
    QTest::newRow("picture over the limit") << false << "big.png" << qint64(52428801) << "limit";
}

void TstFilesPicker::galleryChecks() {
    QFETCH(bool, video);
    QFETCH(QString, name);
    QFETCH(qint64, size);
    QFETCH(QString, warning);
    ComposeFixture f;
    f.msg->init();
    const QString path =
        name.startsWith(u'/') ? name : f.tp.dir.path() + QStringLiteral("/g/") + name;
    if (!name.startsWith(u'/')) sizedFile(path, size);
    // The fake gallery hands over these paths on the next pick, so they have to be set before
    // Browser().
    f.tp.gallery.nextPaths = {path};
    f.msg->Browser(video ? QStringLiteral("Video") : QStringLiteral("Picture"));
    FilesPickerManager* p = f.picker();
    const int kind = video ? FilesPickerManager::Video : FilesPickerManager::Picture;
    if (warning.isEmpty()) {
        QVERIFY(f.host.warnings.isEmpty() && f.host.notices.isEmpty());
        QCOMPARE(p->TargetPath, path);
        QVERIFY(p->markShown(kind));
    } else {
        // A refused file leaves neither a target path nor a mark behind.
        QCOMPARE(p->TargetPath, QString());
        QVERIFY(!p->markShown(kind));
        // The size limit is told as a full text through showNotice(), the other refusals as a
        // single word through showWarning(), so they end up in different lists of the host.
        if (warning == u"limit")
            QCOMPARE(f.host.notices, QStringList{QStringLiteral("Attachment size limit: 50 MB.")});
        else
            QCOMPARE(f.host.warnings, QStringList{warning});
    }
}

void TstFilesPicker::walkListsSubfoldersOnly_data() {
    QTest::addColumn<bool>("userFolder");
    QTest::newRow("Android's storage root") << false;
    QTest::newRow("a Linux phone's user folder") << true;
}

void TstFilesPicker::walkListsSubfoldersOnly() {
    QFETCH(bool, userFolder);
    ComposeFixture f;
    f.storage->setRootFilesOffered(userFolder);
    writeFile(f.storageRoot + QStringLiteral("/root.mp3"), "x");
    writeFile(f.storageRoot + QStringLiteral("/Music/song.mp3"), "x");
    writeFile(f.storageRoot + QStringLiteral("/Music/cover.pdf"), "x");
    writeFile(f.storageRoot + QStringLiteral("/Music/deep/er/chant.MP3"), "x");
    f.msg->init();
    f.msg->Browser(QStringLiteral("Audio"));
    f.walk();
    QStringList names;
    for (const FileData& d : f.picker()->AudiosList)
        names << d.filename;
    names.sort();
    // Android's storage root's own file is not offered, a user folder's is; case of the
    // pattern follows the file system.
    QVERIFY2(names.contains(QStringLiteral("song.mp3")), qPrintable(names.join(',')));
    QCOMPARE(names.contains(QStringLiteral("root.mp3")), userFolder);
    QVERIFY(!names.contains(QStringLiteral("cover.pdf")));
    QCOMPARE(f.picker()->ui.FileTitleText->text(), QStringLiteral("選擇音檔"));
}

void TstFilesPicker::walkSpreadsOverFrames() {
    ComposeFixture f;
    // 300 files over 30 folders, ten in each: i % 30 picks the folder, so d0 gets a0, a30 and so
    // on up to a270.
    for (int i = 0; i < 300; ++i)
        writeFile(f.storageRoot + QStringLiteral("/d%1/a%2.pdf").arg(i % 30).arg(i), "x");
    // A folder that does not exist must be logged and skipped without ending the walk; the full
    // count of 300 and the log line below show both.
    f.picker()->potentialDirectories << f.tp.dir.path() + QStringLiteral("/missing");
    f.msg->init();
    f.msg->Browser(QStringLiteral("File"));
    // Nothing is walked in the tap itself: the walk runs in the frames that follow, under the
    // wait indicator, and the list is set up once at its end.
    QWidget* wait = f.host.wait->view();
    RecyclingList* list = f.picker()->ui.FileScroll;
    // Runs one walk to its end and checks every frame on the way: the indicator stays visible and
    // the list empty until the walk is over, then the indicator hides and all 300 rows are there
    // at once.
    auto walkUnderWait = [&] {
        QVERIFY(f.picker()->walking());
        for (int i = 0; i < 200 && f.picker()->walking(); ++i) {
            QVERIFY(wait->isVisible());
            QCOMPARE(list->count(), 0);
            f.tp.clock.runFrame();
        }
        QVERIFY(!f.picker()->walking());
        QVERIFY(wait->isHidden());
        QCOMPARE(list->count(), 300);
    };
    // No frame has run since the tap, so no file can have been found yet.
    QCOMPARE(f.picker()->FilesList.size(), 0);
    walkUnderWait();
    // A failing QVERIFY in the lambda returns from the lambda only, so the test has to stop itself
    // here.
    if (QTest::currentTestFailed()) return;
    QCOMPARE(f.picker()->FilesList.size(), 300);
    QVERIFY(f.tp.log.contains(QStringLiteral("Storage folder does not exist")));
    // A rescan waits the same way, from the tap on.
    f.picker()->RefreshContentList();
    QVERIFY(wait->isVisible());
    // After this step the rescan must be under way with its list emptied, which is what
    // walkUnderWait() checks first.
    f.tp.clock.advance(1.0);
    walkUnderWait();
    if (QTest::currentTestFailed()) return;
    QCOMPARE(f.picker()->FilesList.size(), 300);
    // The list keeps only the rows it shows, not one per file.
    QVERIFY2(list->rows().size() < 40, qPrintable(QString::number(list->rows().size())));
    // Rows are reused: each shows the file at its position.
    QWidget* row = list->rows().first();
    QCOMPARE(row->findChild<QLabel*>(QStringLiteral("Name"))->text(),
             f.picker()->FilesList[list->indexOf(row)].filename);
}

void TstFilesPicker::search_data() {
    QTest::addColumn<int>("files");
    QTest::addColumn<bool>("moves");
    QTest::newRow("12 files: scrolls to the match") << 12 << true;
    QTest::newRow("5 files: stays") << 5 << false;
}

void TstFilesPicker::search() {
    QFETCH(int, files);
    QFETCH(bool, moves);
    ComposeFixture f;
    // The two-digit prefix keeps the names in number order, and the middle file is the match: "06
    // Concert.pdf" of 12 files, "02 Concert.pdf" of 5.
    for (int i = 0; i < files; ++i)
        writeFile(f.storageRoot +
                      QStringLiteral("/docs/%1 %2.pdf")
                          .arg(i, 2, 10, QLatin1Char('0'))
                          .arg(i == files / 2 ? QStringLiteral("Concert") : QStringLiteral("memo")),
                  "x");
    f.msg->init();
    f.msg->Browser(QStringLiteral("File"));
    f.walk();
    RecyclingList* list = f.picker()->ui.FileScroll;
    // A fixed size keeps firstVisible() from depending on what the layout would have given the
    // list.
    list->resize(600, 300);
    // The match is looked up by name, since its row depends on the order of the list.
    int match = -1;
    for (const FileData& d : f.picker()->FilesList)
        if (d.filename.contains(QStringLiteral("Concert"))) match = d.id;
    // Typed in lower case while the file says "Concert", so the match has to ignore case.
    QTest::keyClicks(f.picker()->ui.SearchInput, QStringLiteral("conc"));
    f.tp.clock.advance(2.1);
    // A short list must stay at the top. A long one must not just move but have the match as its
    // first visible row.
    QCOMPARE(list->firstVisible() > 0, moves);
    if (moves) QCOMPARE(list->firstVisible(), match);
}

void TstFilesPicker::removalMarks() {
    ComposeFixture f;
    FilesPickerManager* p = f.picker();
    // A post without a server picture: cancelling the picker changes nothing.
    f.msg->init();
    // No nextPaths are set, which the fake gallery treats as a cancelled pick.
    f.msg->Browser(QStringLiteral("Picture"));
    QVERIFY(!p->deleteFile);
    // A reopened post with a picture: cancelling removes it.
    f.tp.http.route(
        QStringLiteral("getMessageDetail/"),
        FakeReply::json(
            R"([{"main":{"Id":5,"title":"t","content":"c","filePath":"/posted/a.JPG","up":0,"reply":0,"startDate":"","endDate":""}}])"));
    // Reopening asks the server for the post, so the marks can be read only after settle() has
    // delivered the routed reply.
    f.msg->Apply(QStringLiteral("5"));
    f.tp.settle();
    // The reply holds just a path, so the kind has to be told from its ending, here .JPG in
    // capitals.
    QCOMPARE(p->serverFileIndex, int(FilesPickerManager::Picture));
    QVERIFY(p->markShown(FilesPickerManager::Picture));
    f.msg->Browser(QStringLiteral("Video")); // cancelled: the server picture is not a video
    QVERIFY(!p->deleteFile);
    // Now the cancelled pick is of the same kind as the server's file, and that counts as taking
    // it away: deleteFile is set and the mark goes.
    f.msg->Browser(QStringLiteral("Picture"));
    QVERIFY(p->deleteFile);
    QVERIFY(!p->markShown(FilesPickerManager::Picture));
    QCOMPARE(p->serverFileIndex, 999);
}

void TstFilesPicker::documentConfirmedWithoutChoiceRemovesServerPdf() {
    ComposeFixture f;
    // A different PDF is in storage, so the list has a row that could be chosen; the test leaves
    // it untapped.
    writeFile(f.storageRoot + QStringLiteral("/docs/other.pdf"), "x");
    f.tp.http.route(
        QStringLiteral("getMessageDetail/"),
        FakeReply::json(
            R"([{"main":{"Id":5,"title":"t","content":"c","filePath":"/posted/flyer.PDF","up":0,"reply":0,"startDate":"","endDate":""}}])"));
    f.msg->Apply(QStringLiteral("5"));
    f.tp.settle();
    FilesPickerManager* p = f.picker();
    QVERIFY(p->markShown(FilesPickerManager::Document));
    f.msg->Browser(QStringLiteral("File"));
    f.walk();
    // Confirming with no row chosen means "no document", so the posted PDF is marked for removal
    // and no local file takes its place.
    p->ConfirmSelect();
    QVERIFY(p->deleteFile);
    QVERIFY(!p->markShown(FilesPickerManager::Document));
    QVERIFY(p->TargetPath.isEmpty());
}

void TstFilesPicker::oneAttachmentAtATime() {
    ComposeFixture f;
    writeFile(f.storageRoot + QStringLiteral("/Music/song.mp3"), "x");
    const QString pic = f.tp.dir.path() + QStringLiteral("/g/photo.png");
    // The picture lies beside the storage folder, not in it, so the walk can find only the song.
    writeFile(pic, pngBytes());
    FilesPickerManager* p = f.picker();
    f.msg->init();
    f.tp.gallery.nextPaths = {pic};
    f.msg->Browser(QStringLiteral("Picture"));
    QVERIFY(p->markShown(FilesPickerManager::Picture));
    f.msg->Browser(QStringLiteral("Audio"));
    f.walk();
    // The song is the one audio file in storage, hence row 0.
    p->TapFile(0);
    p->ConfirmSelect();
    QCOMPARE(p->TargetPath, f.storageRoot + QStringLiteral("/Music/song.mp3"));
    // Confirming the song must replace the picture fully: its mark goes and the gallery flag is
    // cleared, so that just one attachment is left.
    QVERIFY(!p->markShown(FilesPickerManager::Picture));
    QVERIFY(p->markShown(FilesPickerManager::Audio));
    QVERIFY(!p->GalleryPicked);
    // And a gallery file after it drops the MP3 from its list.
    f.tp.gallery.nextPaths = {pic};
    f.msg->Browser(QStringLiteral("Picture"));
    QCOMPARE(p->TargetPath, pic);
    // The mark, the row's chosen flag and the picked index all record the same choice, so they
    // have to be cleared together.
    QVERIFY(!p->markShown(FilesPickerManager::Audio));
    QVERIFY(!p->AudiosList[0].chosen);
    QCOMPARE(p->PickedAudioIndex, -1);
}

void TstFilesPicker::cancelKeepsTheConfirmedFile() {
    ComposeFixture f;
    writeFile(f.storageRoot + QStringLiteral("/docs/a.pdf"), "x");
    writeFile(f.storageRoot + QStringLiteral("/docs/b.pdf"), "x");
    FilesPickerManager* p = f.picker();
    f.msg->init();
    f.msg->Browser(QStringLiteral("File"));
    f.walk();
    p->TapFile(0);
    p->ConfirmSelect();
    // Remembers the path instead of a file name, so it does not matter which of the two files the
    // walk listed first.
    const QString chosen = p->TargetPath;
    // The rows from the first walk are still there on reopening, so the test taps without walking
    // again.
    f.msg->Browser(QStringLiteral("File"));
    p->TapFile(1);
    QVERIFY(!p->FilesList[0].chosen); // the confirmed file steps back while another is tapped
    p->CancelSelect();
    // Cancelling must bring back both the path and the row flags as they were at the last confirm,
    // not just close the list.
    QCOMPARE(p->TargetPath, chosen);
    QVERIFY(p->FilesList[0].chosen);
    QVERIFY(!p->FilesList[1].chosen);
    // Unchoosing it and confirming drops the attachment.
    f.msg->Browser(QStringLiteral("File"));
    // Row 0 is chosen again after the cancel, so this tap takes the choice off.
    p->TapFile(0);
    p->ConfirmSelect();
    QVERIFY(p->TargetPath.isEmpty());
    QVERIFY(!p->markShown(FilesPickerManager::Document));
}

// The class uses Q_OBJECT inside a .cpp file, so the code that moc generates for it has to be
// included below, or the build fails at link time.
QTEST_MAIN(TstFilesPicker)
#include "tst_files_picker.moc"

// Real touch events on the file list: a flick scrolls the recycled rows on and chooses nothing;
// a tap on a row chooses its file.
void TstFilesPicker::fingerFlicksAndTaps() {
    ComposeFixture f;
    for (int i = 0; i < 40; ++i)
        writeFile(f.storageRoot +
                      QStringLiteral("/docs/file%1.pdf").arg(i, 2, 10, QLatin1Char('0')),
                  "x");
    f.msg->init();
    f.msg->Browser(QStringLiteral("File"));
    for (int i = 0; i < 200 && f.picker()->walking(); ++i)
        f.tp.clock.runFrame();
    RecyclingList* list = f.picker()->ui.FileScroll;
    QCOMPARE(list->count(), 40);
    // The message composer is open, as the teacher's screen shows it: the survey composer's
    // panel is away. The app window routes fingers so; this screen stands alone here.
    f.AddSuvPanel->hide();
    TouchRouter router(f.screen.get(), f.screen.get(), [](QPointF at) { return at; });
    f.screen->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.screen.get()));
    QVERIFY(list->verticalScrollBar()->maximum() > 0);
    auto chosen = [&f] {
        int n = 0;
        for (const FileData& d : f.picker()->FilesList)
            n += d.chosen ? 1 : 0;
        return n;
    };

    // A short drag that lets go on the row it started on chooses nothing.
    QWidget* first = list->rows().first()->findChild<QPushButton*>(QStringLiteral("Button"));
    Finger::drag(first, first->rect().center(), QPoint(0, -60), 6);
    QCOMPARE(chosen(), 0);
    list->verticalScrollBar()->setValue(0); // the drag flicked the list on
    Finger::flickScrollsOn(list);
    if (QTest::currentTestFailed()) return;
    QCOMPARE(chosen(), 0);

    QWidget* row = nullptr;
    for (QWidget* r : list->rows())
        if (!r->isHidden() && r->y() >= 0 && (!row || r->y() < row->y())) row = r;
    QVERIFY(row);
    Finger::tap(row->findChild<QPushButton*>(QStringLiteral("Button")));
    QCOMPARE(chosen(), 1);
    QVERIFY(f.picker()->FilesList[list->indexOf(row)].chosen);
}
