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
    Ui::LearningRecord form;
    QWidget* view = installContent(frame, form);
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
