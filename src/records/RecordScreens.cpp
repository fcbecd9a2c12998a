/*
 * Assembles the learning-record screen from a section frame, the form placed inside it and a
 * student controller. A session whose status is not "Student" also gets a teacher controller,
 * which is handed the student one. Everything is wired before the student controller opens, and
 * the builder is registered under the screen's name.
 */
#include "RecordScreens.h"
#include "LearnRecStudentSystem.h"
#include "LearnRecTeacherSystem.h"
#include "app/ControllerSystem.h"
#include "app/ui/LoadingStatus.h"
#include "app/ui/SetLanguage.h"
#include "app/ui/Widgets.h"
#include "shell/SectionScreen.h"
#include "ui/ui_LearningRecord.h"
#include <QVBoxLayout>

namespace zuvo {

QWidget* buildLearningRecordScreen(QWidget* parent) {
    const SectionScreen frame = buildSectionScreen(QString::fromLatin1(ScreenName::LearningRecord),
                                                   Btn::LearningRecord, parent);
    Ui::LearningRecord form;
    QWidget* view = installContent(frame, form);
    // The record, or the star history with its way back while that page shows.
    ScreenHeader* header = ScreenHeader::replace(form.Header);
    header->addTitle(form.TitleText);
    header->addTitle(form.RewardRecord_Title, form.RewardRecord_Sence);
    header->addBack(form.RewardRecord_Close, form.RewardRecord_Sence);
    auto* student = new LearnRecStudentSystem(view, frame.wait->view());
    const ControllerSystem* s = ControllerSystem::instance();
    // Without a session object the screen keeps its student form, since no teacher controller is
    // made.
    if (s && s->Status != QLatin1String("Student")) {
        auto* teacher = new LearnRecTeacherSystem(
            need<QWidget>(view, QStringLiteral("TeacherSence")), frame.wait->view(), student);
        // Connected before student->Open() below, so a signal emitted during opening already
        // reaches the teacher controller.
        QObject::connect(student, &LearnRecStudentSystem::teacherViewShown, teacher,
                         &LearnRecTeacherSystem::DownLoadRate);
    }
    openMenu(frame);
    student->Open();
    return frame.root;
}

void registerRecordScreens(Screens& screens) {
    screens.registerScreen(QString::fromLatin1(ScreenName::LearningRecord),
                           buildLearningRecordScreen);
}

} // namespace zuvo
