#include "RecordScreens.h"
#include "LearnRecStudentSystem.h"
#include "app/ui/LoadingStatus.h"
#include "app/ui/SetLanguage.h"
#include "shell/SectionScreen.h"
#include "ui/ui_LearningRecord.h"
#include <QVBoxLayout>

namespace zuvo {

QWidget* buildLearningRecordScreen() {
    const SectionScreen frame =
        buildSectionScreen(QString::fromLatin1(ScreenName::LearningRecord), Btn::LearningRecord);
    auto* view = new QWidget(frame.content);
    Ui::LearningRecord form;
    form.setupUi(view);
    for (QWidget* w : view->findChildren<QWidget*>())
        if (w->property("role").isValid()) w->setAttribute(Qt::WA_StyledBackground);
    auto* box = new QVBoxLayout(frame.content);
    box->setContentsMargins(0, 0, 0, 0);
    box->addWidget(view);
    attachLocalisers(view);
    auto* student = new LearnRecStudentSystem(view, frame.wait->view());
    openMenu(frame);
    student->Open();
    return frame.root;
}

void registerRecordScreens(Screens& screens) {
    screens.registerScreen(QString::fromLatin1(ScreenName::LearningRecord),
                           [] { return buildLearningRecordScreen(); });
}

} // namespace zuvo
