#pragma once
// The row class of every list of the teacher view (roster, log times, stars, star history,
// grade rows, report lines). One class serves all lists; a row carries only the parts its
// template has, the others stay null.
#include "app/ClassRoster.h"
#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QObject>
#include <QPointer>
#include <QWidget>

namespace zuvo {

class LearnRecTeachPreb : public QObject {
    Q_OBJECT
  public:
    // Attaches to `row` and binds the row buttons its template has to the controller.
    explicit LearnRecTeachPreb(QWidget* row);
    static LearnRecTeachPreb* of(const QWidget* row);
    QWidget* row() const { return m_row; }

    int Index = 0;
    QString StudentID;
    QString StudentPWD; // memory only, never logged
    QString ChineseName;
    QString EnglishName;
    QLabel* IndexText = nullptr;
    QLabel* NameText = nullptr;
    QLabel* Name2Text = nullptr;
    QLabel* StudentPhoto = nullptr;
    QLabel* LoginLastData = nullptr;
    QLabel* TotalTime = nullptr;
    QLabel* AllStarText = nullptr;
    QLabel* RedeemedText = nullptr;
    QLabel* RemainingText = nullptr;
    QLabel* RewardDate = nullptr;
    QLabel* RewardAmount = nullptr;
    QWidget* RewardAmountObj = nullptr;
    QWidget* FixBtn = nullptr;
    QLineEdit* FixInput = nullptr;
    QWidget* FixConfirm = nullptr;
    int UnitId = 0;
    int lessonCount = 0;
    int CourseId = 0;
    int LessonId = 0;
    QLabel* Score = nullptr;
    QAbstractButton* IsSelectToggle = nullptr;
    QWidget* EditBtn = nullptr;
    int reportId = 0;
    QLabel* GradeText = nullptr;
    QLabel* GradeScore = nullptr;
    // The picture the photo routine last put into `StudentPhoto` (null until one arrived).
    QImage photo;

    // Row buttons: each hands the row's `Index` to the controller.
    void OpenStudentRecord_Teacher();
    void OpenRewadViewBtn();
    void SelectUnit();
    void SelectBook();
    void SelectStudentEdit();
    void PersonalGrade_SelectStudent();
    void PersonalGrade_SelectCourse();
    // Star-history rows correct their own entry.
    void OpenRewardFixStars();
    void UploadRewardFixStars();

  private:
    QWidget* m_row;
};

// A roster row of student `st`, the `index`-th of its list: named `name` and its number from 1,
// bound to the student, in its alternate row colour.
LearnRecTeachPreb* bindRosterRow(QWidget* row, const QString& name, int index,
                                 const RosterStudent& st);

} // namespace zuvo
