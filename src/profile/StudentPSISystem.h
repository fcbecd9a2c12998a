#pragma once
// The student page of personal info (and the screen's opening, which hands a teacher over to
// the teacher page): name, school, class and course, photo, stars, language, FAQ.
#include "PersonalInfoPage.h"

namespace zuvo {

class TeacherPSISystem;

class StudentPSISystem : public PersonalInfoPage {
    Q_OBJECT
  public:
    StudentPSISystem(QWidget* page, TeacherPSISystem* teacher, QWidget* screen, QWidget* loading);

    // The screen opening: the student page, or the teacher page for a teacher.
    void Open();
    void Init();
    void OpenFAQ();
    void OpenReward();

    QLabel* SchoolText = nullptr;
    QLabel* ClassText = nullptr;
    QLabel* StarTotalText = nullptr;
    QLabel* StarConvertText = nullptr;
    QLabel* StarRemainText = nullptr;
    QWidget* TeacherSence = nullptr;

  private:
    void Update_MainPage();
    void DownLoadStars();
    TeacherPSISystem* m_teacher;
};

} // namespace zuvo
