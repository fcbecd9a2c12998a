#pragma once
// The teacher page of personal info: name, school and class, photo, language.
#include "PersonalInfoPage.h"
#include <QPointer>

namespace zuvo {

class TeacherPSISystem : public PersonalInfoPage {
    Q_OBJECT
  public:
    TeacherPSISystem(QWidget* page, QWidget* screen, QWidget* loading);
    ~TeacherPSISystem() override;
    static TeacherPSISystem* instance() { return s_instance.data(); }

    void Init();

    QLabel* SelectSchoolText = nullptr;
    QLabel* SelectClassText = nullptr;
    QWidget* ToolImage = nullptr;
    QPushButton* ToolBtn = nullptr;

  private:
    static QPointer<TeacherPSISystem> s_instance;
};

} // namespace zuvo
