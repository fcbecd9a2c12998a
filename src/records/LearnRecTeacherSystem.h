#pragma once
// The teacher view of the learning-record screen: a tool menu leading to the class roster and
// one student's learning record, the class sign-in times, reward stars (class list,
// redemption, history and its correction), grade input, the class grade search and the
// personal grade report.
#include "LearnRecTeachPreb.h"
#include "StudentRecord.h"
#include "app/JsonNode.h"
#include "platform/Http.h"
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QPushButton>
#include <QWidget>

namespace zuvo {

class LearnRecTeacherSystem : public QObject {
    Q_OBJECT
  public:
    // Builds the teacher pages into `teacherSence`; `record` shows one student's learning
    // record, its pages are moved into the student-record page. `loading` is the wait view.
    LearnRecTeacherSystem(QWidget* teacherSence, QWidget* loading, StudentRecord* record);
    ~LearnRecTeacherSystem() override;

    // The live controller; row buttons reach it through here.
    static QPointer<LearnRecTeacherSystem> instance;

    // Frame, roster, student record, log times.
    void DownLoadRate();
    void GetRate(const Reply& result);
    void DownloadSelectStudent();
    void OpenSelectStudent(const Reply& result);
    void OpenStudentRecord(int StudentIndex);
    void StudentRecord_ChangeItem(int TargetUnit);
    void StudentRecord_LoadUnit(int Indxe);
    void DownloadClassRecord();
    void OpenClassRecord(const Reply& result);
    void Clear(int ClearView);
    // Waiting routine: the photo of a student (photo query, then the picture) into `Image`;
    // `holder`, when given, keeps the picture for pages that show it again.
    void DownloadPhoto(const QString& Path, QLabel* Image, LearnRecTeachPreb* holder = nullptr);
    // Shows the tool menu again and hides every page.
    void OpenToolMenu();

    // Reward stars.
    void DowloadRewardStar_AllStudent();
    void OpenRewardStar(const Reply& result);
    void GetStudentStar(LearnRecTeachPreb* Student);
    void OpenReward_View(int StudentId);
    void CheckRewardInput();
    void RewardStarBtn();
    void OpenRewardRecord();
    void RewardRecordBack();
    // A history row's confirmed correction of `wanted` stars (above 0): checks it against what
    // the entry redeemed plus what remains, then sends it.
    void CorrectRedemption(LearnRecTeachPreb& entry, qint64 wanted, const QString& typed);
    void UploadFixStars(int Id, const QString& Stars);

    // 5.2
    QString StudentId;
    QString StudentPWD; // memory only, never logged
    float HomeWorkRate = 0, OLTRate = 0, QuizRate = 0, TestRate = 0;
    QList<QWidget*> SelectStudentItem;
    QList<QWidget*> ClassRecordItem;
    QString filepath;
    // 5.3
    JsonNode AllStudentJSON;
    QList<QWidget*> RewardStarItem;
    QList<QWidget*> RewardRecordItem;
    QPointer<QWidget> NowStudentPreb;

    // Widgets.
    QWidget* ToolImage = nullptr;
    QWidget* ToolBtn = nullptr;
    QLabel* HomeworkRateText = nullptr;
    QLabel* HeartingRateText = nullptr;
    QLabel* QuizRateText = nullptr;
    QLabel* ExamRateText = nullptr;
    QWidget* PresonalRecord_View = nullptr;
    QWidget* SelectStudent_Content = nullptr;
    QWidget* StudentRecord_View = nullptr;
    QLabel* StudentPhoto = nullptr;
    QLabel* StudentNameText = nullptr;
    QLabel* StudentNameText2 = nullptr;
    QWidget* ClassRecord_View = nullptr;
    QWidget* ClassRecord_Content = nullptr;
    QWidget* RewardStar_View = nullptr;
    QWidget* RewardStar_Content = nullptr;
    QWidget* Reward_View = nullptr;
    QLabel* Reward_Photo = nullptr;
    QLabel* Reward_Name = nullptr;
    QLabel* Reward_Name2 = nullptr;
    QLabel* Reward_StarAmount = nullptr;
    QLineEdit* Reward_InputPoint = nullptr;
    QWidget* RewardRecord_View = nullptr;
    QLabel* RewardRecord_Name = nullptr;
    QLabel* RewardRecord_Amount = nullptr;
    QWidget* RewardRecord_Content = nullptr;
    QWidget* LoadingImage = nullptr;

  private:
    void showWait();
    void hideWait();
    // False (and the no-right notice) when the right is 0.
    bool allowed(int right, const char* name);
    // Starts a tool function: the menu goes, replies of the function left are dropped.
    int startPage();
    void showPage(QWidget* page);
    // GET through the shared requester; a failed request runs nothing. The reply is dropped
    // when the teacher has moved to another function meanwhile.
    void getForPage(const QString& url, const QString& what,
                    void (LearnRecTeacherSystem::*handler)(const Reply&));
    QList<QWidget*>* list(int code, QWidget** content);
    LearnRecTeachPreb* starRow() const;
    QString rosterUrl() const;

    StudentRecord* m_record;
    QList<QWidget*> m_pages;
    int m_pageTicket = 0;
    int m_historyTicket = 0;
    QHash<QLabel*, int> m_photoTicket;
};

} // namespace zuvo
