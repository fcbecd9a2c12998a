#pragma once
// The progress schedule ("Progress"): the course's units one at a time, the lessons of the
// shown unit, and the chosen lesson's three pages (course content, homework, games), whose
// entries lead into the audio player, the quiz games or a web page and come back here.
#include "app/JsonNode.h"
#include <QLabel>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWidget>
#include <array>
#include <functional>

namespace zuvo {

class ControllerSystem;

class ProgressPreb;
struct Reply;

class ProgressSystem : public QObject {
    Q_OBJECT
  public:
    // `layout` holds the screen's widgets (Progress.ui); `wait` is the screen's wait view.
    ProgressSystem(QWidget* screen, QWidget* layout, QWidget* wait);
    ~ProgressSystem() override;
    static ProgressSystem* instance() { return s_instance.data(); }

    void Open();
    void LoadUnit(int Index);
    void LastUnitBtn();
    void NextUnitBtn();
    void LoadLesson(int Index);
    void ChangePage(int Index);
    void OpenSelectAudio(const QStringList& AudioName_List, const QList<int>& CourseId_List,
                         const QList<int>& Sound_List, const QList<int>& SoundData_List,
                         const QString& BookName);
    void GotoAudioCastBtn(const QString& AudioId, int Course_Id, int SoundList_Id, int Sound_Id,
                          const QString& bookName);
    void GotoAudioListBtn(int UnitId);
    void GotoGameBtn(int GameType);
    void GotoHttpBtn(const QString& Url);
    void GotoQuizBtn(const QString& Url);

    // Fills "[SID]" with the account and "[SPW]" with the password, each percent-encoded so
    // that neither can change the rest of the address.
    static QString FillSignIn(QString url);

    JsonNode ProgressUnitJson;
    JsonNode ProgressLessonJson;
    QString filepath;
    int Unit_Id = 0;
    int NowUnitCount = 0;
    int NowUnitIndex = 0;
    int NowLessonCount = 0;
    int NowLessonIndex = 0;
    QString NowLessonName;
    QPointer<QWidget> NowLessonBtn;
    QString BookName = QStringLiteral("THC01");
    QLabel* UnitText = nullptr;
    QList<QWidget*> AllLessonItem, AllCourseItem, AllListeningItem, AllWritingItem, AllGameItem,
        AllSelectAudioItem;
    QWidget* LessonContent = nullptr;
    QWidget* Course_Content = nullptr;
    QWidget* ListeningContent = nullptr;
    QWidget* WritingContent = nullptr;
    QWidget* GameContent = nullptr;
    QWidget* SelectAudio_Content = nullptr;
    QWidget* Course_Page = nullptr;
    QWidget* HomeWork_Page = nullptr;
    QWidget* Game_Page = nullptr;
    QLayout* HomeWorkLayout = nullptr;
    QLabel* CourseReminderText = nullptr;
    QWidget* Reminder = nullptr;
    QLabel* ReminderText = nullptr;
    std::array<QWidget*, 3> ShowBg{};
    std::array<QPushButton*, 3> PageBtn{};
    std::array<QWidget*, 3> PageBtnText1{};
    std::array<QWidget*, 3> PageBtnText2{};
    QWidget* SelectAudioTool = nullptr;
    QWidget* LoadingImage = nullptr;

  private:
    // Leaves for `screen` with what `fill` hands over, marked to return to this lesson.
    void handOver(const char* screen, const std::function<void(ControllerSystem&)>& fill);
    void OnUnitList(const Reply& reply);
    void OnLessonDetail(const Reply& reply);
    void BuildCoursePage(const JsonNode& group);
    void BuildHomeworkPage(const JsonNode& group);
    void BuildGamesPage(const JsonNode& group);
    JsonNode LastGroup(int groupIndex) const;
    ProgressPreb* AddPageRow(QWidget* content, const JsonNode& entry, const QString& heading,
                             const QString& name);
    void ClearRows(QList<QWidget*>& rows);
    void ShowWait(bool shown);

    static QPointer<ProgressSystem> s_instance;
    QWidget* m_screen;
    QPushButton* m_lastUnit = nullptr;
    QPushButton* m_nextUnit = nullptr;
    QLabel* m_chooserBook = nullptr;
};

} // namespace zuvo
