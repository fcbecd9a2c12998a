#pragma once
// Where the message screen's student and teacher sides meet. The screen holds one detail
// builder; the side that shows the open detail is its host. For a non-student the screen asks
// the teacher factory (set by the app wiring) for the teacher side and starts it.
#include <QString>
#include <functional>

class QLabel;
class QObject;
class QPushButton;
class QWidget;

namespace zuvo {

class DetailsManager;
class GoSenceTool;

class MessageDetailHost {
  public:
    virtual ~MessageDetailHost() = default;
    // A reply to the open item was sent: rebuild its detail (type "0" message, "1" survey).
    virtual void ReopenDetail(const QString& type, const QString& id, const QString& status) = 0;
    // The detail's vote button: show who has and has not voted.
    virtual void ShowVotePanel() {}
};

// What the message screen hands the teacher side.
struct TeacherSideParts {
    QWidget* screen = nullptr; // the screen root
    QWidget* page = nullptr;   // the messages page below the header; the teacher view goes here
    QPushButton* ExitButton = nullptr;
    QLabel* headerTitle = nullptr;
    QWidget* ProfilePic = nullptr;
    GoSenceTool* menu = nullptr; // the menu bar, with the shared no-right notice
    DetailsManager* details = nullptr;
};

class TeacherSide : public MessageDetailHost {
  public:
    // The screen opened for a non-student.
    virtual void Init() = 0;
};

// Builds the teacher side on the screen (owned by the screen: parent it to `parts.screen`).
using TeacherMsgFactory = std::function<TeacherSide*(const TeacherSideParts& parts)>;
void setTeacherMsgFactory(TeacherMsgFactory factory);
TeacherSide* makeTeacherSide(const TeacherSideParts& parts);

} // namespace zuvo
