#include "ActivityScreens.h"
#include "ActivityManager.h"
#include "app/ui/SetLanguage.h"
#include "shell/SectionScreen.h"
#include "ui/DayCell.h"
#include "ui/ui_CampusActivity.h"
#include <QVBoxLayout>

namespace zuvo {

namespace {
QWidget* buildCampusActivityScreen() {
    SectionScreen frame = buildSectionScreen(QString::fromLatin1(ScreenName::CampusActivities), Btn::CampusActivities);
    auto* layout = new QWidget(frame.content);
    Ui::CampusActivityLayout form;
    form.setupUi(layout);
    for (QWidget* w : layout->findChildren<QWidget*>())
        if (w->property("role").isValid()) w->setAttribute(Qt::WA_StyledBackground);
    auto* fill = new QVBoxLayout(frame.content);
    fill->setContentsMargins(0, 0, 0, 0);
    fill->addWidget(layout);
    buildDayCells(form.DayContainer, QStringLiteral("activityDot"), QStringLiteral("selectedDay"));
    attachLocalisers(layout);
    auto* manager = new ActivityManager(frame.root, layout);
    openMenu(frame);
    manager->Open();
    return frame.root;
}
} // namespace

void registerActivityScreens(Screens& screens) {
    screens.registerScreen(QString::fromLatin1(ScreenName::CampusActivities), buildCampusActivityScreen);
}

} // namespace zuvo
