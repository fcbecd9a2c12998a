/*
 * Builds the Progress screen from the shared section frame and registers that builder under the
 * screen's name. The frame supplies the root and the wait view, and ProgressSystem fills the
 * content.
 */
#include "ScheduleScreens.h"
#include "ProgressSystem.h"
#include "app/ui/LoadingStatus.h"
#include "app/ui/SetLanguage.h"
#include "shell/SectionScreen.h"
#include "ui/ui_Progress.h"
#include <QVBoxLayout>

namespace zuvo {

namespace {
QWidget* buildProgressScreen(QWidget* parent) {
    SectionScreen frame =
        buildSectionScreen(QString::fromLatin1(ScreenName::Progress), Btn::Schedule, parent);
    Ui::ProgressLayout form;
    QWidget* layout = installContent(frame, form);
    addHeader(frame)->addTitle(QStringLiteral("Schedule"), QStringLiteral("進度表"),
                               QStringLiteral("进度表"));
    auto* system = new ProgressSystem(frame.root, layout, frame.wait->view());
    openMenu(frame);
    // Comes last, once the content, header, wait view and menu are all on the frame.
    system->Open();
    return frame.root;
}
} // namespace

void registerScheduleScreens(Screens& screens) {
    screens.registerScreen(QString::fromLatin1(ScreenName::Progress), buildProgressScreen);
}

} // namespace zuvo
