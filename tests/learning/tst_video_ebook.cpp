// The video e-book: the book and its thumbnails, pages read clip after clip and turned by
// themselves, subtitle jumps (a skipped clip stays unheard), clip repeat, the page bar, and the
// record on leaving a book heard to its end.
#include "app/ui/Widgets.h"
#include "learning/LearningScreens.h"
#include "learning/VideoEbookController.h"
#include "platform/fake/TestPlatform.h"
#include <QBuffer>
#include <QProgressBar>
#include <QPushButton>
#include <QtTest>

using namespace zuvo;

namespace {

QByteArray png() {
    QImage img(64, 36, QImage::Format_RGB32);
    img.fill(Qt::darkYellow);
    QByteArray out;
    QBuffer buf(&out);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, "PNG");
    return out;
}
const QByteArray kMp3 = QByteArray("ID3\x03\x00", 5) + QByteArray(64, '\0');

// A book of `clips.size()` pages with that many clips each.
QByteArray book(const QList<int>& clips) {
    QStringList pages;
    for (int p = 0; p < clips.size(); ++p) {
        QStringList c;
        for (int k = 0; k < clips[p]; ++k)
            c << QStringLiteral(R"({"filepath":"/b/p%1c%2.mp3","subtitle":"Line %1.%2"})")
                     .arg(p + 1)
                     .arg(k + 1);
        pages << QStringLiteral(R"({"cover":"/b/p%1.png","thumb":"/b/t%1.png","bookDataBtn":[%2]})")
                     .arg(p + 1)
                     .arg(c.join(','));
    }
    return QStringLiteral(R"({"bookData":[%1]})").arg(pages.join(',')).toUtf8();
}

QWidget* namedScreen(const char* name) {
    auto* w = new QWidget;
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

struct Reader {
    TestPlatform tp;
    explicit Reader(int statusId = 9) {
        ControllerSystem* s = tp.session;
        s->Account = QStringLiteral("S1001");
        s->NowUnit = QStringLiteral("512");
        s->Status_ID = statusId;
        registerLearningScreens(*tp.screens);
        tp.screens->registerScreen(QStringLiteral("Learning"),
                                   [](QWidget*) { return namedScreen("Learning"); });
        tp.http.route("\\.png$", FakeReply{200, png()});
        tp.http.route("\\.mp3$", FakeReply{200, kMp3});
    }
    void open(const QByteArray& reply) {
        tp.http.route("/getBookByCourseDataId/512$", FakeReply::json(reply));
        tp.screens->load(QStringLiteral("VideoEBook"));
        tp.settle();
    }
    VideoEbookController* c() const {
        return tp.screens->current()->findChild<VideoEbookController*>();
    }
    FakeSoundPlayer* sound() const { return tp.media.lastSound(); }
    QWidget* w(const QString& name) const { return tp.find(QStringLiteral("VideoEBook/") + name); }
    // The clip now playing comes to its end; the next frame moves on.
    void endClip() {
        sound()->finishNow();
        tp.settle();
    }
    void back() {
        QTest::mouseClick(qobject_cast<QPushButton*>(w("BackBtn")), Qt::LeftButton);
        tp.settle();
    }
    int records() const { return int(tp.http.find("/api/appRecord/setRecord/").size()); }
    bool thumbnailShown(int page) const { return c()->thumbnail(page) != nullptr; }
};

} // namespace

class TestVideoEbook : public QObject {
    Q_OBJECT
  private slots:
    void readsTheBookToItsEnd() {
        Reader r;
        r.open(book({3, 2}));
        VideoEbookController* c = r.c();
        QCOMPARE(r.tp.device.current, Orientation::Landscape);
        QVERIFY(r.tp.session->skipUnitSelect);
        // Thumbnails first, in page order, then page 1's picture and its clips in order.
        QCOMPARE(r.tp.http.find("/b/t").size(), 2);
        QVERIFY(r.tp.http.last("/b/t2.png") < r.tp.http.last("/b/p1.png"));
        QVERIFY(r.tp.http.last("/b/p1c1.mp3") < r.tp.http.last("/b/p1c3.mp3"));
        QVERIFY(!r.tp.http.wasSent("/b/p2.png"));
        QCOMPARE(r.tp.find("VideoEBook/SceneContainer/1")->size(), QSize(200, 150));
        auto* bar = qobject_cast<QProgressBar*>(r.w("progressbar"));
        QCOMPARE(bar->maximum(), 2);
        QCOMPARE(bar->value(), 1);
        QCOMPARE(c->subtitleRows().size(), 3);
        QCOMPARE(textOf(r.w("SubText")), QStringLiteral("Line 1.1"));
        QVERIFY(r.sound()->isPlaying());
        QVERIFY(!r.w("SubShell1/Highlight")->isHidden());
        QVERIFY(r.w("Loading")->isHidden());

        r.endClip();
        QCOMPARE(textOf(r.w("SubText")), QStringLiteral("Line 1.2"));
        QVERIFY(!r.w("SubShell2/Highlight")->isHidden());
        QVERIFY(r.w("SubShell1/Highlight")->isHidden());
        r.endClip();
        r.endClip(); // the page's last clip: page 2 by itself
        QCOMPARE(bar->value(), 2);
        QCOMPARE(c->NowPageIndex, 1);
        QCOMPARE(textOf(r.w("SubText")), QStringLiteral("Line 2.1"));
        r.endClip();
        r.endClip(); // the end of the book: nothing more plays
        QVERIFY(!c->isPlay);
        QVERIFY(r.w("playBtn")->isVisible());
        QVERIFY(c->bookHeard());
        QCOMPARE(r.tp.clock.subscriberCount(), 0);

        // Revisiting a page downloads nothing again.
        const int sent = r.tp.http.count();
        c->PrevPage();
        r.tp.settle();
        QCOMPARE(r.tp.http.count(), sent);
        c->PrevPage(); // no page before the first
        QCOMPARE(c->NowPageIndex, 0);

        r.back();
        r.back(); // leaving twice sends one record
        QCOMPARE(r.records(), 1);
        QVERIFY(r.tp.http.sent()[r.tp.http.last("/setRecord/")].url.endsWith(
            "/setRecord/S1001/512/3/1/0/0"));
        QCOMPARE(r.tp.screens->currentName(), QStringLiteral("VideoEBook")); // until it is in
        QVERIFY(r.tp.http.replyTo("/setRecord/", FakeReply::text("{\"stars\":1}")));
        r.tp.settle();
        QVERIFY(r.tp.log.contains(QStringLiteral("Stars Uploaded!")));
        QCOMPARE(r.tp.screens->currentName(), QStringLiteral("Learning"));
    }

    void skippedClipEarnsNothing() {
        Reader r;
        r.open(book({3}));
        r.c()->ShowSubPanel();
        QTest::mouseClick(qobject_cast<QPushButton*>(r.c()->subtitleRows()[2]), Qt::LeftButton);
        QVERIFY(r.w("subPanel")->isHidden());
        QCOMPARE(textOf(r.w("SubText")), QStringLiteral("Line 1.3"));
        r.endClip();
        QVERIFY(!r.c()->bookHeard());
        r.back();
        QCOMPARE(r.records(), 0);
        QVERIFY(r.tp.log.contains(QStringLiteral("No Stars! Listen Every Clip is Required!")));
        QCOMPARE(r.tp.screens->currentName(), QStringLiteral("Learning"));
    }

    // A clip that could not be downloaded has nothing to hear: the book is not heard.
    void clipThatFailedToDownloadEarnsNothing() {
        Reader r;
        r.tp.http.clearRoutes();
        r.tp.http.route("/b/p1c2\\.mp3$", FakeReply::error(404));
        r.tp.http.route("\\.png$", FakeReply{200, png()});
        r.tp.http.route("\\.mp3$", FakeReply{200, kMp3});
        r.open(book({2}));
        QCOMPARE(textOf(r.w("SubText")), QStringLiteral("Line 1.1"));
        r.endClip(); // on to the clip that is not there
        QCOMPARE(textOf(r.w("SubText")), QStringLiteral("Line 1.2"));
        r.endClip(); // and past it to the end of the book
        QVERIFY(r.c()->pageData[0].CearList[0]);
        QVERIFY(!r.c()->pageData[0].CearList[1]);
        QVERIFY(!r.c()->bookHeard());
        r.back();
        QCOMPARE(r.records(), 0);
    }

    void repeatedClipPlaysOnAndCountsAsHeard() {
        Reader r;
        r.open(book({2}));
        QTest::mouseClick(qobject_cast<QPushButton*>(r.w("repeatBtn")), Qt::LeftButton);
        const int plays = r.sound()->plays;
        for (int i = 0; i < 3; ++i)
            r.endClip();
        QCOMPARE(r.sound()->plays, plays + 3);
        QCOMPARE(textOf(r.w("SubText")), QStringLiteral("Line 1.1"));
        QVERIFY(r.c()->pageData[0].CearList[0]);
        QVERIFY(!r.c()->pageData[0].CearList[1]);
    }

    void thumbnailsAndPageBar() {
        Reader r;
        r.open(book({1, 0, 2, 1, 1}));
        auto* bar = qobject_cast<QProgressBar*>(r.w("progressbar"));
        r.c()->NextPage();
        r.tp.settle();
        QCOMPARE(bar->value(), 2);
        QCOMPARE(bar->maximum(), 5);
        // A page without clips shows its picture and plays nothing.
        QVERIFY(!r.c()->isPlay);
        QVERIFY(r.w("Loading")->isHidden());
        // Tapped twice while it loads: one round of downloads, each clip once.
        auto* thumb = qobject_cast<QPushButton*>(r.tp.find("VideoEBook/SceneContainer/4"));
        QTest::mouseClick(thumb, Qt::LeftButton);
        QTest::mouseClick(thumb, Qt::LeftButton);
        r.tp.settle();
        QCOMPARE(bar->value(), 5);
        QCOMPARE(r.tp.http.find("/b/p5.png").size(), 1);
        QCOMPARE(r.c()->pageData[4].ClipsList.size(), 1);
        r.c()->NextPage(); // no page after the last
        QCOMPARE(r.c()->NowPageIndex, 4);
        QCOMPARE(textOf(r.w("SubText")), QStringLiteral("Line 5.1"));
    }

    void teacherAndFailuresStillLeave_data() {
        QTest::addColumn<int>("statusId");
        QTest::addColumn<bool>("recordFails");
        QTest::addColumn<int>("records");
        QTest::newRow("teacher") << 2 << false << 0;
        QTest::newRow("failed record") << 9 << true << 1;
    }
    void teacherAndFailuresStillLeave() {
        QFETCH(int, statusId);
        QFETCH(bool, recordFails);
        QFETCH(int, records);
        Reader r(statusId);
        if (recordFails) r.tp.http.route("/setRecord/", FakeReply::error(500));
        r.open(book({1}));
        r.endClip();
        QVERIFY(r.c()->bookHeard());
        r.back();
        QCOMPARE(r.records(), records);
        QCOMPARE(r.tp.screens->currentName(), QStringLiteral("Learning"));
        if (recordFails) QVERIFY(r.tp.log.contains(QStringLiteral("wrong")));
    }

    void leftScreenHearsNothing() {
        Reader r(2); // a teacher leaves at once, with no record to wait for
        r.open(R"({"bookData":[
            {"cover":"/b/p1.png","thumb":"/b/t1.png","bookDataBtn":[{"filepath":"/b/p1c1.mp3","subtitle":"One"}]},
            {"cover":"/b/slow.jpg","thumb":"/b/t2.png","bookDataBtn":[{"filepath":"/b/p2c1.mp3","subtitle":"Two"}]}]})");
        QPointer<FakeSoundPlayer> sound = r.sound();
        QVERIFY(sound->isPlaying());
        r.c()->NextPage(); // its picture is still on the way when the reader leaves
        r.tp.settle();
        const int picture = r.tp.http.last("/b/slow.jpg");
        QVERIFY(picture >= 0);
        r.back();
        QCOMPARE(r.tp.screens->currentName(), QStringLiteral("Learning"));
        QVERIFY(sound.isNull()); // released with its screen
        QVERIFY(r.tp.http.sent()[picture].aborted());
        QVERIFY(!r.tp.http.reply(picture, FakeReply{200, png()}));
        QCOMPARE(r.tp.clock.subscriberCount(), 0);
        r.tp.advance(5);
        QCOMPARE(r.tp.screens->currentName(), QStringLiteral("Learning"));
    }

    // The page fills the landscape screen, its bars at the top and bottom edges over it.
    void pageFillsTheScreen() {
        Reader r;
        r.open(book({2}));
        r.tp.screens->resize(CanvasHeight, CanvasWidth); // as the device turned it
        r.tp.settle();
        QWidget* screen = r.tp.screens->current();
        QCOMPARE(r.w("PageTexture")->size(), screen->size());
        QCOMPARE(r.w("PageTapArea")->size(), screen->size());
        QCOMPARE(r.w("videoTopPanel")->y(), 0);
        QCOMPARE(r.w("BottomArea")->geometry().bottom(), screen->height() - 1);
    }

    // Paths that would lead off the API host are never fetched (the adapter fails the empty
    // address at once, as it does for a real one); the book still reads and the page shows.
    void pathsLeavingTheHostAreRefused() {
        Reader r;
        r.tp.http.route("^$", FakeReply::noConnection());
        r.open(R"({"bookData":[{"cover":"@evil.example/p1.png","thumb":"@127.0.0.1:9/t1.png",
                 "bookDataBtn":[{"filepath":"@evil.example/c1.mp3","subtitle":"One"},
                                {"filepath":"/b/p1c2.mp3","subtitle":"Two"}]}]})");
        for (const SentRequest& sent : r.tp.http.sent())
            QVERIFY2(sent.url.isEmpty() || sent.url.startsWith(QStringLiteral("https://api.test/")),
                     qPrintable(sent.url));
        QVERIFY(r.tp.log.contains(QStringLiteral("leaves the API host")));
        QVERIFY(r.tp.http.wasSent("/b/p1c2.mp3"));
        QVERIFY(r.thumbnailShown(0));
        QVERIFY(r.w("Loading")->isHidden());
        r.endClip(); // the refused clip had nothing to play: on to the next one
        QCOMPARE(textOf(r.w("SubText")), QStringLiteral("Two"));
    }

    void noBook() {
        Reader r;
        r.open("\"no result\"");
        QVERIFY(r.w("WarningPanel")->isVisible());
        QVERIFY(r.w("Loading")->isHidden());
        QCOMPARE(r.tp.http.count(), 1);
    }
};

QTEST_MAIN(TestVideoEbook)
#include "tst_video_ebook.moc"
