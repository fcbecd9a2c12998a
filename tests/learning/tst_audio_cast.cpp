// The songs-and-sounds player: shelf and sound lists, playing, repeat modes, the end of a sound
// and its learning record, seeking, the panel slide, the schedule hand-over and going back.
#include "app/ui/Widgets.h"
#include "learning/AudioCastManager.h"
#include "learning/LearningScreens.h"
#include "testsupport/TestPlatform.h"
#include <QBuffer>
#include <QPushButton>
#include <QtTest>

using namespace zuvo;
// Lets a FakeReply travel in a QVariant, which the "books" data column and its QFETCH in
// emptyShelfOnFailure need.
Q_DECLARE_METATYPE(zuvo::FakeReply)

namespace {

// Two books of unit 512. Ids 7 and 8 pick the sound list routed for each book, and the second book
// has no "shelf" field, so reading must not depend on it.
const QByteArray kBooks =
    "[{\"Id\":7,\"cover\":\"/media/"
    "c7.png\",\"title\":\"Textbook\",\"courseDataId\":512,\"shelf\":\"A\"},"
    "{\"Id\":8,\"cover\":\"/media/c8.png\",\"title\":\"Storybook\",\"courseDataId\":512}]";
// The sounds of book 7. The first row carries fields that the other two lack. endOfSound relies on
// the ids 88, 89 and 90 standing in this order, and timeLabel on the first duration being 01:15.
const QByteArray kSounds7 =
    "[{\"Id\":88,\"soundId\":1,\"name\":\"1\",\"title\":\"Hello "
    "Song\",\"filepath\":\"/media/"
    "s88.mp3\",\"duration\":\"01:15\",\"active\":1,\"modTime\":\"2024-01-01\"},"
    "{\"Id\":89,\"name\":\"2\",\"title\":\"ABC "
    "Chant\",\"filepath\":\"/media/s89.mp3\",\"duration\":\"00:42\"},"
    "{\"Id\":90,\"name\":\"3\",\"title\":\"Colours\",\"filepath\":\"/media/"
    "s90.mp3\",\"duration\":\"02:03\"}]";
// The sounds of book 8. Their ids do not overlap with those of book 7, so a requested file name
// tells which book a sound was taken from.
const QByteArray kSounds8 = "[{\"Id\":91,\"name\":\"1\",\"title\":\"The "
                            "Fox\",\"filepath\":\"/media/s91.mp3\",\"duration\":\"03:00\"},"
                            "{\"Id\":92,\"name\":\"2\",\"title\":\"Good "
                            "Night\",\"filepath\":\"/media/s92.mp3\",\"duration\":\"01:00\"}]";

// Encodes a real picture, because the tests check that a cover turns into a non-null icon or
// pixmap and arbitrary bytes would not decode. The buffer writes straight into the array that is
// returned.
QByteArray png() {
    QImage img(30, 40, QImage::Format_RGB32);
    img.fill(Qt::darkCyan);
    QByteArray out;
    QBuffer buf(&out);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, "PNG");
    return out;
}
// The length 5 is given because the literal ends in a zero byte; without it the array would stop
// after four bytes. The whole comes to 5 + 64 = 69 bytes.
const QByteArray kMp3 = QByteArray("ID3\x03\x00", 5) + QByteArray(64, '\0');

// The widget is returned without a parent, so the caller takes it over.
QWidget* namedScreen(const char* name) {
    auto* w = new QWidget;
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

// A fresh platform with a signed-in user, the real learning screens and routed answers. Session
// fields and special routes have to be set between construction and open(), because loading the
// screen is what sends the requests.
struct Player {
    TestPlatform tp;
    explicit Player(int statusId = 9, const QByteArray& sounds7 = kSounds7) {
        tp.session->Account = QStringLiteral("S1001");
        tp.session->NowUnit = QStringLiteral("512");
        // Status 9 makes a student and any other number a teacher; the text and the number are set
        // together so that they agree.
        tp.session->Status = statusId == 9 ? QStringLiteral("Student") : QStringLiteral("Teacher");
        tp.session->Status_ID = statusId;
        registerLearningScreens(*tp.screens);
        // Progress and Learning are bare named widgets here: the tests check only that going back
        // arrives there, through currentName().
        tp.screens->registerScreen(QStringLiteral("Progress"),
                                   [](QWidget*) { return namedScreen("Progress"); });
        tp.screens->registerScreen(QStringLiteral("Learning"),
                                   [](QWidget*) { return namedScreen("Learning"); });
        routeDefaults(sounds7);
    }
    // The stand-in answers; a test routes its own special cases first (the first match wins).
    void routeDefaults(const QByteArray& sounds7 = kSounds7) {
        tp.http.route(QStringLiteral("/api/appOnlineSound/getSound/512$"), FakeReply::json(kBooks));
        tp.http.route(QStringLiteral("/api/appOnlineSound/getSoundUnit/7$"),
                      FakeReply::json(sounds7));
        tp.http.route(QStringLiteral("/api/appOnlineSound/getSoundUnit/8$"),
                      FakeReply::json(kSounds8));
        // One digit is enough for c7 and c8. The sound pattern below matches any sound number, so
        // a test that wants one sound to fail must route that sound before calling
        // routeDefaults().
        tp.http.route(QStringLiteral("/media/c\\d\\.png$"), FakeReply{200, png()});
        tp.http.route(QStringLiteral("/media/s\\d+\\.mp3$"), FakeReply{200, kMp3});
    }
    // After settling, the routed answers have been handled: the shelf, the covers and the sound
    // lists of both books are in place. A test that looks at the screen before the answers calls
    // load() itself.
    void open() {
        tp.screens->load(QStringLiteral("AudioCast"));
        tp.settle();
    }
    // Looked up afresh in the current screen, so a pointer for later use has to be taken before
    // the player is left.
    AudioCastManager* m() const { return tp.screens->current()->findChild<AudioCastManager*>(); }
    QWidget* w(const QString& path) const { return tp.find(QStringLiteral("AudioCast/") + path); }
    QPushButton* btn(const QString& path) const { return qobject_cast<QPushButton*>(w(path)); }
    // No settling is needed: the sound lists came with open(), so the rows exist as soon as the
    // click returns.
    void openBook(int i) {
        QTest::mouseClick(btn(QStringLiteral("BookContent/%1/CoverImage").arg(i)), Qt::LeftButton);
    }
    // value() gives null for a row number out of range, so the function returns null instead of
    // reading past the list.
    QPushButton* row(int k) const {
        return m()->clipRows().value(k) ? qobject_cast<QPushButton*>(m()->clipRows()[k]) : nullptr;
    }
    // Settles after the click because a first tap on a sound starts a download, and playing begins
    // once that is answered.
    void tapRow(int k) {
        QTest::mouseClick(row(k), Qt::LeftButton);
        tp.settle();
    }
    FakeSoundPlayer* sound() const { return tp.media.lastSound(); }
    // Counts requests sent, whatever their answer, so a failed download and its retry count as
    // two.
    int downloads(const QString& part = QStringLiteral(".mp3")) const {
        return int(tp.http.find(part).size());
    }
    int records() { return int(tp.http.find(QStringLiteral("/api/appRecord/setRecord/")).size()); }
    // isHidden() reads the widget's own flag. isVisible() would also be false when a parent is not
    // shown, which would hide the difference between the two.
    bool waitShown() const { return !w(QStringLiteral("Loading"))->isHidden(); }
};

} // namespace

// Qt Test runs the private slots in order. A slot ending in _data fills the table for the slot of
// the same name, which then runs once per row with a new Player, so rows share no state.
class AudioCastTest : public QObject {
    Q_OBJECT
  private slots:
    void shelfAndListsReadByName();
    void emptyShelfOnFailure_data();
    void emptyShelfOnFailure();
    void bookFailuresDoNotStopLoading();
    void bookWithoutSounds();
    void titles_data();
    void titles();
    void timeLabel_data();
    void timeLabel();
    void previousAndNext();
    void repeatModes_data();
    void repeatModes();
    void endOfSound_data();
    void endOfSound();
    void repeatAllInABookOfOneSound();
    void downloadOnceAndRetryAfterFailure();
    void seekBar();
    void panelSlide();
    void scheduleHandOver_data();
    void scheduleHandOver();
    void backNavigation();
};

// Fields are found by name: unknown ones are skipped and absent ones get an empty value. The lists
// stay aligned by index, so a gap in one sound must not shift the next.
void AudioCastTest::shelfAndListsReadByName() {
    // The first sound has a numeric duration, an unknown "color" and no "name"; the second has
    // nothing but a title.
    Player p(9, "[{\"Id\":88,\"title\":\"Hello\",\"duration\":75,\"filepath\":\"/media/"
                "s88.mp3\",\"color\":\"red\"},"
                "{\"title\":\"No id\"}]");
    p.open();
    QCOMPARE(p.tp.http.sent()[0].url,
             QStringLiteral("https://api.test/api/appOnlineSound/getSound/512"));
    QVERIFY(p.tp.session->skipUnitSelect); // the hub reopens this unit on return
    QVERIFY(!p.waitShown());
    AudioCastManager* m = p.m();
    QCOMPARE(m->coverListClass.Cover_Datas.size(), 2);
    QCOMPARE(m->coverListClass.Cover_Datas[0].courseDataId, 512);
    QCOMPARE(m->coverListClass.Cover_Datas[1].title, QStringLiteral("Storybook"));
    QCOMPARE(m->audioData.size(), 2);
    const AudioData& d = m->audioData[0];
    // The list keeps the fixed title "Audio" and not the book's own title, which is "Textbook" for
    // this book.
    QCOMPARE(d.BookTitle, QStringLiteral("Audio"));
    // The sound without an id is kept with id 0, so row 1 still exists and the positions match.
    QCOMPARE(d.ClipsId, QList<int>({88, 0}));
    QCOMPARE(d.ClipsTime[0], QStringLiteral("75")); // a number as written
    QVERIFY(d.ClipsIndex[0].isEmpty());
    // The lists are stored in shelf order, so index 1 belongs to book 8 whichever answer arrives
    // first.
    QCOMPARE(m->audioData[1].ClipsId, QList<int>({91, 92}));
    QVERIFY(p.w("ShelfEmpty")->isHidden());
    QVERIFY(!p.btn("BookContent/1/CoverImage")->icon().isNull());

    p.openBook(0);
    QVERIFY(p.w("BooksContainer")->isHidden());
    QVERIFY(!p.w("ClipsContainer")->isHidden());
    QCOMPARE(m->clipRows().size(), 2);
    QCOMPARE(textOf(p.row(0)->findChild<QLabel*>("TimeText")), QStringLiteral("75"));
    QVERIFY(!p.w("BookCover")->property("pixmap").value<QPixmap>().isNull());
}

// Separates a request that fails from an answer that holds no books. An object or a page of HTML
// arrives with a good status, so it counts as an empty shelf just like "[]" and shows the line.
void AudioCastTest::emptyShelfOnFailure_data() {
    QTest::addColumn<FakeReply>("books");
    QTest::addColumn<bool>("direct");
    QTest::addColumn<bool>("noBooksLine"); // a failure is logged only: no line on the shelf
    QTest::newRow("book list fails") << FakeReply::error(500) << false << false;
    QTest::newRow("book list, no connection") << FakeReply::noConnection() << false << false;
    QTest::newRow("book list is not a list") << FakeReply::json("{\"Id\":7}") << false << true;
    QTest::newRow("book list is not JSON") << FakeReply::json("<html>") << false << true;
    QTest::newRow("no books") << FakeReply::json("[]") << false << true;
    QTest::newRow("direct sound with a failing list") << FakeReply::error(404) << true << false;
    QTest::newRow("direct sound with no books") << FakeReply::json("[]") << true << true;
}

void AudioCastTest::emptyShelfOnFailure() {
    QFETCH(FakeReply, books);
    QFETCH(bool, direct);
    QFETCH(bool, noBooksLine);
    Player p;
    // The default routes go first, or the good book list would match before the answer under test.
    // The slash in "getSound/" keeps the pattern from matching getSoundUnit.
    p.tp.http.clearRoutes();
    p.tp.http.route(QStringLiteral("getSound/"), books);
    if (direct) {
        // These three values hand over a single sound. In that case the shelf is hidden from the
        // start, so it has to be brought back when there is no book to open.
        p.tp.session->Progress_IsReturn = true;
        p.tp.session->Progress_AudioToBook = false;
        p.tp.session->Progress_AudioCourse = 512;
    }
    p.open();
    QVERIFY(!p.waitShown());
    QVERIFY(!p.w("BooksContainer")->isHidden());
    QCOMPARE(!p.w("ShelfEmpty")->isHidden(), noBooksLine);
    QVERIFY(p.w("ClipsContainer")->isHidden());
    QCOMPARE(p.downloads(), 0);
}

// Each book has one failing request: the cover of book 7 and the sound list of book 8. Loading
// counts a failure as done, so the wait ends, and what did arrive stays usable.
void AudioCastTest::bookFailuresDoNotStopLoading() {
    Player p;
    p.tp.http.clearRoutes();
    // replace() changes the array in place, so it works on a copy of the constant. It leaves the
    // second book without a title.
    p.tp.http.route(QStringLiteral("getSound/512$"),
                    FakeReply::json(QByteArray(kBooks).replace(",\"title\":\"Storybook\"", "")));
    p.tp.http.route(QStringLiteral("c7\\.png$"), FakeReply::error(404));
    p.tp.http.route(QStringLiteral("getSoundUnit/7$"), FakeReply::json(kSounds7));
    p.tp.http.route(QStringLiteral("c8\\.png$"), FakeReply{200, png()});
    p.tp.http.route(QStringLiteral("getSoundUnit/8$"), FakeReply::noConnection());
    p.open();
    QVERIFY(!p.waitShown());
    QVERIFY(p.btn("BookContent/0/CoverImage")->icon().isNull());
    QCOMPARE(p.btn("BookContent/0/CoverImage")->accessibleName(), QStringLiteral("Textbook"));
    // Without a title the cover button falls back to a fixed text, so it still has an accessible
    // name.
    QCOMPARE(p.btn("BookContent/1/CoverImage")->accessibleName(), QStringLiteral("打開書本"));
    QCOMPARE(p.m()->audioData[0].count(), 3);
    p.openBook(1);
    QCOMPARE(p.m()->clipRows().size(), 0);
    QVERIFY(p.w("ClipsEmpty")->isHidden()); // a failure is logged only: no message
    QVERIFY(!p.waitShown());
}

// Opens the empty book first and then a full one, to show that the line about no sounds does not
// stay behind from the book before.
void AudioCastTest::bookWithoutSounds() {
    Player p(9, "[]");
    p.open();
    p.openBook(0);
    QCOMPARE(p.m()->clipRows().size(), 0);
    QVERIFY(!p.w("ClipsEmpty")->isHidden()); // the server's answer: no sounds yet
    QTest::mouseClick(p.btn("BackBtn"), Qt::LeftButton);
    p.openBook(1);
    QCOMPARE(p.m()->clipRows().size(), 2);
    QVERIFY(p.w("ClipsEmpty")->isHidden());
}

// A row shows at most 14 characters and then three dots. Characters are whole code points: "Sing
// along 12" plus the note is 14, though it takes 15 UTF-16 units. Counting units would cut the
// note in half.
void AudioCastTest::titles_data() {
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("shown");
    QTest::newRow("14 characters whole") << "Twinkle Twinkl"
                                         << "Twinkle Twinkl";
    QTest::newRow("15 characters cut") << "Twinkle Twinkle"
                                       << "Twinkle Twinkl...";
    QTest::newRow("15 Chinese characters cut")
        << "小星星亮晶晶滿天都是小星星啊" + QStringLiteral("！")
        << "小星星亮晶晶滿天都是小星星啊...";
    QTest::newRow("14 and a wide character cut")
        << "Sing along 123" + QString::fromUtf8("🎵") << "Sing along 123...";
    QTest::newRow("13 and a wide character whole")
        << "Sing along 12" + QString::fromUtf8("🎵") << "Sing along 12" + QString::fromUtf8("🎵");
    // The tags count as ordinary characters: "<b>Big</b> Song" is 15 long, so its last letter is
    // cut.
    QTest::newRow("markup is shown as written") << "<b>Big</b> Song"
                                                << "<b>Big</b> Son...";
}

void AudioCastTest::titles() {
    QFETCH(QString, title);
    QFETCH(QString, shown);
    // The title is pasted into the JSON without escaping, so a new row must not contain quotes or
    // backslashes.
    const QByteArray sounds = "[{\"Id\":88,\"name\":\"1\",\"title\":\"" + title.toUtf8() +
                              "\",\"filepath\":\"/media/s88.mp3\",\"duration\":\"01:00\"}]";
    Player p(9, sounds);
    p.open();
    p.openBook(0);
    QCOMPARE(textOf(p.row(0)->findChild<QLabel*>("TitleText")), shown);
    QCOMPARE(textOf(p.row(0)->findChild<QLabel*>("IndexText")), QStringLiteral("1"));
    p.tapRow(0);
    QCOMPARE(textOf(p.w("ClipTitleText")), title); // the player shows it whole
    // Texts from the server are never read as markup.
    QList<QLabel*> labels = p.row(0)->findChildren<QLabel*>();
    labels << qobject_cast<QLabel*>(p.w("ClipTitleText"))
           << qobject_cast<QLabel*>(p.w("TotalTimeText"));
    for (QLabel* l : labels)
        QVERIFY2(l->textFormat() == Qt::PlainText, qPrintable(l->objectName()));
}

// Seconds are cut, not rounded, and minutes run on past 59 without an hours part: 6000 / 60 gives
// 100:00.
void AudioCastTest::timeLabel_data() {
    QTest::addColumn<double>("position");
    QTest::addColumn<QString>("label");
    QTest::newRow("start") << 0.0 << "00:00";
    QTest::newRow("75.4 s") << 75.4 << "01:15";
    QTest::newRow("59.99 s rounds down") << 59.99 << "00:59";
    QTest::newRow("3599 s") << 3599.0 << "59:59";
    QTest::newRow("6000 s") << 6000.0 << "100:00";
}

void AudioCastTest::timeLabel() {
    QFETCH(double, position);
    QFETCH(QString, label);
    Player p;
    p.open();
    p.openBook(0);
    p.tapRow(0);
    QVERIFY(p.sound()->isPlaying());
    // The length of 8000 keeps the longest position, 6000, inside the sound; otherwise the frame
    // update would take it as the end.
    p.sound()->fakeLength = 8000;
    p.sound()->pos = position;
    // One frame carries the position to the label and the bar. The fake position stands still
    // while the clock runs, or 59.99 plus 1/60 would already read 01:00.
    p.tp.advance(1.0 / 60);
    QCOMPARE(textOf(p.w("CurTimeText")), label);
    // The total comes from the duration in the list, not from the length the player reports, which
    // is 8000 here.
    QCOMPARE(textOf(p.w("TotalTimeText")), QStringLiteral("01:15"));
    // The bar runs from 0 to 1000 and is rounded: 75.4 / 8000 * 1000 = 9.425 shows 9, and 3599
    // gives 449.875, shown as 450.
    QCOMPARE(p.m()->progressbar->value(), int(std::lround(position / 8000 * 1000)));
}

// The two buttons differ at the ends of the list: previous stops at the first sound, while next
// goes round to it.
void AudioCastTest::previousAndNext() {
    Player p;
    p.open();
    p.openBook(0);
    p.tapRow(0);
    QVERIFY(p.row(0)->property("selected").toBool());
    const int plays = p.sound()->plays;
    QTest::mouseClick(p.btn("preBtn"), Qt::LeftButton); // no wrap: stays on the first
    p.tp.settle();
    QCOMPARE(p.m()->nowClipIndex, 0);
    // An unchanged play count shows that the sound was left running and not started again from its
    // beginning.
    QCOMPARE(p.sound()->plays, plays);
    QVERIFY(p.sound()->isPlaying());

    p.tapRow(2);
    QVERIFY(!p.row(0)->property("selected").toBool());
    QVERIFY(p.row(2)->property("selected").toBool());
    QTest::mouseClick(p.btn("nextBtn"), Qt::LeftButton); // wraps to the first
    p.tp.settle();
    QCOMPARE(p.m()->nowClipIndex, 0);
    QVERIFY(p.sound()->isPlaying());
    QCOMPARE(textOf(p.w("ClipTitleText")), QStringLiteral("Hello Song"));
    QCOMPARE(p.downloads(), 2); // the first sound was kept

    QTest::mouseClick(p.btn("nextBtn"), Qt::LeftButton);
    p.tp.settle();
    QCOMPARE(p.m()->nowClipIndex, 1);
    QTest::mouseClick(p.btn("preBtn"), Qt::LeftButton);
    p.tp.settle();
    QCOMPARE(p.m()->nowClipIndex, 0);
}

// The two modes exclude each other: pressing one clears the other, and pressing the active one
// turns it off. Each row gives the presses in order and the state after the last of them.
void AudioCastTest::repeatModes_data() {
    QTest::addColumn<QString>("presses");
    QTest::addColumn<bool>("all");
    QTest::addColumn<bool>("one");
    QTest::newRow("repeat-all") << "all" << true << false;
    QTest::newRow("repeat-all then repeat-one") << "all,one" << false << true;
    QTest::newRow("repeat-one then repeat-all") << "one,all" << true << false;
    QTest::newRow("repeat-all pressed again") << "all,all" << false << false;
    QTest::newRow("repeat-one pressed again") << "one,one" << false << false;
}

void AudioCastTest::repeatModes() {
    QFETCH(QString, presses);
    QFETCH(bool, all);
    QFETCH(bool, one);
    Player p;
    p.open();
    for (const QString& press : presses.split(','))
        QTest::mouseClick(p.btn(press == QLatin1String("all") ? "repeatBtn" : "repeatoneBtn"),
                          Qt::LeftButton);
    AudioCastManager* m = p.m();
    QCOMPARE(m->isLoop(), all);
    QCOMPARE(m->isoneLoop(), one);
    // Icons have no equality operator, so the cache keys are compared; a copy of an icon keeps the
    // key of its source.
    QCOMPARE(p.btn("repeatBtn")->icon().cacheKey(),
             (all ? m->RepeatPressedSprite : m->RepeatSprite).cacheKey());
    QCOMPARE(p.btn("repeatoneBtn")->icon().cacheKey(),
             (one ? m->RepeatOnePressedSprite : m->RepeatOneSprite).cacheKey());
}

// The end can be noticed in two ways: by the player's own report or by a frame update that finds
// the position at the length. Both must lead to the same single record and the same next step.
void AudioCastTest::endOfSound_data() {
    QTest::addColumn<int>("statusId");
    QTest::addColumn<QString>("repeat"); // "", "one", "all"
    QTest::addColumn<int>("startRow");
    QTest::addColumn<bool>("byFrame"); // the end seen by the frame update instead of the player
    QTest::addColumn<int>("records");
    QTest::addColumn<int>("selectedAfter");
    QTest::addColumn<bool>("playingAfter");
    QTest::newRow("student, no repeat") << 9 << "" << 0 << false << 1 << 0 << false;
    QTest::newRow("teacher, no repeat") << 2 << "" << 0 << false << 0 << 0 << false;
    QTest::newRow("student, end seen by the frame update")
        << 9 << "" << 0 << true << 1 << 0 << false;
    QTest::newRow("student, repeat one") << 9 << "one" << 0 << false << 1 << 0 << true;
    QTest::newRow("student, repeat all") << 9 << "all" << 0 << false << 1 << 1 << true;
    // From row 2 of 3 the next one is row 0. The record still belongs to the sound that ended, id
    // 90, not to the one that starts.
    QTest::newRow("repeat all wraps from the last") << 9 << "all" << 2 << true << 1 << 0 << true;
    QTest::newRow("teacher, repeat all") << 3 << "all" << 1 << false << 0 << 2 << true;
}

void AudioCastTest::endOfSound() {
    QFETCH(int, statusId);
    QFETCH(QString, repeat);
    QFETCH(int, startRow);
    QFETCH(bool, byFrame);
    QFETCH(int, records);
    QFETCH(int, selectedAfter);
    QFETCH(bool, playingAfter);
    Player p(statusId);
    p.open();
    p.openBook(0);
    if (startRow == 2) p.tapRow(0); // the first sound is kept: the wrap plays it at once
    p.tapRow(startRow);
    if (repeat == QLatin1String("one")) QTest::mouseClick(p.btn("repeatoneBtn"), Qt::LeftButton);
    if (repeat == QLatin1String("all")) QTest::mouseClick(p.btn("repeatBtn"), Qt::LeftButton);
    FakeSoundPlayer* s = p.sound();
    // Taken after the sound has started, so the repeat-one check below counts new starts only.
    const int plays = s->plays;
    // Gives the frame update a position in the middle first, and shows that playing alone sends no
    // record.
    s->pos = 12;
    p.tp.advance(0.05);
    QCOMPARE(p.records(), 0);
    // Setting the position emits no signal, so the frame update has to find this end by itself;
    // finishNow() is the other way, the player's report.
    if (byFrame)
        s->pos = s->fakeLength;
    else
        s->finishNow();
    // The time lets a frame update run, and settling delivers the download that repeat-all needs
    // for a sound not fetched yet.
    p.tp.advance(0.2);
    p.tp.settle();

    QCOMPARE(p.records(), records);
    if (records) {
        const int ids[] = {88, 89, 90};
        // The address holds the account, the unit, a 0 and the id of the sound that ended.
        // Starting at row 1 as a student would give .../512/0/89/0/0.
        const QString url =
            QStringLiteral("https://api.test/api/appRecord/setRecord/S1001/512/0/%1/0/0")
                .arg(ids[startRow]);
        QCOMPARE(p.tp.http.sent()[p.tp.http.last("setRecord")].url, url);
        // The log line is written when the answer arrives, not when the record is sent, so the
        // request is answered by hand here.
        p.tp.http.replyTo("setRecord", FakeReply::json("{\"ok\":true}"));
        QVERIFY(p.tp.log.contains(QStringLiteral("Stars Uploaded!")));
    }
    QCOMPARE(p.m()->nowClipIndex, selectedAfter);
    QCOMPARE(s->isPlaying(), playingAfter);
    QCOMPARE(p.btn("playBtn")->isHidden(), playingAfter);
    QCOMPARE(p.btn("pauseBtn")->isHidden(), !playingAfter);
    // When nothing follows, the label and the bar go back to the start, but the row stays selected
    // so that play can start it again.
    if (!playingAfter) {
        QCOMPARE(textOf(p.w("CurTimeText")), QStringLiteral("00:00"));
        QCOMPARE(p.m()->progressbar->value(), 0);
    }
    // Exactly one more start: a repeat that began twice would give plays + 2.
    if (repeat == QLatin1String("one")) QCOMPARE(s->plays, plays + 1);
    if (playingAfter) {
        emit s->finished(); // a late end report of the sound that already ended
        p.tp.advance(0.1);
        QCOMPARE(p.records(), records);
        QVERIFY(s->isPlaying());
    }
}

// The index stays 0 when next wraps in a list of one. The sound must start again all the same, so
// an unchanged index must not be taken as nothing to do.
void AudioCastTest::repeatAllInABookOfOneSound() {
    Player p(9, "[{\"Id\":88,\"name\":\"1\",\"title\":\"Solo\",\"filepath\":\"/media/"
                "s88.mp3\",\"duration\":\"00:10\"}]");
    p.open();
    p.openBook(0);
    p.tapRow(0);
    QTest::mouseClick(p.btn("repeatBtn"), Qt::LeftButton);
    const int plays = p.sound()->plays;
    p.sound()->finishNow();
    p.tp.settle();
    QCOMPARE(p.records(), 1);
    QVERIFY(p.sound()->isPlaying()); // "next" wraps to the same sound, which plays again
    QCOMPARE(p.sound()->plays, plays + 1);
}

// Fetched sounds are kept and failures are not. The test goes through a kept sound, a failed one,
// its retry and a reply of the wrong kind.
void AudioCastTest::downloadOnceAndRetryAfterFailure() {
    Player p;
    p.tp.http.clearRoutes();
    // Comes before routeDefaults() because the general sound pattern matches s90 as well and the
    // first match wins.
    p.tp.http.route(QStringLiteral("/media/s90\\.mp3$"), FakeReply::error(404));
    p.routeDefaults();
    p.open();
    p.openBook(0);
    p.tapRow(0);
    p.tapRow(1);
    p.tapRow(0);
    // Three taps but two requests: the last one sent is still s89, so the return to the first
    // sound used the kept data.
    QCOMPARE(p.downloads(), 2);
    QCOMPARE(p.tp.http.sent()[p.tp.http.last(".mp3")].url,
             QStringLiteral("https://api.test/media/s89.mp3"));
    QVERIFY(p.sound()->isPlaying());

    // A sound that cannot be fetched: no endless wait, a notice, and the play button.
    p.tapRow(2);
    QCOMPARE(p.downloads(QStringLiteral("s90.mp3")), 1);
    QVERIFY(!p.waitShown());
    QVERIFY(!p.w("ClipNotice")->isHidden());
    QVERIFY(p.w("SeekRow")->isHidden()); // the notice takes the seek bar's place
    QCOMPARE(textOf(p.w("TotalTimeText")), QStringLiteral("02:03")); // not the last sound's
    QVERIFY(!p.btn("playBtn")->isHidden());
    QVERIFY(!p.sound()->isPlaying());

    // Tapping it again tries again; this time the server answers.
    p.tp.http.clearRoutes();
    p.tapRow(2);
    QCOMPARE(p.downloads(QStringLiteral("s90.mp3")), 2);
    QVERIFY(p.waitShown());
    p.tp.http.replyTo("s90.mp3", FakeReply{200, kMp3});
    QVERIFY(!p.waitShown());
    QVERIFY(p.w("ClipNotice")->isHidden());
    QVERIFY(!p.w("SeekRow")->isHidden());
    QVERIFY(p.sound()->isPlaying());

    // A reply that is not an MP3 counts as a failure too.
    QTest::mouseClick(p.btn("BackBtn"), Qt::LeftButton);
    // The routes are still cleared, but the list of book 8 was read in open(), so its rows are
    // there and only the download waits for an answer.
    p.openBook(1);
    p.tapRow(0);
    p.tp.http.replyTo("s91.mp3", FakeReply::json("<html>not found</html>"));
    QVERIFY(!p.waitShown());
    QVERIFY(!p.w("ClipNotice")->isHidden());
}

// Holding the bar pauses the sound and makes value changes seek; letting go resumes it and gives
// the bar back to the frame update. isControl marks the time in between.
void AudioCastTest::seekBar() {
    Player p;
    p.open();
    p.openBook(0);
    p.tapRow(0);
    FakeSoundPlayer* s = p.sound();
    // With a length of 100 a bar step is 0.1 s, so the value 500 seeks to 50 s.
    s->fakeLength = 100;
    AudioCastManager* m = p.m();
    m->OnVideoSliderDown();
    QVERIFY(m->isControl);
    QVERIFY(!s->isPlaying());
    m->progressbar->setValue(500);
    QCOMPARE(s->position(), 50.0);
    QCOMPARE(textOf(p.w("CurTimeText")), QStringLiteral("00:50"));
    // 999 is 99.9 s, just short of the end, so the sound is not finished by the seek.
    m->progressbar->setValue(999);
    p.tp.advance(0.1); // the frame update leaves a held bar alone
    QCOMPARE(m->progressbar->value(), 999);
    m->OnVideoSliderUp();
    QVERIFY(!m->isControl);
    QVERIFY(s->isPlaying());
    QVERIFY(!p.btn("pauseBtn")->isHidden());
    s->pos = 25;
    p.tp.advance(1.0 / 60);
    QCOMPARE(m->progressbar->value(), 250);
    QCOMPARE(s->position(), 25.0); // the frame's own bar update is not a seek
}

// panelLocalPosition() counts upward and the widget's y downward, so (0, -300) is the same place
// as y = home + 300.
void AudioCastTest::panelSlide() {
    Player p;
    p.open();
    AudioCastManager* m = p.m();
    QCOMPARE(m->panelLocalPosition(), QPoint(0, -300)); // off screen before a sound is chosen
    p.openBook(0);
    p.tapRow(0);
    QCOMPARE(m->panelLocalPosition(), QPoint(0, 0));
    const int home = m->AudioPlayer->y();
    QCOMPARE(home + m->AudioPlayer->height(), p.tp.screens->height());
    // Taken while the sound plays, so it includes the player's own frame work. The slide may add
    // to it but must take its part away when it ends.
    const int frameWork = p.tp.clock.subscriberCount();
    m->IsDraggingClips();
    QVERIFY(!m->MovePanel);
    // Each frame moves it from where it is toward 300 lower by elapsed / 0.5 of the way.
    p.tp.advance(1.0 / 60);
    QCOMPARE(m->AudioPlayer->y(), home + 10);
    p.tp.advance(1.0 / 60);
    QCOMPARE(m->AudioPlayer->y(), home + 29); // 10 + 290 * (2/60) / 0.5
    m->IsDraggingClips();                     // once per showing
    // The elapsed time is now 0.533 s, more than the 0.5 s of the slide. The share has to stop at
    // 1: 1.067 of the way would put the panel near home + 318.
    p.tp.advance(0.5);
    QCOMPARE(m->AudioPlayer->y(), home + 300);
    QCOMPARE(m->panelLocalPosition(), QPoint(0, -300));
    QCOMPARE(p.tp.clock.subscriberCount(), frameWork); // no frame work once it is down

    // MovePanel is what allows a slide, and the first one has used it up, so it is set again by
    // hand.
    m->MovePanel = true;
    m->IsDraggingClips();
    p.tp.advance(0.1);
    p.tapRow(1); // choosing a sound brings it back at once and ends the slide
    QVERIFY(m->MovePanel);
    QCOMPARE(m->AudioPlayer->y(), home);
    // Time enough for a whole slide: a slide still running after the tap would have moved the
    // panel down again.
    p.tp.advance(0.5);
    QCOMPARE(m->AudioPlayer->y(), home);
}

// The book is looked up first and the sound only within the book that was found. So with book 999
// the first book opens, and sound 92, which belongs to the other book, falls back to s88.
void AudioCastTest::scheduleHandOver_data() {
    QTest::addColumn<int>("bookId");
    QTest::addColumn<int>("soundId");
    QTest::addColumn<int>("book");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("title");
    QTest::newRow("book and sound found") << 8 << 92 << 1 << "s92.mp3"
                                          << "Good Night";
    QTest::newRow("missing sound: the book's first") << 8 << 999 << 1 << "s91.mp3"
                                                     << "The Fox";
    QTest::newRow("missing book: the first book") << 999 << 92 << 0 << "s88.mp3"
                                                  << "Hello Song";
    QTest::newRow("missing book, sound of the first book") << 999 << 90 << 0 << "s90.mp3"
                                                           << "Colours";
}

void AudioCastTest::scheduleHandOver() {
    QFETCH(int, bookId);
    QFETCH(int, soundId);
    QFETCH(int, book);
    QFETCH(QString, file);
    QFETCH(QString, title);
    Player p;
    // No book list is routed for unit 1, so the shelf can load only if the unit comes from
    // Progress_AudioCourse.
    p.tp.session->NowUnit = QStringLiteral("1"); // the schedule's unit is handed over instead
    p.tp.session->Progress_IsReturn = true;
    p.tp.session->Progress_AudioToBook = false;
    p.tp.session->Progress_AudioCourse = 512;
    p.tp.session->Progress_AudioBook = bookId;
    p.tp.session->Progress_AudioClip = soundId;
    // Loaded without settling, to look at the screen before any answer has arrived.
    p.tp.screens->load(QStringLiteral("AudioCast"));
    QVERIFY(p.w("BooksContainer")->isHidden()); // at once: a single sound will open
    p.tp.settle();
    QVERIFY(!p.tp.session->skipUnitSelect);
    QCOMPARE(p.m()->nowBookIndex, book);
    // nowBookIndex is the book really opened, while the two ids below stay as they were handed
    // over, even when nothing matches them.
    QCOMPARE(p.m()->nowAudioBook, bookId);
    QCOMPARE(p.m()->nowAudioClip, soundId);
    QCOMPARE(p.tp.http.sent()[p.tp.http.last(".mp3")].url,
             QStringLiteral("https://api.test/media/") + file);
    // One download: the fallback is decided before fetching, so the book's first sound is not
    // loaded on the way to the chosen one.
    QCOMPARE(p.downloads(), 1);
    QCOMPARE(textOf(p.w("ClipTitleText")), title);
    QVERIFY(p.sound()->isPlaying());
    QVERIFY(p.w("BooksContainer")->isHidden());

    QTest::mouseClick(p.btn("BackBtn"), Qt::LeftButton); // straight back to the schedule
    // Checked before settling: the sound stops with the click itself, not when the next screen has
    // loaded.
    QVERIFY(!p.sound()->isPlaying());
    p.tp.settle();
    QCOMPARE(p.tp.screens->currentName(), QStringLiteral("Progress"));
    QVERIFY(p.tp.session->Progress_IsReturn);
}

// Where back leads depends on how the player was opened. Each block has its own Player, so the
// session values of one do not reach the other.
void AudioCastTest::backNavigation() {
    { // Opened from the hub: book list, back to the shelf, back to the hub.
        Player p;
        p.open();
        p.openBook(1);
        p.tapRow(1);
        QTest::mouseClick(p.btn("BackBtn"), Qt::LeftButton);
        AudioCastManager* m = p.m();
        QVERIFY(!p.sound()->isPlaying());
        QVERIFY(!p.w("BooksContainer")->isHidden());
        QVERIFY(p.w("ClipsContainer")->isHidden());
        QCOMPARE(m->panelLocalPosition(), QPoint(0, -300));
        // The top edge of the panel lies on the lower edge of the screen, so nothing of it shows.
        QCOMPARE(m->AudioPlayer->y(), p.tp.screens->height());
        // Both indexes go back to 999 when no book is open.
        QCOMPARE(m->nowBookIndex, 999);
        QCOMPARE(m->nowClipIndex, 999);
        QTest::mouseClick(p.btn("BackBtn"), Qt::LeftButton);
        p.tp.settle();
        QCOMPARE(p.tp.screens->currentName(), QStringLiteral("Learning"));
        QVERIFY(p.tp.session->skipUnitSelect);
    }
    { // A unit's shelf opened from the schedule goes back there from the shelf.
        Player p;
        p.tp.session->Progress_IsReturn = true;
        // With Progress_AudioToBook set, the schedule asks for the shelf and not for one sound, so
        // nothing is downloaded and back passes through the shelf first.
        p.tp.session->Progress_AudioToBook = true;
        p.tp.session->Progress_AudioCourse = 512;
        p.open();
        QVERIFY(!p.w("BooksContainer")->isHidden());
        QCOMPARE(p.downloads(), 0);
        p.openBook(0);
        QTest::mouseClick(p.btn("BackBtn"), Qt::LeftButton);
        QVERIFY(!p.w("BooksContainer")->isHidden());
        QTest::mouseClick(p.btn("BackBtn"), Qt::LeftButton);
        p.tp.settle();
        QCOMPARE(p.tp.screens->currentName(), QStringLiteral("Progress"));
    }
}

// Creates the QApplication that widgets need. The include below it is required because a class
// with Q_OBJECT is declared in a .cpp file.
QTEST_MAIN(AudioCastTest)
#include "tst_audio_cast.moc"
