#include "RecordScreens.h"
#include "LearnRecStudentSystem.h"
#include "LearnRecTeacherSystem.h"
#include "app/ControllerSystem.h"
#include "app/ui/LoadingStatus.h"
#include "app/ui/SetLanguage.h"
#include "app/ui/Widgets.h"
#include "shell/SectionScreen.h"
#include "ui/ui_LearningRecord.h"
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace zuvo {

namespace {
// One header per screen: each teacher page is named by the screen's header while it shows,
// with its way back, instead of by a bar of its own under it. A page whose bar holds more than
// its back button and title (a student's photo and name) keeps the rest where it is.
void adoptTeacherBars(ScreenHeader* header, QWidget* view) {
    const struct {
        const char* page;
        const char* back;
        const char* title;
    } pages[] = {
        {"PresonalRecord_View", "PresonalRecord_Back", "PresonalRecord_Title"},
        {"StudentRecord_View", "StudentRecord_Back", nullptr},
        {"ClassRecord_View", "ClassRecord_Back", "ClassRecord_Title"},
        {"GradeInput_View", "GradeInput_Back", "GradeInput_Title"},
        {"PersonalGrade_Select_View", "PersonalGrade_Back", "PersonalGrade_Title"},
        {"PersonalGrade_Main_View", "PersonalGrade_MainBack", nullptr},
        {"RewardStar_View", "RewardStar_Back", "RewardStar_Title"},
        {"RewardRecord_View", "RewardRecord_Back", "RewardRecord_Title"},
    };
    for (const auto& p : pages) {
        QWidget* page = need<QWidget>(view, QString::fromLatin1(p.page));
        auto* back = need<QPushButton>(page, QString::fromLatin1(p.back));
        QLabel* title = p.title ? need<QLabel>(page, QString::fromLatin1(p.title)) : nullptr;
        header->adoptBar(page, nullptr, back, title);
        // The spacer that kept the bar's title in the middle has nothing left to balance.
        if (p.title)
            if (QWidget* balance =
                    page->findChild<QWidget*>(QString::fromLatin1(p.title) + "_Balance"))
                balance->hide();
    }
}
} // namespace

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
    if (s && s->Status != QLatin1String("Student")) {
        auto* teacher = new LearnRecTeacherSystem(
            need<QWidget>(view, QStringLiteral("TeacherSence")), frame.wait->view(), student);
        QObject::connect(student, &LearnRecStudentSystem::teacherViewShown, teacher,
                         &LearnRecTeacherSystem::DownLoadRate);
        adoptTeacherBars(header, view);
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
