#pragma once
// The quiz games "Game": phonics (hear a sound, choose the text), vocabulary (see a word or hear
// a sound, choose the picture) and sentence patterns (read a sentence, choose the text). The
// three question lists load when the screen opens; questions and options come in random order
// from the app's one random source; the end view counts right and wrong answers and gives
// 1 to 5 stars, which a student uploads as a learning record.
#include "app/JsonNode.h"
#include "platform/Http.h"
#include <QLabel>
#include <QObject>
#include <QPointer>
#include <QPushButton>
#include <QSizeF>
#include <array>

namespace zuvo {

class GameSystem;
class SoundPlayer;
class PopAnimator;

// Stars of a finished game from its right answers: 0-3 → 1, 4-5 → 2, 6-7 → 3, 8-9 → 4, 10+ → 5.
int gameStars(int correct);
// A vocabulary picture's shown size: fitted into 133.3 × 155.5 keeping its aspect, never enlarged.
QSizeF fitGamePicture(QSizeF picture);
// The last `length` characters of `param` (all of it when shorter).
QString Right(const QString& param, int length);
// The game's name as the end view shows it (1 Phonics, 2 Vocabulary, 3 Sentence Patterns).
QString gameName(int gameType, int language);

// One answer option: its widgets and its place in its game's option array.
class Game_Preb : public QObject {
    Q_OBJECT
  public:
    Game_Preb(QPushButton* option, GameSystem* game);
    static Game_Preb* of(QWidget* option);

    QPushButton* button() const { return m_button; }
    void WordCheckAns();

    QLabel* OptionText = nullptr;
    qint32 OptionIndex = 0;
    QLabel* OptionImage = nullptr;
    GameSystem* GameSty = nullptr;
    QWidget* WrongImage = nullptr;
    QWidget* RightImage = nullptr;

  private:
    QPushButton* m_button;
};

class GameSystem : public QObject {
    Q_OBJECT
  public:
    static constexpr int OptionCount = 4;

    // `screen` carries the game layout; `wait` is the screen's wait view.
    GameSystem(QWidget* screen, QWidget* wait);

    void init();
    void OpenGameSence(int GameIndex);
    void Btn_Pronun_Next();
    void Btn_Word_Next();
    void Game_Sentence_Next();
    void PlaySound();
    void Word_PlaySound();
    void CheckAnswer(int OptionIndex);
    void GoToEndSence();
    void ReturnLearning();

    // Fisher-Yates over 0 .. Num-1 with the app's random source.
    QList<qint32> RandomQuestion(int Num) const;
    void RandomOption(const QList<Game_Preb*>& Options);
    void RandomOptionPos(QList<Game_Preb*>& Options);

    JsonNode PronunJson, WordJson, SentenceJson;
    qint32 DownloadOK = 0;
    QString Pronunpath, Wordpath, Sentencepath;
    QString ResourePath;
    QPushButton* UnitBtnPronun = nullptr;
    QPushButton* UnitBtnWord = nullptr;
    QPushButton* UnitBtnSentence = nullptr;
    qint32 GameType = 0;
    QList<qint32> RandmQustionNum;
    qint32 NowQuestionIndex = 0;
    qint32 NowTotalQuestions = 0;
    qint32 NowCorrectAnswer = 0;
    qint32 CorrectNumbers = 0;
    qint32 WrongNumbers = 0;
    QString TempString;
    qint32 NowLoadImageNum = 0;
    QList<Game_Preb*> Pronun_Options, Word_Options, Sentence_Options;
    SoundPlayer* QuestionAudio = nullptr;
    SoundPlayer* Word_QuestionAudio = nullptr;
    QLabel* QuestionWord = nullptr;
    QLabel* QuestionSentence = nullptr;
    QWidget* Word_QuestionSonud = nullptr;
    QWidget* Word_QuestionWord = nullptr;
    std::array<QWidget*, 3> NextQuestion_View{};
    std::array<QLabel*, 3> NowQuestionIndexText{};
    SoundPlayer* AudioPlayer = nullptr;
    std::shared_ptr<const SoundClip> RightSound, WrongSound;
    QWidget* Success_View = nullptr;
    QWidget* Fail_View = nullptr;
    PopAnimator* Success_Anim = nullptr;
    PopAnimator* Fail_Anim = nullptr;
    QWidget* End_View = nullptr;
    QLabel* End_GameTypeText = nullptr;
    QLabel* GetStarText = nullptr;
    QLabel* CorrectNumbersText = nullptr;
    QLabel* WrongNumbersText = nullptr;
    QWidget* StarText = nullptr;
    QWidget* ToolBar = nullptr;
    QWidget* ToolBarBG = nullptr;
    QWidget* ToolBarBtn = nullptr;
    QPointer<QWidget> LoadingImage;

    QWidget* menuView() const { return m_menu; }
    bool answered() const { return m_answered; }

  private:
    QWidget* gameView(int gameType) const;
    const JsonNode& listOf(int gameType) const;
    QList<Game_Preb*>& optionsOf(int gameType);
    bool hasRight(int gameType) const;
    bool beginQuestion(); // false once the game is over
    void listArrived(int gameType, const Reply& reply);
    void showWait(bool on);
    void showMark(bool right);
    void setToolBarShown(bool on);

    QWidget* m_screen;
    QWidget* m_menu = nullptr;
    std::array<QWidget*, 3> m_views{};
    QLabel* m_starRow = nullptr;
    bool m_answered = false;
    int m_question = 0; // the shown question's serial: replies for an earlier one are dropped
    int m_mark = 0;     // the latest right/wrong mark, which alone may hide itself
};

} // namespace zuvo
