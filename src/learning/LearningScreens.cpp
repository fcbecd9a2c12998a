#include "LearningScreens.h"
#include "ActivityReturn.h"
#include "AudioCastManager.h"
#include "LearningSystem.h"
#include "app/ui/LoadingStatus.h"
#include "app/ui/SetLanguage.h"
#include "app/ui/Widgets.h"
#include "shell/SectionScreen.h"
#include "ui/ui_AudioCast.h"
#include "ui/ui_AudioPlayer.h"
#include "ui/ui_Learning.h"
#include "ui/ui_PendingActivity.h"
#include <QVBoxLayout>

namespace zuvo {

namespace {

// Puts a layout form into `parent`, filling it.
void fill(QWidget* parent, QWidget* form) {
    auto* lay = new QVBoxLayout(parent);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(0);
    lay->addWidget(form);
}

struct PendingTitle {
    const char* screen;
    const char* en;
    const char* tw;
    const char* cn;
};
const PendingTitle kPending[] = {
    {ScreenName::VideoCast, "Animations", "動畫", "动画"},
    {ScreenName::VideoEBook, "Video E-book", "影音電子書", "影音电子书"},
    {ScreenName::Game, "Quiz Games", "互動遊戲", "互动游戏"},
};

QWidget* buildPendingActivity(const PendingTitle& t) {
    QWidget* root = buildScreenRoot(QString::fromLatin1(t.screen));
    auto* form = new QWidget(root);
    Ui::PendingActivityLayout ui;
    ui.setupUi(form);
    fill(root, form);
    new SetLanguage(ui.TitleText, QString::fromUtf8(t.en), QString::fromUtf8(t.tw),
                    QString::fromUtf8(t.cn));
    attachLocalisers(root);
    QObject::connect(ui.BackBtn, &QPushButton::clicked, root, [] { ReturnFromActivity(); });
    return root;
}

} // namespace

QWidget* buildLearningScreen() {
    SectionScreen f =
        buildSectionScreen(QString::fromLatin1(ScreenName::Learning), Btn::EnglishLearning);
    auto* form = new QWidget(f.content);
    Ui::LearningLayout ui;
    ui.setupUi(form);
    fill(f.content, form);
    attachLocalisers(f.root);
    auto* hub = new LearningSystem(f.root, f.wait->view());
    openMenu(f);
    hub->Open();
    return f.root;
}

QWidget* buildAudioCastScreen() {
    QWidget* root = buildScreenRoot(QString::fromLatin1(ScreenName::AudioCast));
    auto* form = new QWidget(root);
    Ui::AudioCastLayout ui;
    ui.setupUi(form);
    fill(root, form);
    auto* player = new QWidget(root);
    Ui::AudioPlayerLayout playerUi;
    playerUi.setupUi(player);
    player->setAttribute(Qt::WA_StyledBackground);
    LoadingStatus* wait = makeWaitView(root, QStringLiteral("Loading"));
    attachLocalisers(root);
    auto* manager = new AudioCastManager(root, wait->view());
    manager->Open();
    return root;
}

void registerLearningScreens(Screens& screens) {
    screens.registerScreen(QString::fromLatin1(ScreenName::Learning), buildLearningScreen);
    screens.registerScreen(QString::fromLatin1(ScreenName::AudioCast), buildAudioCastScreen);
    for (const PendingTitle& t : kPending)
        screens.registerScreen(QString::fromLatin1(t.screen),
                               [t] { return buildPendingActivity(t); });
}

} // namespace zuvo
