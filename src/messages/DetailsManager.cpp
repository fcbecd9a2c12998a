/*
 * Binds the detail page builder to one screen: it creates the notice panels, records which post is
 * open, appends finished lines to a container and removes them again. openPost has to run before a
 * reply is sent, because the reply code reads the ids stored here. ClearLines empties a container
 * so that it can be rebuilt, while CleanUp pauses the players under the screen.
 */
#include "DetailsManager.h"
#include "DetailsShared.h"
#include "app/ControllerSystem.h"
#include "app/ui/Photo.h"
#include "platform/Media.h"
#include "platform/Platform.h"
#include "shell/AdvanceInput.h"
#include "shell/MyScrollView.h"
#include "ui/MessageTemplates.h"
#include <QBoxLayout>
#include <QButtonGroup>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

// The builder's shared state and line plumbing. The lines themselves are in DetailsText.cpp
// (text and links), DetailsMedia.cpp (pictures, sound, video), DetailsDocument.cpp (documents),
// DetailsSurvey.cpp (the survey block and vote boxes) and DetailsReplies.cpp (the reply thread).

namespace zuvo {

using namespace detail_lines;

QPointer<DetailsManager> DetailsManager::s_instance;

DetailsManager::DetailsManager(const Parts& p)
    : QObject(p.screen), toolBar(p.toolBar), promptImage(p.promptImage), promptText(p.promptText),
      ProfilePic(p.ProfilePic), Loading(p.Loading), m_screen(p.screen) {
    setObjectName(QStringLiteral("DetailsManager"));
    s_instance = this;
    if (p.profilePicture && session()) {
        const QImage& photo =
            session()->HeadShot.isNull() ? session()->DefalutImage : session()->HeadShot;
        p.profilePicture->setPixmap(roundPhoto(photo, p.profilePicture->minimumWidth()));
    }
    const msgui::Notice multi = msgui::makeMultiPopOut(p.screen);
    MultiPopOut = multi.panel;
    connect(multi.confirm, &QPushButton::clicked, this, &DetailsManager::ConfirmSend);
    connect(multi.cancel, &QPushButton::clicked, this, &DetailsManager::CancelSend);
    const msgui::Notice download = msgui::makeDownloadPopOut(p.screen);
    DownloadPopOut = download.panel;
    DownloadPopOutText = download.text;
    CheckMemeberBox = new QWidget(p.screen);
    CheckMemeberBox->setObjectName(QStringLiteral("CheckMemeberBox"));
    CheckMemeberBox->hide();
    for (QWidget* w : {MultiPopOut.data(), DownloadPopOut.data()})
        w->setGeometry(p.screen->rect());
}

DetailsManager::~DetailsManager() {
    // A newer builder may already have registered itself, and destroying an older one must not
    // unregister it.
    if (s_instance == this) s_instance = nullptr;
}

void DetailsManager::showLoading(bool on) {
    if (!Loading) return;
    Loading->setVisible(on);
    if (on) Loading->raise();
}

// The host is held as a plain pointer and not owned, so it must stay alive until it is replaced
// here or set to null.
void DetailsManager::setHost(MessageDetailHost* host) {
    m_host = host;
}

// Omitted arguments reset status and sender to empty, so nothing of the previous post's sender
// remains.
void DetailsManager::openPost(const QString& type, const QString& id, const QString& status,
                              const QString& senderId, const QString& senderName) {
    nowTypeId = type;
    nowClickedId = id;
    nowStatusId = status;
    nowClickedUserId = senderId;
    nowClickedUserName = senderName;
}

namespace detail_lines {
// Inputs inside the detail list: a drag that starts on one scrolls the list.
void tieToList(QWidget* input, QWidget* Container) {
    for (QWidget* w = Container; w; w = w->parentWidget())
        if (auto* list = qobject_cast<MyScrollView*>(w)) {
            AdvanceInput::attach(input, list);
            return;
        }
}
} // namespace detail_lines

void DetailsManager::addLine(QWidget* Container, QWidget* line, Qt::Alignment align) {
    // Container needs a box layout or none at all, since a widget accepts just one layout.
    auto* lay = qobject_cast<QBoxLayout*>(Container->layout());
    if (!lay) lay = new QVBoxLayout(Container);
    lay->addWidget(line, 0, align);
    // A child created under an already visible parent stays hidden until it is shown.
    line->show();
}

void DetailsManager::ClearLines(QWidget* Container) {
    if (!Container) return;
    // Direct children only: deleting a line takes its nested widgets with it, so a recursive list
    // would end up holding dangling pointers.
    for (QWidget* w : Container->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        delete w;
    // Button groups are not widgets, so the loop above misses them; a leftover ToggleGroup would
    // be picked up by the next single-choice options built in this container.
    for (QButtonGroup* g :
         Container->findChildren<QButtonGroup*>(QString(), Qt::FindDirectChildrenOnly))
        delete g;
}

void DetailsManager::CleanUp() {
    ForgetVideo();
    // A sound or video left playing on a closed page would go on with nothing to stop it.
    if (!m_screen) return;
    for (SoundPlayer* p : m_screen->findChildren<SoundPlayer*>())
        if (p->isPlaying()) p->pause();
    for (VideoPlayer* p : m_screen->findChildren<VideoPlayer*>())
        if (p->isPlaying()) p->pause();
}

} // namespace zuvo
