/*
 * Builds the widget tree of each learning screen and hands it to the object that runs it. Each
 * builder makes the root, sets up its generated layout inside, adds the wait view, and only then
 * creates the controller, passing it the root and that view. The `ui` structs are locals that
 * merely point at widgets; the widgets live on under their Qt parents. Session values such as the
 * animation kind and the unit are read while a screen is being built, so they must be set before
 * it is opened.
 */
#include "LearningScreens.h"
#include "AudioCastManager.h"
#include "GameSystem.h"
#include "LearningSystem.h"
#include "VideoCastManager.h"
#include "VideoEbookController.h"
#include "app/ControllerSystem.h"
#include "app/Texts.h"
#include "app/ui/LoadingStatus.h"
#include "app/ui/SetLanguage.h"
#include "app/ui/Widgets.h"
#include "shell/SectionScreen.h"
#include "ui/ui_AudioCast.h"
#include "ui/ui_AudioPlayer.h"
#include "ui/ui_Game.h"
#include "ui/ui_GameOption.h"
#include "ui/ui_Learning.h"
#include "ui/ui_VideoCast.h"
#include "ui/ui_VideoEBook.h"
#include <QGridLayout>
#include <QVBoxLayout>

namespace zuvo {

namespace {

// Puts a layout form into `parent`, filling it.
void fill(QWidget* parent, QWidget* form) {
    // The layout is created on `parent` itself, so `parent` must not have one already; Qt refuses
    // a second layout on the same widget.
    auto* lay = new QVBoxLayout(parent);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(0);
    lay->addWidget(form);
}

} // namespace

// Both pages of the hub, the unit list and the unit's activities, live in one form; LearningSystem
// switches between them by showing and hiding.
QWidget* buildLearningScreen(QWidget* parent) {
    SectionScreen f =
        buildSectionScreen(QString::fromLatin1(ScreenName::Learning), Btn::EnglishLearning, parent);
    auto* form = new QWidget(f.content);
    Ui::LearningLayout ui;
    ui.setupUi(form);
    fill(f.content, form);
    attachLocalisers(f.root);
    // The hub names the section; a unit's page names the unit and goes back to the units.
    ScreenHeader* header = addHeader(f);
    header->addTitle(ui.HubTitle, ui.SelectUnitContent);
    header->addTitle(ui.UnitNameText, ui.SelectLearningContent);
    header->addBack(ui.UnitBackBtn, ui.SelectLearningContent);
    ui.UnitHeader->hide();
    // The hub looks its widgets up by object name in its constructor, so the form has to be set up
    // under the root before this line.
    auto* hub = new LearningSystem(f.root, f.wait->view());
    openMenu(f);
    hub->Open();
    return f.root;
}

QWidget* buildAudioCastScreen(QWidget* parent) {
    QWidget* root = buildScreenRoot(QString::fromLatin1(ScreenName::AudioCast), parent);
    auto* form = new QWidget(root);
    Ui::AudioCastLayout ui;
    ui.setupUi(form);
    fill(root, form);
    // The player is a sibling of the form and is not added to the root's layout, so that layout
    // neither sizes nor moves it.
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

QWidget* buildGameScreen(QWidget* parent) {
    SectionScreen f =
        buildSectionScreen(QString::fromLatin1(ScreenName::Game), Btn::EnglishLearning, parent);
    Ui::GameLayout ui;
    QWidget* view = installContent(f, ui);
    ScreenHeader* header = ScreenHeader::replace(ui.TopBar);
    header->addBack(ui.BackBtn);
    header->addTitle(ui.TitleText);
    // The word panel's name has characters the layout compiler does not keep.
    ui.Image__2_->setObjectName(QStringLiteral("Image (2)"));
    // Four option cards per game, from the option template.
    const std::pair<QWidget*, bool> boxes[] = {
        {ui.Pronun_OptionBox, false}, {ui.Word_OptionBox, true}, {ui.Sentence_OptionBox, false}};
    // The flag in each pair says whether the box's answers are pictures: only the word game hides
    // the option text and shows the image, the other two do the reverse.
    for (const auto& [box, pictures] : boxes) {
        // With a grid, cards 0 to 3 land at (0,0), (0,1), (1,0) and (1,1); any other layout takes
        // them in order.
        auto* grid = qobject_cast<QGridLayout*>(box->layout());
        for (int k = 0; k < GameSystem::OptionCount; ++k) {
            auto* option = new QPushButton(box);
            Ui::GameOptionForm form;
            form.setupUi(option);
            // Names restart at "Option1" in each box, so an option can only be found by name
            // within its own box.
            option->setObjectName(QStringLiteral("Option%1").arg(k + 1));
            option->setProperty("pictures", pictures);
            (pictures ? form.OptionText : form.OptionImage)->hide();
            if (grid)
                grid->addWidget(option, k / 2, k % 2);
            else
                box->layout()->addWidget(option);
        }
    }
    // The right and wrong marks pop up over the question.
    const std::pair<const char*, const char*> marks[] = {{"Success_View", "\u2713"},
                                                         {"Fail_View", "\u2717"}};
    // The marks sit outside any layout at a fixed 280 by 280 place and start hidden. Being
    // transparent for the mouse, a visible mark does not swallow taps meant for what lies beneath
    // it.
    for (const auto& [name, glyph] : marks) {
        auto* mark = new QLabel(QString::fromUtf8(glyph), view);
        mark->setObjectName(QString::fromLatin1(name));
        mark->setProperty("role", QString::fromLatin1(name));
        mark->setAlignment(Qt::AlignCenter);
        mark->setGeometry(235, 420, 280, 280);
        mark->setAttribute(Qt::WA_TransparentForMouseEvents);
        mark->hide();
    }
    prepareView(view);
    auto* game = new GameSystem(f.root, f.wait->view());
    openMenu(f);
    game->init();
    return f.root;
}

// A landscape player filling the window (no menu bar): its layout, and the wait view over it.
template <class Layout>
QWidget* buildPlayerRoot(const char* name, Layout& ui, LoadingStatus** wait, QWidget* parent) {
    // `ui` and `wait` are filled in for the caller, which still needs the title label and the wait
    // view after the root is returned.
    QWidget* root = buildScreenRoot(QString::fromLatin1(name), parent);
    auto* form = new QWidget(root);
    ui.setupUi(form);
    fill(root, form);
    *wait = makeWaitView(root, QStringLiteral("Loading"));
    prepareView(root);
    return root;
}

QWidget* buildVideoCastScreen(QWidget* parent) {
    Ui::VideoCastLayout ui;
    LoadingStatus* wait = nullptr;
    QWidget* root = buildPlayerRoot(ScreenName::VideoCast, ui, &wait, parent);
    auto* manager = new VideoCastManager(root, wait->view());
    const ControllerSystem* s = ControllerSystem::instance();
    const Tri titles[3] = {{"Phonics Animation", "發音動畫", "发音动画"},
                           {"Conversation Animation", "對話動畫", "对话动画"},
                           {"Rhythm Animation", "律動動畫", "律动动画"}};
    // The kind indexes the table, so it is checked first; outside 0 to 2 the title keeps the
    // layout's own text.
    if (s && s->AnimType >= 0 && s->AnimType <= 2) {
        const Tri& title = titles[s->AnimType];
        ui.TitleText->setText(title.pick(sessionLanguage(), title.TWChinese));
    }
    manager->Open();
    return root;
}

QWidget* buildVideoEBookScreen(QWidget* parent) {
    Ui::VideoEBookLayout ui;
    LoadingStatus* wait = nullptr;
    QWidget* root = buildPlayerRoot(ScreenName::VideoEBook, ui, &wait, parent);
    auto* reader = new VideoEbookController(root, wait->view());
    const ControllerSystem* s = ControllerSystem::instance();
    // Without a session there is no API base or unit to ask for, so the screen is returned with no
    // book requested.
    if (s)
        reader->init(s->GetApiPath() + QStringLiteral("/api/appBook/getBookByCourseDataId/") +
                     s->NowUnit);
    return root;
}

// Only the builder functions are stored here; no screen is built until one of them is called.
void registerLearningScreens(Screens& screens) {
    screens.registerScreen(QString::fromLatin1(ScreenName::Learning), buildLearningScreen);
    screens.registerScreen(QString::fromLatin1(ScreenName::AudioCast), buildAudioCastScreen);
    screens.registerScreen(QString::fromLatin1(ScreenName::Game), buildGameScreen);
    screens.registerScreen(QString::fromLatin1(ScreenName::VideoCast), buildVideoCastScreen);
    screens.registerScreen(QString::fromLatin1(ScreenName::VideoEBook), buildVideoEBookScreen);
}

} // namespace zuvo
