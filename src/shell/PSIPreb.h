#pragma once
// One row of the selection list: a student's course, or a teacher's school-class-course.
// Tapping it hands the row's values to the live SelectSubject.
#include <QLabel>
#include <QPushButton>
#include <QWidget>

namespace zuvo {

class PSIPreb : public QWidget {
    Q_OBJECT
  public:
    enum class Kind { Student, Teacher };
    // Builds the row from its template (SelectSubject_Preb or SelectSchool_Preb).
    PSIPreb(Kind kind, QWidget* parent);

    int Index = 0;
    int Status = 0;
    QString SchoolCode;
    QString ClassCode;
    QString School;
    QString Class;
    QString Subject;
    QString UserType;
    QLabel* Name = nullptr;
    QLabel* Name2 = nullptr;
    QLabel* Name3 = nullptr;
    QPushButton* SelectSubjectBtn = nullptr; // student rows
    QPushButton* SelectSchoolBtn = nullptr;  // teacher rows

    // Shows the captions, with the row's initial in its badge and a spoken name to match.
    void setCaptions(const QString& name, const QString& name2 = {}, const QString& name3 = {});

    // Student rows: the school and class under the course, so two classes can be told apart.
    void setDetail(const QString& school, const QString& className);

    Kind kind() const { return m_kind; }

  private:
    void tapped();
    Kind m_kind;
    QLabel* m_icon = nullptr;
    QLabel* m_detail = nullptr;
};

} // namespace zuvo
