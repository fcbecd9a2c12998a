/*
 * Builds the personal-info screen: the section frame, the form inside it, and a student and a
 * teacher page in two slots of that form. Both pages are built every time; Open on the student
 * page then shows the one that fits the session's user kind. The teacher page has to exist first,
 * because the student page's constructor takes it.
 */
#include "ProfileScreens.h"
#include "StudentPSISystem.h"
#include "TeacherPSISystem.h"
#include "app/ui/LoadingStatus.h"
#include "app/ui/SetLanguage.h"
#include "shell/SectionScreen.h"
#include "ui/ui_PersonalInfo.h"
#include "ui/ui_StudentPSI.h"
#include "ui/ui_TeacherPSI.h"
#include <QVBoxLayout>

namespace zuvo {

namespace {
// The form object may go out of scope: setupUi leaves its widgets owned by `w`. The slot must
// already have a layout.
template <class Form> QWidget* place(QWidget* slot) {
    auto* w = new QWidget(slot);
    Form form;
    form.setupUi(w);
    slot->layout()->addWidget(w);
    return w;
}
} // namespace

QWidget* buildPersonalInfoScreen(QWidget* parent) {
    // Personal info is not one of the five tabs: its menu marks none current.
    const SectionScreen frame =
        buildSectionScreen(QString::fromLatin1(ScreenName::PersonalInfo), Btn::None, parent);
    Ui::PersonalInfo form;
    QWidget* view = installContent(frame, form);
    ScreenHeader::replace(form.Header)->addTitle(form.TitleText);
    QWidget* student = place<Ui::StudentPSI>(form.StudentSlot);
    QWidget* teacher = place<Ui::TeacherPSI>(form.TeacherSlot);
    prepareView(view); // the two pages placed in their slots
    auto* teacherPage = new TeacherPSISystem(teacher, frame.root, frame.wait->view());
    auto* studentPage = new StudentPSISystem(student, teacherPage, frame.root, frame.wait->view());
    openMenu(frame);
    studentPage->Open();
    return frame.root;
}

void registerProfileScreens(Screens& screens) {
    screens.registerScreen(QString::fromLatin1(ScreenName::PersonalInfo), buildPersonalInfoScreen);
}

} // namespace zuvo
