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
#include <functional>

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
    // A history row's confirmed correction of `wanted` stars (above 0, read from `typed`):
    // checks it against what the entry redeemed plus what remains, then sends `typed`.
    void CorrectRedemption(LearnRecTeachPreb& entry, qint64 wanted, const QString& typed);
    void UploadFixStars(int Id, const QString& Stars);

    // Grade view: grade input (0) and the class grade search (1).
    void OpenGradeInput(int Index);
    void GradeInputGetCourse(const Reply& result);
    void GradeInput_SetGradeType(int Index);
    void GradeInput_SetUnit(int Index);
    void GradeInput_UpdateBook();
    void GradeInput_SelectBook(int Index);
    void DownloadClassScore(const Reply& result);
    void GradeInput_SetStudent(int Index);
    void SetSocre();
    void SelectAllMembers();
    void SaveScore();
    void ClassGrade_SetGradeType(int Index);
    void ClassGrade_UpdateBook();
    void ClassGrade_UpdateSemesterGrade(const Reply& result);
    void ClassGrade_SelectBook(int Index);
    void ClassGrade_SelectSemesterGrade(int Index);
    void DownloadClassAverageGrade(const Reply& result);
    void DownloadClassSemesterGrade(const Reply& result);
    // Runs `leave` at once, or once the teacher agreed to drop score edits not saved yet.
    void GuardEdits(std::function<void()> leave);
    bool hasUnsavedScores() const { return m_unsavedScores; }

    // Personal grade report.
    void DownloadSelectStudent2();
    void OpenPersonalGrade_Select(const Reply& result);
    void OpenPersonalGrade(int StudentIndex);
    void PersonalGradeGetCourse(const Reply& result);
    void PersonalGrade_SetGradeType(int Index);
    void PersonalGrade_UpdateSemesterBarList(const Reply& result);
    void PersonalGrade_SetCourse(int Index);
    void PersonalGrade_UpdateMainContent(const Reply& result);
    void PersonalGrade_UpdateSemesterContent(const Reply& result);

    // Class roster and a student's records.
    QString StudentId;
    QString StudentPWD; // memory only, never logged
    float HomeWorkRate = 0, OLTRate = 0, QuizRate = 0, TestRate = 0;
    QList<QWidget*> SelectStudentItem;
    QList<QWidget*> ClassRecordItem;
    QString filepath;
    // Reward stars.
    JsonNode AllStudentJSON;
    QList<QWidget*> RewardStarItem;
    QList<QWidget*> RewardRecordItem;
    QPointer<QWidget> NowStudentPreb;
    // Grade input and class grades.
    qint32 InputOrSearch = 0;
    JsonNode CourseJson;
    qint32 GradeTypeIndex = 0;
    qint32 GD_UnitIndex = 0;
    qint32 NowCourseId = 0;
    qint32 NowLessonId = 0;
    qint32 BookIndex = 0;
    qint32 StudentIndex = 0;
    QString TempString;
    JsonNode NowBookJson;
    bool SelectAll = false;
    QString BookPath;
    QList<QWidget*> GradeInputUnit;
    QList<QWidget*> GradeInputBook;
    QList<QWidget*> GradeInputItem;
    // The class grade search fills the grade view's own lists; these stay empty.
    QList<QWidget*> ClassGradeReport, ClassGradeBook, ClassGradeItem;
    // Personal and class grade reports.
    JsonNode ReportJson;
    JsonNode SemesterJson;
    qint32 ReportIndex = 0;
    QList<QWidget*> PersonalGrade_SelectItem;
    QList<QWidget*> PersonalGradeReport;
    QList<QWidget*> PersonalGradeItem;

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
    // Grade view.
    QWidget* GradeInput_View = nullptr;
    QLabel* GradeInput_Title = nullptr;
    QList<QPushButton*> AllGradeType;
    QList<QWidget*> AllGradeTypeImage;
    QWidget* GradeInput_UnitView = nullptr;
    QLabel* NowUnitName = nullptr;
    QWidget* GradeInput_UnitSelectView = nullptr;
    QWidget* GradeInput_UnitContent = nullptr;
    QWidget* GradeInputBook_View = nullptr;
    QWidget* GradeInput_BookContent = nullptr;
    QWidget* GradeInputMainContent_View = nullptr;
    QWidget* GradeInput_Content = nullptr;
    QWidget* GradeInputSemesterGrade_View = nullptr;
    QWidget* GradeInputNowLesson_View = nullptr;
    QLabel* GradeInputNowLesson_Text = nullptr;
    QWidget* GradeInput_SaveBG = nullptr;
    QWidget* GradeInput_SearchTitleBG = nullptr;
    QWidget* GradeInput_InputTitleBG = nullptr;
    QWidget* GradeInput_Shdow = nullptr;
    QWidget* GradeInput_Shdow2 = nullptr;
    QWidget* GradeInput_SelectBook_Rect = nullptr;
    QWidget* GradeInput_Main_Rect = nullptr;
    QWidget* GradeInput_Main_BG = nullptr;
    QWidget* GradeInputScore_View = nullptr;
    QLabel* GradeInputScore_Photo = nullptr;
    QLabel* GradeInputScore_Name = nullptr;
    QLineEdit* GradeInputScore_Input = nullptr;
    QWidget* GradeInput_DiscardView = nullptr;
    // Personal report.
    QWidget* PersonalGrade_View = nullptr;
    QWidget* PersonalGrade_Select_View = nullptr;
    QWidget* PersonalGrade_Select_Content = nullptr;
    QWidget* PersonalGrade_Main_View = nullptr;
    QLabel* PersonalGrade_Photo = nullptr;
    QLabel* PersonalGrade_Name = nullptr;
    QList<QPushButton*> PersonalGrade_AllGradeType;
    QList<QWidget*> PersonalGrade_AllGradeTypeImage;
    QLabel* PersonalGrade_NowReportName = nullptr;
    QWidget* PersonalGrade_SelectReportView = nullptr;
    QWidget* PersonalGrade_ReportContent = nullptr;
    QWidget* PersonalGradeMainTitle = nullptr;
    QLabel* PersonalGradeMainTitleText = nullptr;
    QWidget* PersonalGradeMainContent_View = nullptr;
    QWidget* PersonalGrade_Content = nullptr;
    QWidget* PersonalGradeSemesterGrade_View = nullptr;
    QLabel* TotalScore = nullptr;

  protected:
    // Holds back a tap on the menu bar while score edits are not saved.
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void lookUpRosterAndStars(QWidget* framePages, QWidget* starPages);
    void connectTools(QWidget* teacherSence, QWidget* framePages, QWidget* starPages);
    void buildGradePages(QWidget* host);
    void buildReportPages(QWidget* host);
    // Book list or student list in the grade view.
    void showGradeList(bool students);
    void setReportsCaption(bool search);
    QString classScoresUrl(bool withLesson) const;
    void fillSearchRows(const Reply& result);
    // The rows of the book list and the score list, and the choice of a book.
    void addBookRow(int courseId, int lessonId, const QString& name);
    void addCourseBooks(bool withReviews);
    void chooseBook(int Index);
    LearnRecTeachPreb* addScoreRow(QWidget* row, int i, const JsonNode& e);
    // A row of the class: its name, position, colour, number and the student's two names.
    LearnRecTeachPreb* studentRow(QWidget* row, const QString& name, int i, const JsonNode& e);
    // A choice of the personal grade report list, named `name`.
    LearnRecTeachPreb* addReportChoice(const QString& name);
    // GET for the grade view or the report; the reply is dropped once another row, type,
    // unit or student was chosen (the ticket moved on).
    void getForTicket(const QString& url, int* ticket, const QString& what,
                      void (LearnRecTeacherSystem::*handler)(const Reply&));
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
    int m_gradeTicket = 0;
    int m_reportTicket = 0;
    bool m_unsavedScores = false;
    std::function<void()> m_pendingLeave;
};

} // namespace zuvo
