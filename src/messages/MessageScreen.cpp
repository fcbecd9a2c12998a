/*
 * Builds the message screen: the section frame is made first, the designed page is set into it,
 * and the page's widgets are then gathered into the parts for DetailsManager and
 * StudentMsgManager. The student controller is created whoever is signed in; its Start either
 * opens the student view or comes back to makeTeacherSide here with the teacher parts. The factory
 * behind that call sits in one shared slot, so it has to be set before a non-student opens the
 * screen.
 */
#include "MessageScreen.h"
#include "DetailsManager.h"
#include "StudentMsgManager.h"
#include "app/ui/LoadingStatus.h"
#include "app/ui/SetLanguage.h"
#include "app/ui/Widgets.h"
#include "shell/GoSenceTool.h"
#include "shell/SectionScreen.h"
#include "ui/MessageTemplates.h"
#include "ui_Message.h"
#include <QScrollArea>
#include <QVBoxLayout>

namespace zuvo {

namespace {
TeacherMsgFactory& teacherFactory() {
    // Built on first use, so a factory can be set at any point of start-up without depending on
    // the order of static objects.
    static TeacherMsgFactory f;
    return f;
}
} // namespace

void setTeacherMsgFactory(TeacherMsgFactory factory) {
    teacherFactory() = std::move(factory);
}

// Gives null when no factory is set, and passes on a null from the factory itself; Start then
// leaves the frame empty.
TeacherSide* makeTeacherSide(const TeacherSideParts& parts) {
    return teacherFactory() ? teacherFactory()(parts) : nullptr;
}

QWidget* buildMessageScreen(QWidget* parent) {
    const SectionScreen frame =
        buildSectionScreen(QString::fromLatin1(ScreenName::Messages), Btn::Messages, parent);
    auto* page = new QWidget(frame.content);
    Ui::MessagePage ui;
    ui.setupUi(page);
    auto* fill = new QVBoxLayout(frame.content);
    fill->setContentsMargins(0, 0, 0, 0);
    fill->addWidget(page);
    attachLocalisers(page);
    ui.ClassEntryIcon->setPixmap(msgui::messagePicture());
    ui.SchoolEntryIcon->setPixmap(msgui::schoolPicture());
    for (QWidget* w : {static_cast<QWidget*>(ui.ClassBadge), static_cast<QWidget*>(ui.SchoolBadge)})
        w->hide();
    // Pictures, labels and badges lie on top of the entry buttons. Without this they would take
    // the press themselves and a click on them would not reach the button.
    for (QWidget* w : page->findChildren<QWidget*>())
        if (w->parentWidget() == ui.classBtn || w->parentWidget() == ui.schoolBtn ||
            w->parentWidget() == ui.ClassBadge || w->parentWidget() == ui.SchoolBadge)
            w->setAttribute(Qt::WA_TransparentForMouseEvents);
    for (QScrollArea* s :
         {ui.ClassScrollRect, ui.SchoolScrollRect, static_cast<QScrollArea*>(ui.DetailsScrollRect)})
        s->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The shared header; the controllers show the back button and name the list on show. The
    // user's photo stays in the menu bar, as on every screen: the layout's holder stays hidden.
    ScreenHeader* header = ScreenHeader::replace(ui.HeaderBar);
    header->addBack(ui.ExitButton);
    header->addTitle(ui.HeaderTitle);
    ui.classBtn->setAccessibleName(ui.ClassEntryTitle->text());
    ui.schoolBtn->setAccessibleName(ui.SchoolEntryTitle->text());

    DetailsManager::Parts dp;
    dp.screen = frame.root;
    dp.toolBar = frame.menu->BG;
    dp.promptImage = frame.menu->PromptMessage;
    dp.promptText = frame.menu->PremptMessageText;
    dp.ProfilePic = ui.ProfilePic;
    dp.profilePicture = ui.ProfilePicImage;
    // May be null when the frame has no wait view; StudentMsgManager tests Loading before each
    // use.
    dp.Loading = frame.wait ? frame.wait->view() : nullptr;
    auto* details = new DetailsManager(dp);

    StudentMsgManager::Parts sp;
    sp.screen = frame.root;
    sp.studentMain = ui.studentMain;
    sp.classBtn = ui.classBtn;
    sp.schoolBtn = ui.schoolBtn;
    sp.classSection = ui.classSection;
    sp.schoolSection = ui.schoolSection;
    sp.classContent = ui.classContent;
    sp.schoolContent = ui.schoolContent;
    sp.ClassScrollRect = ui.ClassScrollRect;
    sp.SchoolScrollRect = ui.SchoolScrollRect;
    sp.classEmpty = ui.ClassEmpty;
    sp.schoolEmpty = ui.SchoolEmpty;
    sp.detailsPanel = ui.detailsPanel;
    sp.detailTitle = ui.TitleText;
    sp.detailDate = ui.DateText;
    sp.DetailsContainer = ui.DetailsContainer;
    sp.detailsScroll = ui.DetailsScrollRect;
    sp.ExitButton = ui.ExitButton;
    sp.headerTitle = ui.HeaderTitle;
    sp.Loading = dp.Loading;
    sp.teacher.screen = frame.root;
    sp.teacher.page = page;
    sp.teacher.ExitButton = ui.ExitButton;
    sp.teacher.headerTitle = ui.HeaderTitle;
    sp.teacher.ProfilePic = ui.ProfilePic;
    sp.teacher.menu = frame.menu;
    sp.teacher.details = details;
    auto* student = new StudentMsgManager(sp, details);

    openMenu(frame);
    // Comes last because it shows widgets and sends the first request, or hands the finished parts
    // to the teacher side.
    student->Start();
    return frame.root;
}

void registerMessageScreens(Screens& screens) {
    screens.registerScreen(QString::fromLatin1(ScreenName::Messages), buildMessageScreen);
}

} // namespace zuvo
