#include "ActivityScreens.h"
#include "ActivityManager.h"
#include "app/ui/SetLanguage.h"
#include "shell/SectionScreen.h"
#include "ui/DayCell.h"
#include "ui/ui_CampusActivity.h"
#include <QVBoxLayout>

namespace zuvo {

namespace {
QWidget* buildCampusActivityScreen(QWidget* parent) {
    SectionScreen frame = buildSectionScreen(QString::fromLatin1(ScreenName::CampusActivities),
                                             Btn::CampusActivities, parent);
    Ui::CampusActivityLayout form;
    QWidget* layout = installContent(frame, form);
    // The shared header across the top, with the add button; the user's photo stays in the
    // menu bar, as on every screen (the layout's photo stays hidden with its old bar).
    ScreenHeader* header = addHeader(frame);
    header->standFor(form.ToolBar);
    header->addTitle(form.ActivityTitle);
    header->addAction(form.AddPanelBtn);
    buildDayCells(form.DayContainer, QStringLiteral("activityDot"), QStringLiteral("selectedDay"));
    auto* manager = new ActivityManager(frame.root, layout);
    openMenu(frame);
    manager->Open();
    return frame.root;
}
} // namespace

void registerActivityScreens(Screens& screens) {
    screens.registerScreen(QString::fromLatin1(ScreenName::CampusActivities),
                           buildCampusActivityScreen);
}

} // namespace zuvo
