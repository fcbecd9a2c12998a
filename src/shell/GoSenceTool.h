#pragma once
// The bottom menu bar every section screen carries: five tabs, the user's photo, the unread
// badge, and the shared no-right notice any screen can show.
#include <QLabel>
#include <QObject>
#include <QPointer>
#include <QPushButton>
#include <array>

class QHBoxLayout;

namespace zuvo {

// Tabs in menu order. The members' names as the school writes them: 進度表, 英語學習, 訊息,
// 學習紀錄, 校園活動.
// The tab a screen's menu marks as current. A page that is none of the five (personal info)
// marks none: every tab stays tappable there and none lights up.
enum class Btn {
    None = -1,
    Schedule = 0,
    EnglishLearning = 1,
    Messages = 2,
    LearningRecord = 3,
    CampusActivities = 4
};

// Screen names behind the tabs and the photo.
namespace ScreenName {
inline const char* const Login = "Login";
inline const char* const Loading = "LodingSence";
inline const char* const SelectSubject = "SelectSubject";
inline const char* const Progress = "Progress";
inline const char* const Learning = "Learning";
inline const char* const Messages = "Message";
inline const char* const LearningRecord = "LearningRecord";
inline const char* const CampusActivities = "CampusActivity";
inline const char* const PersonalInfo = "PersonalInfo";
inline const char* const AudioCast = "AudioCast";
inline const char* const VideoCast = "VideoCast";
inline const char* const VideoEBook = "VideoEBook";
inline const char* const Game = "Game";
} // namespace ScreenName

QString tabScreenName(Btn tab);

class GoSenceTool : public QObject {
    Q_OBJECT
  public:
    // Builds the bar at the bottom of `screen` (objectName "MenuBar") for the screen's own tab.
    GoSenceTool(QWidget* screen, Btn selectedTab);
    ~GoSenceTool() override;

    static GoSenceTool* instane() { return s_instane.data(); }

    // Menu opening, in order: wait view, photo, stay time, student labels, badge, tabs, size.
    void Open();
    void GoToSence(const QString& SceneName);
    void GoToSence_CanReturn(const QString& SceneName);
    void UpdateBtnList();
    void ChangeView();
    // Shows the shared no-right notice.
    void ShowNoRight();

    Btn SelectedTab;
    std::array<QPushButton*, 5> AllBtn{};
    std::array<QLabel*, 5> BtnText{};
    std::array<QLabel*, 5> BtnText2{};
    QPushButton* HeadShot = nullptr;
    QWidget* PromptMessage = nullptr;
    QLabel* PremptMessageText = nullptr;
    QWidget* NoRightPrompt = nullptr;
    QWidget* BG = nullptr;
    QWidget* BtnLayout = nullptr;
    QPointer<QWidget> LoadingImage;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void load(const QString& name, bool keepReturnMark);
    void placeBadge();
    void addTab(int i, QHBoxLayout* row);
    void buildNoRightPrompt(QWidget* screen);
    static QPointer<GoSenceTool> s_instane;
    QWidget* m_screen;
    int m_drawnHeight = 76;           // the drawn bar, without the touch reach above it
    QWidget* m_badgeHolder = nullptr; // follows the bar's visibility
    std::array<QLabel*, 5> m_tabIcons{};
};

} // namespace zuvo
