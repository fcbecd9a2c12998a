// The quiz games: the menu by rights, the schedule's direct start, shuffled questions and
// options, the marks and their sounds, one answer per question, the end view and its record.
#include "app/ui/Widgets.h"
#include "learning/GameSystem.h"
#include "learning/LearningScreens.h"
#include "platform/fake/TestPlatform.h"
#include "shell/GoSenceTool.h"
#include <QBuffer>
#include <QLayout>
#include <QPushButton>
#include <QtTest>

using namespace zuvo;

namespace {

// Makes the bytes of a one-colour PNG of the given size in memory, to serve as a picture reply.
// Only the size matters to the tests.
QByteArray png(int w, int h) {
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(Qt::darkCyan);
    QByteArray out;
    QBuffer buf(&out);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, "PNG");
    return out;
}
// The explicit length 5 keeps the zero byte at the end of the literal, which would otherwise end
// the string after four bytes. The whole is 69 bytes long.
const QByteArray kMp3 = QByteArray("ID3\x03\x00", 5) + QByteArray(64, '\0');

// Game 1: the second question's fourth option repeats its third.
const QByteArray kPhonics = R"([
 {"question":"512/cat.mp3","ans1":"cat","ans2":"cap","ans3":"cut","ans4":"cot","right":1},
 {"question":"512/bed.mp3","ans1":"bad","ans2":"bed","ans3":"bid","ans4":"bid","right":2},
 {"question":"512/sun.mp3","ans1":"sun","ans2":"son","ans3":"sin","ans4":"sat","right":1}])";
// The two kinds of vocabulary question: a plain word to show, and a sound file to play. Both use
// the same four pictures, whose sizes are set by the routes in `Game`.
const QByteArray kWords = R"([
 {"question":"cat","ans1":"512/a.png","ans2":"512/b.png","ans3":"512/c.png","ans4":"512/d.png","right":1},
 {"question":"512/dog.mp3","ans1":"512/a.png","ans2":"512/b.png","ans3":"512/c.png","ans4":"512/d.png","right":2}])";
// A single question, needed so that the third list has an answer; no test here plays this game.
const QByteArray kSentences = R"([
 {"question":"How are you?","ans1":"Fine.","ans2":"Seven.","ans3":"Red.","ans4":"Bye!","right":1}])";

// A bare widget in place of a real screen, enough for the tests to see by name where the app went.
QWidget* namedScreen(const char* name) {
    auto* w = new QWidget;
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

// One signed-in user at unit 512 with the learning screens registered. The constructor routes
// pictures and sounds but not the three question lists, so a test can hold those back and answer
// them by hand.
struct Game {
    TestPlatform tp;
    explicit Game(const QString& status = QStringLiteral("Student")) {
        ControllerSystem* s = tp.session;
        s->Account = QStringLiteral("S1001");
        s->NowUnit = QStringLiteral("512");
        s->Status = status;
        // Any status other than "Student" gets id 2, so `Game("Teacher")` is a teacher.
        s->Status_ID = status == QLatin1String("Student") ? 9 : 2;
        // All three games are allowed at first. A test that wants a menu without one of them takes
        // the right away before `open()`.
        s->UserRights.gameType1 = s->UserRights.gameType2 = s->UserRights.gameType3 = 1;
        registerLearningScreens(*tp.screens);
        tp.screens->registerScreen(QStringLiteral("Progress"),
                                   [](QWidget*) { return namedScreen("Progress"); });
        tp.screens->registerScreen(QStringLiteral("Learning"),
                                   [](QWidget*) { return namedScreen("Learning"); });
        // The sizes cover both cases of fitting: 400 x 200 has to shrink, while 100 x 100 and 50 x
        // 50 stay as they are.
        tp.http.route("/games/512/a.png$", FakeReply{200, png(400, 200)});
        tp.http.route("/games/512/b.png$", FakeReply{200, png(100, 100)});
        tp.http.route("/games/512/[cd].png$", FakeReply{200, png(50, 50)});
        tp.http.route("/games/.*\\.mp3$", FakeReply{200, kMp3});
    }
    // Answers the three list requests at once. Without this call they stay open until the test
    // uses `replyTo`.
    void routeLists(const QByteArray& words = kWords) {
        tp.http.route("/getDetail/512/1$", FakeReply::json(kPhonics));
        tp.http.route("/getDetail/512/2$", FakeReply::json(words));
        tp.http.route("/getDetail/512/3$", FakeReply::json(kSentences));
    }
    void open() {
        tp.screens->load(QStringLiteral("Game"));
        tp.settle();
    }
    // Looks the game up again on each call, on the screen now on show, so it is of use only while
    // "Game" is the current screen.
    GameSystem* g() const { return tp.screens->current()->findChild<GameSystem*>(); }
    QWidget* w(const QString& path) const { return tp.find(QStringLiteral("Game/") + path); }
    // `k` counts from 1 and is part of the object's name, not its place on the screen: after a
    // shuffle Option1 can stand last.
    QPushButton* option(const char* box, int k) const {
        return qobject_cast<QPushButton*>(w(QStringLiteral("%1/Option%2").arg(box).arg(k)));
    }
    // The option texts of a game in their display order (hidden ones left out).
    QStringList shownTexts(const char* box) const {
        QStringList out;
        QLayout* lay = w(QString::fromLatin1(box))->layout();
        // Walks the layout and not the child list, because the layout holds the order the user
        // sees. Items that are no widget, such as spacers, give null and are skipped.
        for (int i = 0; i < lay->count(); ++i) {
            QWidget* o = lay->itemAt(i)->widget();
            if (o && !o->isHidden()) out << textOf(o->findChild<QLabel*>("OptionText"));
        }
        return out;
    }
    // Counts the result records sent to the server so far.
    int records() const { return int(tp.http.find("/api/appRecord/setRecord/").size()); }
};

} // namespace

class TestGames : public QObject {
    Q_OBJECT
  private slots:
    // One star for every two right answers, rounded down, with at least 1 and at most 5: 0 still
    // gives 1, 7 gives 3 and 12 stays at 5. The rows sit on both sides of the steps.
    void starsAndPictureSizes_data() {
        QTest::addColumn<int>("correct");
        QTest::addColumn<int>("stars");
        QTest::newRow("0") << 0 << 1;
        QTest::newRow("3") << 3 << 1;
        QTest::newRow("4") << 4 << 2;
        QTest::newRow("5") << 5 << 2;
        QTest::newRow("6") << 6 << 3;
        QTest::newRow("7") << 7 << 3;
        QTest::newRow("8") << 8 << 4;
        QTest::newRow("9") << 9 << 4;
        QTest::newRow("10") << 10 << 5;
        QTest::newRow("12") << 12 << 5;
    }
    void starsAndPictureSizes() {
        QFETCH(int, correct);
        QFETCH(int, stars);
        QCOMPARE(gameStars(correct), stars);
        // Pictures fit 133.3 x 155.5, keep their aspect and are never enlarged.
        QCOMPARE(fitGamePicture({400, 200}), QSizeF(133.3, 66.65));
        QCOMPARE(fitGamePicture({100, 100}), QSizeF(100, 100));
        // One factor serves both sides, set by the tighter limit. Here the height decides: 155.5 /
        // 311 = 0.5, giving 50 x 155.5. For 400 x 200 above it is the width: 133.3 / 400 turns 200
        // into 66.65.
        QCOMPARE(fitGamePicture({100, 311}), QSizeF(50, 155.5));
        QCOMPARE(Right(QStringLiteral("a/b.mp3"), 4), QStringLiteral(".mp3"));
        // A text shorter than the count comes back whole.
        QCOMPARE(Right(QStringLiteral("ox"), 4), QStringLiteral("ox"));
    }

    void menuFollowsRightsAndWaitsForTheLists() {
        Game t;
        t.tp.session->UserRights.gameType2 = 0;
        t.open();
        QVERIFY(t.w("Loading")->isVisible());
        // All three lists are asked for, also the one whose game the user has no right to.
        QCOMPARE(t.tp.http.find("/api/appGame/getDetail/512/").size(), 3);
        QVERIFY(!t.w("PronunBtn")->isHidden());
        QVERIFY(t.w("WordBtn")->isHidden());
        QVERIFY(!t.w("SentenceBtn")->isHidden());
        // The answers come out of order (1, 3, then 2), so the loading sign has to follow the
        // number still open and not the last request made.
        QVERIFY(t.tp.http.replyTo("/getDetail/512/1", FakeReply::json(kPhonics)));
        QVERIFY(t.tp.http.replyTo("/getDetail/512/3", FakeReply::json(kSentences)));
        QVERIFY(t.w("Loading")->isVisible()); // one list is still out
        // An empty list is an answer too and ends the wait.
        QVERIFY(t.tp.http.replyTo("/getDetail/512/2", FakeReply::json("[]")));
        QVERIFY(t.w("Loading")->isHidden());
        // No right: the notice; an empty list: nothing at all.
        t.g()->OpenGameSence(2);
        QVERIFY(t.w("GameMenu")->isVisible());
        // With the right given back, the empty list is the only thing left to keep game 2 from
        // starting.
        t.tp.session->UserRights.gameType2 = 1;
        t.g()->OpenGameSence(2);
        QVERIFY(t.w("GameMenu")->isVisible());
        QCOMPARE(t.g()->GameType, 0);
    }

    void scheduleStartsItsGame_data() {
        QTest::addColumn<int>("right");
        QTest::addColumn<bool>("starts");
        QTest::newRow("with the right") << 1 << true;
        QTest::newRow("without it") << 0 << false;
    }
    // The schedule asks for game 2 through two session fields, set before `open()` because the
    // game screen acts on them as it opens. With the right the game starts at once; without it the
    // user gets the menu and the notice.
    void scheduleStartsItsGame() {
        QFETCH(int, right);
        QFETCH(bool, starts);
        Game t;
        t.tp.session->UserRights.gameType2 = right;
        t.tp.session->Progress_IsReturn = true;
        t.tp.session->Progress_GameType = 2;
        t.routeLists();
        t.open();
        QCOMPARE(t.w("Word_View")->isVisible(), starts);
        QCOMPARE(t.w("GameMenu")->isVisible(), !starts);
        QCOMPARE(t.w("NoRightPrompt")->isVisible(), !starts);
        // The request is used up in both cases, so a later visit to the screen does not start the
        // game again.
        QCOMPARE(t.tp.session->Progress_GameType, 0);
        QCOMPARE(t.w("MenuBar")->isVisible(), !starts);

        // Leaving returns to the schedule.
        QTest::mouseClick(qobject_cast<QPushButton*>(t.w("BackBtn")), Qt::LeftButton);
        t.tp.settle();
        QCOMPARE(t.tp.screens->currentName(), QStringLiteral("Progress"));
        // Tells the learning section not to stop at the unit selection, judged by the flag being
        // set on the way out.
        QVERIFY(t.tp.session->skipUnitSelect);
    }

    // Plays all three questions as a student: right, wrong, right. That gives 2 right, 1 wrong and
    // one record at the end.
    void phonicsGameToItsEnd() {
        Game t;
        t.routeLists();
        // Question order 2, 1, 0 (swap 0 with 2, then keep 1); options as laid out after.
        t.tp.device.randoms = {2, 1};
        t.open();
        QTest::mouseClick(qobject_cast<QPushButton*>(t.w("PronunBtn")), Qt::LeftButton);
        t.tp.settle();
        GameSystem* g = t.g();
        QCOMPARE(g->RandmQustionNum, QList<qint32>({2, 1, 0}));
        QVERIFY(t.w("Pronun_View")->isVisible());
        QVERIFY(t.w("MenuBar")->isHidden());
        QCOMPARE(textOf(t.w("NowQuestionIndexText0")), QStringLiteral("1/3"));
        // Index 2 comes first, so this is the list's "sun" question, with its options still in
        // list order; Option1 is the right one.
        QCOMPARE(t.shownTexts("Pronun_OptionBox"), QStringList({"sun", "son", "sin", "sat"}));
        QVERIFY(t.tp.http.wasSent("/games/512/sun.mp3"));
        QVERIFY(g->QuestionAudio->clip());
        // The clip is loaded with the question, and the button plays it.
        QTest::mouseClick(qobject_cast<QPushButton*>(t.w("PlaySoundBtn")), Qt::LeftButton);
        QVERIFY(g->QuestionAudio->isPlaying());

        // A right answer: both marks on it, the right sound, the pop that hides itself.
        QTest::mouseClick(t.option("Pronun_OptionBox", 1), Qt::LeftButton);
        QCOMPARE(g->CorrectNumbers, 1);
        {
            QWidget* right = t.w("Pronun_OptionBox/Option1/RightImage");
            QWidget* wrong = t.w("Pronun_OptionBox/Option1/WrongImage");
            QVERIFY(right->isVisible());
            QVERIFY(wrong->isVisible());
            // The two share one place; the right mark is drawn over the wrong one.
            right->parentWidget()->layout()->activate();
            // `activate()` just before this carries out the pending layout at once, so the two
            // geometries compared are final.
            QCOMPARE(right->geometry(), wrong->geometry());
            // Qt draws sibling widgets in child order, the later ones on top, so the index in this
            // list tells which mark covers the other.
            const QObjectList& stack = right->parent()->children();
            QVERIFY(stack.indexOf(right) > stack.indexOf(wrong));
        }
        QVERIFY(t.w("Success_View")->isVisible());
        QCOMPARE(g->AudioPlayer->clip(), g->RightSound);
        QVERIFY(t.w("NextQuestion_View0")->isVisible());
        // One answer per question: a second tap changes nothing.
        QTest::mouseClick(t.option("Pronun_OptionBox", 2), Qt::LeftButton);
        // The second tap is on "son", a wrong option. The sum is checked because such a tap would
        // raise `WrongNumbers` and leave `CorrectNumbers` alone.
        QCOMPARE(g->CorrectNumbers + g->WrongNumbers, 1);
        t.tp.advance(0.46);
        // The pop goes away by the clock, 0.46 s on, with no tap needed.
        QVERIFY(t.w("Success_View")->isHidden());

        // The repeated fourth option is hidden for this question only; options are shuffled.
        t.tp.device.randoms = {2, 1};
        QTest::mouseClick(qobject_cast<QPushButton*>(t.w("NextQuestion_View0")), Qt::LeftButton);
        t.tp.settle();
        QCOMPARE(textOf(t.w("NowQuestionIndexText0")), QStringLiteral("2/3"));
        // Only three options take part. The randoms 2 and 1 swap the first with the third and keep
        // the second, so bad, bed, bid becomes bid, bed, bad.
        QCOMPARE(t.shownTexts("Pronun_OptionBox"), QStringList({"bid", "bed", "bad"}));
        // The marks of the question before must be gone, since the same option widgets serve each
        // question.
        QVERIFY(t.w("Pronun_OptionBox/Option1/RightImage")->isHidden());
        // Option1 still holds `ans1`, though the shuffle has put it last on the screen.
        QTest::mouseClick(t.option("Pronun_OptionBox", 1), Qt::LeftButton); // "bad": wrong
        QCOMPARE(g->WrongNumbers, 1);
        QVERIFY(t.w("Pronun_OptionBox/Option1/WrongImage")->isVisible());
        QVERIFY(t.w("Pronun_OptionBox/Option1/RightImage")->isHidden());
        // After a wrong answer the right option, number 2 here, gets the right mark alone, and the
        // tapped one the wrong mark alone.
        QVERIFY(t.w("Pronun_OptionBox/Option2/RightImage")->isVisible());
        QVERIFY(t.w("Pronun_OptionBox/Option2/WrongImage")->isHidden());
        QVERIFY(t.w("Fail_View")->isVisible());
        QCOMPARE(g->AudioPlayer->clip(), g->WrongSound);

        QTest::mouseClick(qobject_cast<QPushButton*>(t.w("NextQuestion_View0")), Qt::LeftButton);
        t.tp.settle();
        // The "cat" question has four different options, so the one hidden for the last question
        // must be back.
        QCOMPARE(t.shownTexts("Pronun_OptionBox").size(), 4);
        QTest::mouseClick(t.option("Pronun_OptionBox", 1), Qt::LeftButton);
        // The last answer alone sends nothing; the record goes out with the step to the end view.
        QCOMPARE(t.records(), 0);
        QTest::mouseClick(qobject_cast<QPushButton*>(t.w("NextQuestion_View0")), Qt::LeftButton);
        t.tp.settle();

        // The end: counts, one star for two right, the record of kind 5 in game 1's slot.
        QVERIFY(t.w("End_View")->isVisible());
        QVERIFY(t.w("Pronun_View")->isHidden());
        QCOMPARE(textOf(t.w("End_GameTypeText")), QStringLiteral("發音遊戲"));
        QCOMPARE(textOf(t.w("CorrectNumbersText")), QStringLiteral("答對：2 題"));
        QCOMPARE(textOf(t.w("WrongNumbersText")), QStringLiteral("答錯：1 題"));
        QCOMPARE(textOf(t.w("GetStarText")), QStringLiteral("1"));
        QVERIFY(t.w("StarText")->isVisible());
        QCOMPARE(t.records(), 1);
        // The path holds account, unit and kind, then three slots, of which the first carries this
        // game's star: 2 right answers / 2 = 1.
        QCOMPARE(t.tp.http.sent()[t.tp.http.last("/setRecord/")].url,
                 QStringLiteral("https://api.test/api/appRecord/setRecord/S1001/512/5/1/0/0"));
    }

    // While a question's sound is on its way (the first one, or the next), a tap on an option
    // counts for nothing.
    void tapWhileAQuestionLoadsIsNotCounted() {
        Game t;
        t.tp.http.clearRoutes(); // the lists answer, the sounds wait
        t.routeLists();
        t.open();
        // The total expected so far. The lambda below holds it by reference, so it carries over
        // from the first question to the second.
        int answered = 0;
        // Taps once while the question's sound loads and once after it came.
        auto question = [&](const char* start) {
            QTest::mouseClick(qobject_cast<QPushButton*>(t.w(start)), Qt::LeftButton);
            t.tp.settle();
            GameSystem* g = t.g();
            QTest::mouseClick(t.option("Pronun_OptionBox", 1), Qt::LeftButton);
            QCOMPARE(g->CorrectNumbers + g->WrongNumbers, answered);
            // The pattern leaves out the file name, so it answers whichever sound the question
            // asked for.
            QVERIFY(t.tp.http.replyTo("/games/512/", FakeReply{200, kMp3}));
            t.tp.settle();
            QTest::mouseClick(t.option("Pronun_OptionBox", 1), Qt::LeftButton);
            // Right and wrong are added up, so it does not matter which one Option1 is. The total
            // rises to 1 in the first call and to 2 in the second.
            QCOMPARE(g->CorrectNumbers + g->WrongNumbers, ++answered);
        };
        question("PronunBtn");
        question("NextQuestion_View0");
    }

    // Plays the vocabulary game as a teacher, with one word question and one sound question, up to
    // an end without stars or a record.
    void vocabularyWordsSoundsAndPictures() {
        Game t(QStringLiteral("Teacher"));
        // Switches the texts to English, which the end view below is checked against; the phonics
        // test reads the Chinese ones.
        t.tp.session->Language = 0;
        t.routeLists();
        t.open();
        t.g()->OpenGameSence(2);
        t.tp.settle();
        GameSystem* g = t.g();
        // A word question: the word, no sound button; pictures sized to fit.
        QVERIFY(t.w("Word_QuestionSonudBtn")->isHidden());
        QVERIFY(t.w("Image (2)")->isVisible());
        QCOMPARE(textOf(t.w("QuestionWord")), QStringLiteral("cat"));
        // The fitted 133.3 x 66.65 is rounded to whole pixels for the widget: 133 x 67.
        QCOMPARE(t.w("Word_OptionBox/Option1/OptionImage")->size(), QSize(133, 67));
        QCOMPARE(t.w("Word_OptionBox/Option2/OptionImage")->size(), QSize(100, 100));
        QVERIFY(t.w("Loading")->isHidden());
        QTest::mouseClick(t.option("Word_OptionBox", 1), Qt::LeftButton);
        QCOMPARE(g->CorrectNumbers, 1);

        // A sound question: the sound button, no word panel.
        QTest::mouseClick(qobject_cast<QPushButton*>(t.w("NextQuestion_View1")), Qt::LeftButton);
        t.tp.settle();
        QVERIFY(t.w("Word_QuestionSonudBtn")->isVisible());
        QVERIFY(t.w("Image (2)")->isHidden());
        QVERIFY(g->Word_QuestionAudio->clip());
        // The right picture is number 2, so this tap counts as wrong.
        QTest::mouseClick(t.option("Word_OptionBox", 3), Qt::LeftButton);
        QCOMPARE(g->WrongNumbers, 1);
        QTest::mouseClick(qobject_cast<QPushButton*>(t.w("NextQuestion_View1")), Qt::LeftButton);
        t.tp.settle();

        // A teacher's end: the counts without the star line, and no record.
        QVERIFY(t.w("End_View")->isVisible());
        QCOMPARE(textOf(t.w("End_GameTypeText")), QStringLiteral("Vocabulary"));
        QCOMPARE(textOf(t.w("CorrectNumbersText")), QStringLiteral("Right: 1"));
        QVERIFY(t.w("StarText")->isHidden());
        QCOMPARE(t.records(), 0);
    }
};

QTEST_MAIN(TestGames)
#include "tst_games.moc"
