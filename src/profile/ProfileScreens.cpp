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
template <class Form> QWidget* place(QWidget* slot) {
    auto* w = new QWidget(slot);
    Form form;
    form.setupUi(w);
    slot->layout()->addWidget(w);
    return w;
}
} // namespace

QWidget* buildPersonalInfoScreen(QWidget* parent) {
    // Personal info is not one of the five tabs; the frame needs one, and no tab is marked
    // current once the menu has opened (below).
    const SectionScreen frame =
        buildSectionScreen(QString::fromLatin1(ScreenName::PersonalInfo), Btn::Schedule, parent);
    Ui::PersonalInfo form;
    QWidget* view = installContent(frame, form);
    ScreenHeader::replace(form.Header)->addTitle(form.TitleText);
    QWidget* student = place<Ui::StudentPSI>(form.StudentSlot);
    QWidget* teacher = place<Ui::TeacherPSI>(form.TeacherSlot);
    prepareView(view); // the two pages placed in their slots
    auto* teacherPage = new TeacherPSISystem(teacher, frame.root, frame.wait->view());
    auto* studentPage = new StudentPSISystem(student, teacherPage, frame.root, frame.wait->view());
    openMenu(frame);
    for (size_t i = 0; i < frame.menu->AllBtn.size(); ++i) {
        frame.menu->AllBtn[i]->setEnabled(true);
        frame.menu->BtnText[i]->hide();
        frame.menu->BtnText2[i]->show();
    }
    studentPage->Open();
    return frame.root;
}

void registerProfileScreens(Screens& screens) {
    screens.registerScreen(QString::fromLatin1(ScreenName::PersonalInfo), buildPersonalInfoScreen);
}

} // namespace zuvo
