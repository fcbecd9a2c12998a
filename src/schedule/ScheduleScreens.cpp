#include "ScheduleScreens.h"
#include "ProgressSystem.h"
#include "app/ui/LoadingStatus.h"
#include "app/ui/SetLanguage.h"
#include "shell/SectionScreen.h"
#include "ui/ui_Progress.h"
#include <QVBoxLayout>

namespace zuvo {

namespace {
QWidget* buildProgressScreen() {
    SectionScreen frame = buildSectionScreen(QString::fromLatin1(ScreenName::Progress), Btn::Schedule);
    auto* layout = new QWidget(frame.content);
    Ui::ProgressLayout form;
    form.setupUi(layout);
    for (QWidget* w : layout->findChildren<QWidget*>())
        if (w->property("role").isValid()) w->setAttribute(Qt::WA_StyledBackground);
    auto* fill = new QVBoxLayout(frame.content);
    fill->setContentsMargins(0, 0, 0, 0);
    fill->addWidget(layout);
    attachLocalisers(layout);
    auto* system = new ProgressSystem(frame.root, layout, frame.wait->view());
    openMenu(frame);
    system->Open();
    return frame.root;
}
} // namespace

void registerScheduleScreens(Screens& screens) {
    screens.registerScreen(QString::fromLatin1(ScreenName::Progress), buildProgressScreen);
}

} // namespace zuvo
