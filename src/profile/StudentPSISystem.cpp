/*
 * Fills the student page of personal info and decides at opening whether it or the teacher page is
 * shown. Open reads the user kind from the session; Init then writes the session's own data at
 * once and asks the server for the star summary. The wait view raised in Init stays up until the
 * star reply lowers it or turns it into a failure message.
 */
#include "StudentPSISystem.h"
#include "TeacherPSISystem.h"
#include "app/AppConfig.h"
#include "app/ControllerSystem.h"
#include "app/JsonNode.h"
#include "app/RequestLayer.h"
#include "app/ui/StarSprites.h"
#include "app/ui/Widgets.h"
#include "platform/Platform.h"
#include "shell/GoSenceTool.h"

namespace zuvo {

// `teacher` is used already in the initializer list, so it must not be null.
StudentPSISystem::StudentPSISystem(QWidget* page, TeacherPSISystem* teacher, QWidget* screen,
                                   QWidget* loading)
    : PersonalInfoPage(page, screen, loading), TeacherSence(teacher->view()), m_teacher(teacher) {
    setObjectName(QStringLiteral("StudentPSISystem"));
    SchoolText = need<QLabel>(page, QStringLiteral("SchoolText"));
    ClassText = need<QLabel>(page, QStringLiteral("ClassText"));
    StarTotalText = need<QLabel>(page, QStringLiteral("StarTotalText"));
    StarConvertText = need<QLabel>(page, QStringLiteral("StarConvertText"));
    StarRemainText = need<QLabel>(page, QStringLiteral("StarRemainText"));
    showSprite(need<QLabel>(page, QStringLiteral("StarsIcon")), Sprite::StarImage);
    connect(need<QPushButton>(page, QStringLiteral("FAQBtn")), &QPushButton::clicked, this,
            [this] { OpenFAQ(); });
    connect(need<QPushButton>(page, QStringLiteral("RewardBtn")), &QPushButton::clicked, this,
            [this] { OpenReward(); });
}

void StudentPSISystem::Open() {
    const ControllerSystem* s = ControllerSystem::instance();
    if (!s) {
        logError(QStringLiteral("Personal info opened without a session"));
        return;
    }
    // A teacher sees the teacher page instead.
    if (s->Status == QLatin1String("Teacher")) {
        TeacherSence->show();
        m_teacher->Init();
        view()->hide();
    } else {
        // Every kind except "Teacher" gets the student page; an unknown kind is only logged.
        TeacherSence->hide();
        view()->show();
        if (s->Status != QLatin1String("Student"))
            logWarning(QStringLiteral("Personal info: unknown user kind ") + s->Status);
        Init();
    }
}

void StudentPSISystem::Init() {
    // Raised before the request goes out; the reply handler in DownLoadStars takes it down.
    showWait();
    Update_MainPage();
    DownLoadStars();
    UpdateLanguage();
}

void StudentPSISystem::Update_MainPage() {
    const ControllerSystem* s = ControllerSystem::instance();
    NameText->setText(s->Name);
    NameText2->setText(s->EnglishName);
    SchoolText->setText(s->NowSchoolName);
    ClassText->setText(s->NowClassName + QStringLiteral(" / ") + s->NowSubject);
    showHeadShot(s->HeadShot);
}

void StudentPSISystem::DownLoadStars() {
    const ControllerSystem* s = ControllerSystem::instance();
    filepath = s->GetApiPath() + QStringLiteral("/api/appStudents/getStars/") + s->Account;
    httpGet(filepath, this, [this](const Reply& r) {
        if (r.failed) {
            logWarning(QStringLiteral("Star summary request failed: ") + r.error);
            // The labels keep what they showed; the wait view says the server did not answer
            // rather than leaving the page to read as if there were nothing to show.
            showFailure();
            return;
        } else {
            // The summary is the first element of the reply. If that holds nothing, all three
            // labels read 0 instead of keeping older numbers.
            const JsonNode first = readReply(r, QStringLiteral("star summary"))[0];
            if (first.count() == 0) {
                for (QLabel* l : {StarTotalText, StarConvertText, StarRemainText})
                    l->setText(QStringLiteral("0"));
            } else {
                StarTotalText->setText(first["earnStars"].text());
                // Used stars are shown with the sign turned: 12 reads "-12", 0 stays "0". The
                // other two values appear as sent. A value that is no integer leaves this label as
                // it was.
                qint64 used = 0;
                if (readWholeNumber(first["usedStars"], &used))
                    StarConvertText->setText(QString::number(-used));
                else
                    logWarning(QStringLiteral("Star summary: \"usedStars\" is not an integer"));
                StarRemainText->setText(first["nowStars"].text());
            }
        }
        // The failure branch returns before this line, since hiding the wait view would also hide
        // its message.
        hideWait();
    });
}

void StudentPSISystem::OpenFAQ() {
    if (platform().device) platform().device->openUrl(portalBase() + QStringLiteral("/faq.html"));
}

void StudentPSISystem::OpenReward() {
    ControllerSystem* s = ControllerSystem::instance();
    // Set before the screen changes: LearnRecStudentSystem::Init reads this flag, opens the reward
    // record and clears it.
    s->RecordOpenReward_Bool = true;
    if (GoSenceTool* menu = GoSenceTool::instane())
        menu->GoToSence(QString::fromLatin1(ScreenName::LearningRecord));
}

} // namespace zuvo
