/*
 * Runs a quiz of one of three game types from question lists fetched over HTTP, and scores it.
 * init requests the three lists, and once the last reply is in, listArrived can start a game
 * itself; otherwise a menu button calls OpenGameSence. Each game's next method goes through
 * beginQuestion, which resets the marks, picks the question from the shuffled order or ends the
 * game. CheckAnswer then scores one choice and moves the question index on. Downloads carry the
 * question serial they were started for, so a late reply cannot change a newer question.
 */
#include "GameSystem.h"
#include "LearningRecordUpload.h"
#include "PopAnimator.h"
#include "app/ControllerSystem.h"
#include "app/RequestLayer.h"
#include "app/Texts.h"
#include "app/apiCalling.h"
#include "app/ui/SetLanguage.h"
#include "app/ui/Widgets.h"
#include "platform/Media.h"
#include "platform/Platform.h"
#include "shell/GoSenceTool.h"
#include "ui/PlayerSprites.h"
#include <QBoxLayout>
#include <QFile>

namespace zuvo {

// The limits are tested from the highest down, so the first one that holds decides: 7 right
// answers fail 10 and 8, pass 6 and give 3 stars. Only the count of right answers matters, not the
// number of questions.
int gameStars(int correct) {
    if (correct >= 10) return 5;
    if (correct >= 8) return 4;
    if (correct >= 6) return 3;
    if (correct >= 4) return 2;
    return 1;
}

QSizeF fitGamePicture(QSizeF picture) {
    const double boxW = 133.3, boxH = 155.5;
    // An empty picture gets an empty size here, before its sides are used as divisors.
    if (picture.width() <= 0 || picture.height() <= 0) return {0, 0};
    const double rw = boxW / picture.width(), rh = boxH / picture.height();
    // The smaller ratio wins, so both sides fit. A 266.6 x 155.5 picture has ratios 0.5 and 1, is
    // scaled by 0.5 and becomes 133.3 x 77.75; a 100 x 100 one has both ratios above 1 and keeps
    // its size.
    const double scale = (rw >= 1 && rh >= 1) ? 1.0 : std::min(rw, rh);
    return {picture.width() * scale, picture.height() * scale};
}

QString Right(const QString& param, int length) {
    return param.size() <= length ? param : param.right(length);
}

QString gameName(int gameType, int language) {
    static const Tri names[] = {
        {QStringLiteral("Phonics"), QStringLiteral("發音遊戲"), QStringLiteral("发音游戏")},
        {QStringLiteral("Vocabulary"), QStringLiteral("單字遊戲"), QStringLiteral("单字游戏")},
        {QStringLiteral("Sentence Patterns"), QStringLiteral("句型遊戲"),
         QStringLiteral("句型游戏")},
    };
    // Game types count from 1 while the table counts from 0, so the range is checked before the
    // index is formed; any other type gives an empty name.
    if (gameType < 1 || gameType > 3) return {};
    return names[gameType - 1].pick(language, names[gameType - 1].TWChinese);
}

namespace {
// Reads the whole sound into memory and labels the clip with the last part of the path,
// "right.mp3" for ":/zuvo/sounds/right.mp3". A file that cannot be opened is logged and gives a
// null pointer, so the screen can still be built.
std::shared_ptr<const SoundClip> resourceSound(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        logError(QStringLiteral("Missing app sound ") + path);
        return {};
    }
    return std::make_shared<SoundClip>(SoundClip{f.readAll(), path.section('/', -1)});
}
} // namespace

// ---- Game_Preb -----------------------------------------------------------------------------

Game_Preb::Game_Preb(QPushButton* option, GameSystem* game)
    : QObject(option), GameSty(game), m_button(option) {
    setObjectName(QStringLiteral("Game_Preb"));
    OptionText = need<QLabel>(option, QStringLiteral("OptionText"));
    OptionImage = need<QLabel>(option, QStringLiteral("OptionImage"));
    WrongImage = need<QWidget>(option, QStringLiteral("WrongImage"));
    RightImage = need<QWidget>(option, QStringLiteral("RightImage"));
    connect(option, &QPushButton::clicked, this, &Game_Preb::WordCheckAns);
}

// Finds the object through the parent link set in the constructor, which makes it a direct child
// of its button and also ties its lifetime to it. The empty name matches any object name. Null
// comes back for a null button or one without such a child.
Game_Preb* Game_Preb::of(QWidget* option) {
    return option ? option->findChild<Game_Preb*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

// OptionIndex is read at the moment of the click, so Btn_Word_Next can renumber the options
// without connecting the buttons again.
void Game_Preb::WordCheckAns() {
    if (GameSty) GameSty->CheckAnswer(OptionIndex);
}

// ---- GameSystem ----------------------------------------------------------------------------

GameSystem::GameSystem(QWidget* screen, QWidget* wait)
    : QObject(screen), LoadingImage(wait), m_screen(screen) {
    setObjectName(QStringLiteral("GameSystem"));
    m_menu = need<QWidget>(screen, QStringLiteral("GameMenu"));
    const char* views[3] = {"Pronun_View", "Word_View", "Sentence_View"};
    const char* boxes[3] = {"Pronun_OptionBox", "Word_OptionBox", "Sentence_OptionBox"};
    // Here g counts from 0 for the arrays, while optionsOf and the other helpers take game types
    // from 1, hence g + 1 below.
    for (int g = 0; g < 3; ++g) {
        m_views[g] = need<QWidget>(screen, QString::fromLatin1(views[g]));
        NowQuestionIndexText[g] =
            need<QLabel>(screen, QStringLiteral("NowQuestionIndexText%1").arg(g));
        NextQuestion_View[g] = need<QWidget>(screen, QStringLiteral("NextQuestion_View%1").arg(g));
        QWidget* box = need<QWidget>(screen, QString::fromLatin1(boxes[g]));
        // This must stay a reference: the options are appended straight to the member list of the
        // game.
        QList<Game_Preb*>& options = optionsOf(g + 1);
        for (int k = 0; k < OptionCount; ++k) {
            auto* option = need<QPushButton>(box, QStringLiteral("Option%1").arg(k + 1));
            // The vocabulary game's options are pictures only; the others are named by their
            // texts.
            if (QLatin1String(boxes[g]) == QLatin1String("Word_OptionBox"))
                setAccessible(option, tr3(QStringLiteral("Picture %1"), QStringLiteral("圖片 %1"),
                                          QStringLiteral("图片 %1"))
                                          .arg(k + 1));
            auto* preb = new Game_Preb(option, this);
            preb->OptionIndex = k;
            options << preb;
        }
    }
    QuestionWord = need<QLabel>(screen, QStringLiteral("QuestionWord"));
    QuestionSentence = need<QLabel>(screen, QStringLiteral("QuestionSentence"));
    End_View = need<QWidget>(screen, QStringLiteral("End_View"));
    End_GameTypeText = need<QLabel>(screen, QStringLiteral("End_GameTypeText"));
    GetStarText = need<QLabel>(screen, QStringLiteral("GetStarText"));
    CorrectNumbersText = need<QLabel>(screen, QStringLiteral("CorrectNumbersText"));
    WrongNumbersText = need<QLabel>(screen, QStringLiteral("WrongNumbersText"));
    StarText = need<QWidget>(screen, QStringLiteral("StarText"));
    m_starRow = need<QLabel>(screen, QStringLiteral("StarRow"));
    Success_View = need<QWidget>(screen, QStringLiteral("Success_View"));
    Fail_View = need<QWidget>(screen, QStringLiteral("Fail_View"));
    Success_Anim = new PopAnimator(Success_View);
    Fail_Anim = new PopAnimator(Fail_View);
    Success_View->hide();
    Fail_View->hide();
    // The tool bar pointers stay null when the screen has no GoSenceTool; setToolBarShown tests
    // each one for that reason.
    if (GoSenceTool* menu = screen->findChild<GoSenceTool*>()) {
        ToolBar = need<QWidget>(screen, QStringLiteral("MenuBar"));
        ToolBarBG = menu->BG;
        ToolBarBtn = menu->BtnLayout;
    }

    // The mark sound has a player of its own, so playing it in showMark does not replace the
    // question's clip, which PlaySound and Word_PlaySound can play again.
    QuestionAudio = platform().media->createSoundPlayer(this);
    Word_QuestionAudio = platform().media->createSoundPlayer(this);
    AudioPlayer = platform().media->createSoundPlayer(this);
    RightSound = resourceSound(QStringLiteral(":/zuvo/sounds/right.mp3"));
    WrongSound = resourceSound(QStringLiteral(":/zuvo/sounds/wrong.mp3"));

    auto* playSound = need<QPushButton>(screen, QStringLiteral("PlaySoundBtn"));
    auto* wordSound = need<QPushButton>(screen, QStringLiteral("Word_QuestionSonudBtn"));
    for (QPushButton* b : {playSound, wordSound}) {
        b->setIcon(playerSprite(PlayerSprite::Speaker));
        b->setIconSize(QSize(48, 48));
    }
    connect(playSound, &QPushButton::clicked, this, &GameSystem::PlaySound);
    connect(wordSound, &QPushButton::clicked, this, &GameSystem::Word_PlaySound);
    using Next = void (GameSystem::*)();
    const Next next[3] = {&GameSystem::Btn_Pronun_Next, &GameSystem::Btn_Word_Next,
                          &GameSystem::Game_Sentence_Next};
    // The next views are held as plain widgets but must be push buttons: for anything else the
    // cast gives null and no click would be connected.
    for (int g = 0; g < 3; ++g)
        connect(qobject_cast<QPushButton*>(NextQuestion_View[g]), &QPushButton::clicked, this,
                next[g]);
    connect(need<QPushButton>(screen, QStringLiteral("EndReturnBtn")), &QPushButton::clicked, this,
            &GameSystem::ReturnLearning);
    connect(need<QPushButton>(screen, QStringLiteral("BackBtn")), &QPushButton::clicked, this,
            &GameSystem::ReturnLearning);
}

QWidget* GameSystem::gameView(int gameType) const {
    return gameType >= 1 && gameType <= 3 ? m_views[gameType - 1] : nullptr;
}

// Any type other than 1 and 2 falls through to the sentence list, as it does in optionsOf and
// hasRight, so callers must check the range first.
const JsonNode& GameSystem::listOf(int gameType) const {
    return gameType == 1 ? PronunJson : gameType == 2 ? WordJson : SentenceJson;
}

QList<Game_Preb*>& GameSystem::optionsOf(int gameType) {
    return gameType == 1 ? Pronun_Options : gameType == 2 ? Word_Options : Sentence_Options;
}

bool GameSystem::hasRight(int gameType) const {
    const ControllerSystem* s = ControllerSystem::instance();
    if (!s) return false;
    const Rights& r = s->UserRights;
    return (gameType == 1 ? r.gameType1 : gameType == 2 ? r.gameType2 : r.gameType3) != 0;
}

// The wait view is held by a QPointer, which turns null when the widget is destroyed, so a late
// reply can still call this. Raising it puts it above its siblings.
void GameSystem::showWait(bool on) {
    if (!LoadingImage) return;
    LoadingImage->setVisible(on);
    if (on) LoadingImage->raise();
}

void GameSystem::setToolBarShown(bool on) {
    if (ToolBarBG) ToolBarBG->setVisible(on);
    if (ToolBarBtn) ToolBarBtn->setVisible(on);
    if (ToolBar) ToolBar->setVisible(on);
}

// ---- Opening -------------------------------------------------------------------------------

void GameSystem::init() {
    // Meant to run once per screen: a second call would connect each menu button again and request
    // the lists again, while DownloadOK keeps counting.
    ControllerSystem* s = ControllerSystem::instance();
    if (!s) return;
    ResourePath = s->GetApiPath() + QStringLiteral("/games/");
    showWait(true);
    UnitBtnPronun = need<QPushButton>(m_screen, QStringLiteral("PronunBtn"));
    UnitBtnWord = need<QPushButton>(m_screen, QStringLiteral("WordBtn"));
    UnitBtnSentence = need<QPushButton>(m_screen, QStringLiteral("SentenceBtn"));
    QPushButton* buttons[3] = {UnitBtnPronun, UnitBtnWord, UnitBtnSentence};
    for (int g = 1; g <= 3; ++g) {
        QPushButton* b = buttons[g - 1];
        b->setVisible(hasRight(g));
        connect(b, &QPushButton::clicked, this, [this, g] { OpenGameSence(g); });
        setAccessible(b, gameName(g, sessionLanguage()));
    }
    // The three list addresses differ only in the game type at the end, 1 to 3, which is also the
    // number handed to listArrived.
    const QString base =
        s->GetApiPath() + QStringLiteral("/api/appGame/getDetail/") + s->NowUnit + '/';
    Pronunpath = base + '1';
    Wordpath = base + '2';
    Sentencepath = base + '3';
    const QString paths[3] = {Pronunpath, Wordpath, Sentencepath};
    apiCalling* api = apiCalling::instance();
    if (!api) return;
    for (int g = 1; g <= 3; ++g)
        api->Get(
            paths[g - 1], [this, g](const Reply& r) { listArrived(g, r); }, this);
}

void GameSystem::listArrived(int gameType, const Reply& reply) {
    const JsonNode list = readReply(reply, QStringLiteral("question list"));
    if (!list.isArray()) logWarning(QStringLiteral("Question list %1 is not a list").arg(gameType));
    (gameType == 1 ? PronunJson : gameType == 2 ? WordJson : SentenceJson) = list;
    // Replies may come in any order, and one that holds no list counts too, so a bad reply does
    // not keep the screen waiting. Only the third goes on.
    if (++DownloadOK < 3) return;
    ControllerSystem* s = ControllerSystem::instance();
    if (s && s->Progress_IsReturn && s->Progress_GameType != 0) {
        const int game = s->Progress_GameType;
        // The requested game is cleared before it is opened, so the request is used up even if
        // OpenGameSence turns it down. In that case GameType stays 0, unless a game was already
        // started from the menu, and the wait view is hidden below.
        s->Progress_GameType = 0;
        OpenGameSence(game);
    }
    // A game that began waits for its first question's media; the menu has nothing to wait for.
    if (GameType == 0) showWait(false);
}

void GameSystem::OpenGameSence(int GameIndex) {
    if (GameIndex < 1 || GameIndex > 3) return;
    if (listOf(GameIndex).count() == 0) return;
    // Hiding the menu buttons in init is not enough, because listArrived comes here without a
    // click on them.
    if (!hasRight(GameIndex)) {
        if (GoSenceTool* menu = GoSenceTool::instane()) menu->ShowNoRight();
        return;
    }
    CorrectNumbers = WrongNumbers = NowQuestionIndex = 0;
    setToolBarShown(false);
    showWait(true);
    GameType = GameIndex;
    m_menu->hide();
    End_View->hide();
    for (int g = 1; g <= 3; ++g)
        m_views[g - 1]->setVisible(g == GameIndex);
    NowTotalQuestions = listOf(GameIndex).count();
    // The questions keep their place in the list; only this list of indexes is shuffled. With 3
    // questions and the order 2, 0, 1, the first one shown is the list's third.
    RandmQustionNum = RandomQuestion(NowTotalQuestions);
    using Next = void (GameSystem::*)();
    const Next next[3] = {&GameSystem::Btn_Pronun_Next, &GameSystem::Btn_Word_Next,
                          &GameSystem::Game_Sentence_Next};
    (this->*next[GameIndex - 1])();
}

// ---- Random order --------------------------------------------------------------------------

QList<qint32> GameSystem::RandomQuestion(int Num) const {
    QList<qint32> order;
    for (int i = 0; i < Num; ++i)
        order << i;
    for (int i = 0; i + 1 < Num; ++i) {
        // The index drawn must lie between i and Num - 1, so places already settled are not
        // touched. With Num = 4 and draws 2, 1, 3 the order goes from 0 1 2 3 to 2 1 0 3, stays,
        // then ends as 2 1 3 0. For Num of 0 or 1 nothing is drawn.
        const int j = platform().device->randomInt(i, Num);
        if (j != i) order.swapItemsAt(i, j);
    }
    return order;
}

// Moves the buttons within their layout and leaves the list as it is, so a list position still
// names the same answer and NowCorrectAnswer stays valid. RandomOptionPos does the reverse.
void GameSystem::RandomOption(const QList<Game_Preb*>& Options) {
    int shown = 0;
    // isHidden tells whether the button itself was hidden; isVisible would also be false while a
    // parent is not shown, and would count too few.
    for (Game_Preb* o : Options)
        shown += o->button()->isHidden() ? 0 : 1;
    // The order covers positions 0 to shown - 1, so hidden options must stand at the end of the
    // list. With the fourth of four hidden, an order of 2, 0, 1 lays out the third, first, second
    // and then the fourth.
    const QList<qint32> order = RandomQuestion(shown);
    auto* box = qobject_cast<QBoxLayout*>(Options.value(0)->button()->parentWidget()->layout());
    if (!box) return;
    // Shown options take the first places in the shuffled order; a hidden one goes last.
    QList<QWidget*> placed;
    for (qint32 p : order)
        placed << Options[p]->button();
    for (Game_Preb* o : Options)
        if (o->button()->isHidden()) placed << o->button();
    // removeWidget only takes a button out of the layout and does not delete it. With all of them
    // out, appending them one by one gives exactly the order in placed.
    for (QWidget* w : placed)
        box->removeWidget(w);
    for (QWidget* w : placed)
        box->addWidget(w);
}

// Shuffles the list itself while the buttons keep their places on screen. Since Btn_Word_Next
// gives answer k + 1 to list entry k, the answers land on different buttons.
void GameSystem::RandomOptionPos(QList<Game_Preb*>& Options) {
    const QList<qint32> order = RandomQuestion(int(Options.size()));
    QList<Game_Preb*> shuffled;
    for (qint32 p : order)
        shuffled << Options[p];
    Options = shuffled;
}

// ---- Questions -----------------------------------------------------------------------------

bool GameSystem::beginQuestion() {
    QList<Game_Preb*>& options = optionsOf(GameType);
    for (Game_Preb* o : options) {
        o->button()->setEnabled(true);
        o->WrongImage->hide();
        o->RightImage->hide();
    }
    for (QWidget* n : NextQuestion_View)
        n->hide();
    m_answered = true; // answers wait until the question is on screen
    // Raising the serial also when the game is over makes replies still on their way for the last
    // question drop out.
    ++m_question;
    if (NowQuestionIndex >= NowTotalQuestions) {
        gameView(GameType)->hide();
        GoToEndSence();
        return false;
    }
    NowQuestionIndexText[GameType - 1]->setText(
        QStringLiteral("%1/%2").arg(NowQuestionIndex + 1).arg(NowTotalQuestions));
    // The index goes through the shuffled order. The "right" field counts from 1 and the option
    // lists from 0, so a "right" of 3 becomes 2.
    const JsonNode q = listOf(GameType)[RandmQustionNum[NowQuestionIndex]];
    NowCorrectAnswer = int(q["right"].toInt()) - 1;
    return true;
}

void GameSystem::Btn_Pronun_Next() {
    // The type is tested first because beginQuestion changes state: it locks answers and raises
    // the serial, and must not run for another game.
    if (GameType != 1 || !beginQuestion()) return;
    const JsonNode q = PronunJson[RandmQustionNum[NowQuestionIndex]];
    showWait(true);
    const int question = m_question;
    downloadAudio(ResourePath + q["question"].text(), this, [this, q, question](const Reply& r) {
        if (question != m_question) return;
        // A failed sound is only logged; the answers are still shown, so the game can go on.
        if (r.failed || !r.sound)
            logWarning(QStringLiteral("Question sound failed: ") +
                       (r.failed ? r.error : QStringLiteral("not MPEG audio")));
        else
            QuestionAudio->setClip(r.sound);
        // Each button is shown again first, since the question before may have hidden the last
        // one.
        for (int k = 0; k < Pronun_Options.size(); ++k) {
            Pronun_Options[k]->button()->show();
            Pronun_Options[k]->OptionText->setText(q[QStringLiteral("ans%1").arg(k + 1)].text());
        }
        // When the last two texts are equal, the last option is hidden, so "a", "b", "c", "c"
        // offers three choices. This has to come before RandomOption, which counts the options
        // still shown.
        const int last = int(Pronun_Options.size()) - 1;
        if (last > 0 && Pronun_Options[last]->OptionText->text() ==
                            Pronun_Options[last - 1]->OptionText->text())
            Pronun_Options[last]->button()->hide();
        RandomOption(Pronun_Options);
        // Clicks count only from here, when texts and places belong to the new question.
        m_answered = false;
        showWait(false);
    });
}

void GameSystem::Btn_Word_Next() {
    if (GameType != 2 || !beginQuestion()) return;
    const JsonNode q = WordJson[RandmQustionNum[NowQuestionIndex]];
    showWait(true);
    const int question = m_question;
    // The last four characters tell a sound from a word: "cat.mp3" gives ".mp3" and is downloaded,
    // while "cat" is shown as text.
    TempString = Right(q["question"].text(), 4);
    Word_QuestionSonud = need<QWidget>(m_screen, QStringLiteral("Word_QuestionSonudBtn"));
    Word_QuestionWord = need<QWidget>(m_screen, QStringLiteral("Image (2)"));
    Word_QuestionSonud->show();
    Word_QuestionWord->show();
    // Shared by both kinds of question: a word calls it at once, a sound only after its download
    // ends, well or not. The serial is therefore tested here and again in each picture reply.
    auto pictures = [this, q, question] {
        if (question != m_question) return;
        NowLoadImageNum = 0;
        RandomOptionPos(Word_Options);
        for (int k = 0; k < Word_Options.size(); ++k) {
            Game_Preb* o = Word_Options[k];
            o->button()->show();
            // After the shuffle each option is renumbered to its new list place, which is what
            // CheckAnswer compares with the click and with NowCorrectAnswer.
            o->OptionIndex = k;
            // The old picture is dropped and its label shrunk to nothing, so it cannot be taken
            // for the new question's while the download runs or after it fails.
            o->OptionImage->clear();
            o->OptionImage->setFixedSize(0, 0);
            const QString path = q[QStringLiteral("ans%1").arg(k + 1)].text();
            downloadTexture(ResourePath + path, o, [this, o, question](const Reply& r) {
                if (question != m_question) return;
                if (r.failed || r.picture.isNull()) {
                    logWarning(QStringLiteral("Option picture failed: ") +
                               (r.failed ? r.error : QStringLiteral("not a picture")));
                } else {
                    const QSizeF fit = fitGamePicture(r.picture.size());
                    const QSize shown(qRound(fit.width()), qRound(fit.height()));
                    o->OptionImage->setFixedSize(shown);
                    o->OptionImage->setPixmap(QPixmap::fromImage(
                        r.picture.scaled(shown * o->OptionImage->devicePixelRatioF(),
                                         Qt::KeepAspectRatio, Qt::SmoothTransformation)));
                }
                if (++NowLoadImageNum == OptionCount) {
                    NowLoadImageNum = 0;
                    showWait(false);
                }
            });
        }
        m_answered = false;
        showWait(false);
    };
    if (TempString == QLatin1String(".mp3")) {
        Word_QuestionWord->hide();
        downloadAudio(ResourePath + q["question"].text(), this,
                      [this, pictures, question](const Reply& r) {
                          if (question != m_question) return;
                          if (r.failed || !r.sound)
                              logWarning(QStringLiteral("Question sound failed: ") +
                                         (r.failed ? r.error : QStringLiteral("not MPEG audio")));
                          else
                              Word_QuestionAudio->setClip(r.sound);
                          pictures();
                      });
    } else {
        Word_QuestionSonud->hide();
        QuestionWord->setText(q["question"].text());
        pictures();
    }
}

// Needs no download, so the whole question is set up in one go and the wait view from
// OpenGameSence is taken down at the end.
void GameSystem::Game_Sentence_Next() {
    if (GameType != 3 || !beginQuestion()) return;
    const JsonNode q = SentenceJson[RandmQustionNum[NowQuestionIndex]];
    QuestionSentence->setText(q["question"].text());
    for (int k = 0; k < Sentence_Options.size(); ++k) {
        Sentence_Options[k]->button()->show();
        Sentence_Options[k]->OptionText->setText(q[QStringLiteral("ans%1").arg(k + 1)].text());
    }
    RandomOption(Sentence_Options);
    m_answered = false;
    showWait(false);
}

void GameSystem::PlaySound() {
    if (QuestionAudio->clip()) QuestionAudio->play();
}

void GameSystem::Word_PlaySound() {
    if (Word_QuestionAudio->clip()) Word_QuestionAudio->play();
}

// ---- Answers and the end -------------------------------------------------------------------

void GameSystem::CheckAnswer(int OptionIndex) {
    // One answer per question: the marks stay, every option locks until the next question.
    if (m_answered || GameType < 1 || GameType > 3) return;
    m_answered = true;
    for (QWidget* n : NextQuestion_View)
        n->show();
    const QList<Game_Preb*>& options = optionsOf(GameType);
    for (int k = 0; k < options.size(); ++k) {
        Game_Preb* o = options[k];
        // Both tests find the clicked option: vocabulary numbers are renewed after each shuffle,
        // and the other games' lists keep the order the constructor numbered them in.
        const bool chosen = GameType == 2 ? o->OptionIndex == OptionIndex : k == OptionIndex;
        if (chosen) o->WrongImage->show();
        // The right option is marked whatever was chosen. With NowCorrectAnswer 2 and a click on
        // option 0, option 0 gets the wrong mark and option 2 the right one.
        if (k == NowCorrectAnswer) {
            // A right choice keeps both marks; the two share a place, the right one on top.
            o->RightImage->show();
            o->RightImage->raise();
        }
        o->button()->setEnabled(false);
    }
    const bool right = OptionIndex == NowCorrectAnswer;
    if (right)
        ++CorrectNumbers;
    else
        ++WrongNumbers;
    showMark(right);
    // The index moves on here and not in the next methods, so the "1/10" label stays with the
    // answered question until beginQuestion runs again.
    ++NowQuestionIndex;
}

void GameSystem::showMark(bool right) {
    AudioPlayer->stop();
    AudioPlayer->setClip(right ? RightSound : WrongSound);
    AudioPlayer->play();
    QWidget* view = right ? Success_View : Fail_View;
    (right ? Fail_View : Success_View)->hide();
    view->show();
    view->raise();
    (right ? Success_Anim : Fail_Anim)->SetTrigger(QStringLiteral("Start"));
    // Each mark takes a new number and its timer remembers it. If another answer is marked within
    // 0.45 seconds, the earlier timer finds a different number and leaves the newer mark alone.
    const int mark = ++m_mark;
    platform().scheduler->after(0.45, view, [this, view, mark] {
        if (mark == m_mark) view->hide();
    });
}

void GameSystem::GoToEndSence() {
    End_View->show();
    const int stars = gameStars(CorrectNumbers);
    const int lang = sessionLanguage();
    End_GameTypeText->setText(gameName(GameType, lang));
    GetStarText->setText(QString::number(stars));
    // Filled stars come first and hollow ones make up the five, so 3 stars give three filled and
    // two hollow.
    m_starRow->setText(QString(stars, QChar(0x2605)) + QString(5 - stars, QChar(0x2606)));
    const std::pair<QLabel*, int> counts[2] = {{CorrectNumbersText, CorrectNumbers},
                                               {WrongNumbersText, WrongNumbers}};
    for (const auto& [label, n] : counts) {
        // Replacing "##" uses the placeholder up, so the label's own text is set again first;
        // otherwise a later result would find nothing to replace.
        if (SetLanguage* l = SetLanguage::of(label)) l->SetLanguageText();
        label->setText(label->text().replace(QStringLiteral("##"), QString::number(n)));
    }
    showWait(false);
    const ControllerSystem* s = ControllerSystem::instance();
    if (s && s->Status == QLatin1String("Teacher")) {
        StarText->hide();
        return;
    }
    StarText->show();
    int values[3] = {0, 0, 0};
    // A game's stars go into the slot of its type and the others stay 0: 4 stars in vocabulary are
    // sent as 0, 4, 0.
    values[GameType - 1] = stars;
    uploadLearningRecord(RecordKind::Game, values[0], values[1], values[2]);
}

void GameSystem::ReturnLearning() {
    ControllerSystem* s = ControllerSystem::instance();
    if (!s) return;
    // Set before the screen change, so the flag is already in place when the next screen is
    // opened.
    s->skipUnitSelect = true;
    const QString target =
        QString::fromLatin1(s->Progress_IsReturn ? ScreenName::Progress : ScreenName::Learning);
    if (GoSenceTool* menu = GoSenceTool::instane()) menu->GoToSence_CanReturn(target);
}

} // namespace zuvo
