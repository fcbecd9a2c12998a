/*
 * Fills the teacher's page from the session held by ControllerSystem and makes the page reachable
 * through a static pointer. The constructor looks up the widgets and registers the object; the
 * session's name, school, class, subject and photo are read only when Init runs, so a changed
 * session shows after the next Init.
 */
#include "TeacherPSISystem.h"
#include "app/ControllerSystem.h"
#include "app/ui/Widgets.h"
#include "shell/GoSenceTool.h"

namespace zuvo {

QPointer<TeacherPSISystem> TeacherPSISystem::s_instance;

TeacherPSISystem::TeacherPSISystem(QWidget* page, QWidget* screen, QWidget* loading)
    : PersonalInfoPage(page, screen, loading) {
    setObjectName(QStringLiteral("TeacherPSISystem"));
    s_instance = this;
    SelectSchoolText = need<QLabel>(page, QStringLiteral("SelectSchoolText"));
    SelectClassText = need<QLabel>(page, QStringLiteral("SelectClassText"));
    ToolImage = need<QWidget>(page, QStringLiteral("ToolImage"));
    ToolBtn = need<QPushButton>(page, QStringLiteral("ToolBtn"));
    ToolImage->hide();
    // The tool menu leads back to the choice of school, class and course.
    connect(ToolBtn, &QPushButton::clicked, this, [] {
        if (GoSenceTool* menu = GoSenceTool::instane())
            menu->GoToSence(QString::fromLatin1(ScreenName::SelectSubject));
    });
}

TeacherPSISystem::~TeacherPSISystem() {
    // A page built later may have taken over the pointer, so it is cleared only while it still
    // points to this object.
    if (s_instance == this) s_instance = nullptr;
}

void TeacherPSISystem::Init() {
    const ControllerSystem* s = ControllerSystem::instance();
    showWait();
    ToolImage->show();
    ToolBtn->show();
    NameText->setText(s->Name);
    NameText2->setText(s->EnglishName);
    SelectSchoolText->setText(s->NowSchoolName);
    SelectClassText->setText(s->NowClassName + QStringLiteral(" / ") + s->NowSubject);
    showHeadShot(s->HeadShot);
    hideWait();
    UpdateLanguage();
}

} // namespace zuvo
