/*
 * Keeps each list row's selection state in step with the list, and fills the two name panels. A
 * row object sits under its row widget and follows three signals of the host: one flips the row
 * between reading and selecting, one ticks it and one deletes it if ticked. Selecting has to be
 * switched on before the other two have any effect. A row that gets hidden drops out of selection
 * through an event filter. The panels take finished name maps and rebuild their rows at each
 * filling.
 */
#include "TeacherPanels.h"
#include "TeacherMsgManager.h"
#include "app/ControllerSystem.h"
#include "app/RequestLayer.h"
#include "app/ServerPaths.h"
#include "app/Texts.h"
#include "app/ui/Widgets.h"
#include "messages/DetailsManager.h"
#include "platform/Log.h"
#include "ui/TeacherRows.h"
#include <QCheckBox>
#include <QEvent>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>

namespace zuvo {

// Only a row with status "1" gets a toggle; for the rest `toggle` stays null, so the methods below
// test it first. The initialisers read `r` rather than `row`, because members are set in
// declaration order and `row` is still unset when they run.
SelectedItem::SelectedItem(TeacherRow* r, TeacherMsgManager* host, const QString& id,
                           const QString& st)
    : QObject(r), shellType(r->shellType),
      toggle(st == QLatin1String("1") ? r->addToggle() : nullptr), essential(r->essential),
      TitleText(r->TitleText), DateText(r->DateText), StatusText(r->StatusText),
      mainButton(r->mainButton), ReadUnreadButton(r->ReadUnreadButton), mainID(id), status(st),
      ReadDot(r->ReadDot), row(r), m_host(host) {
    row->installEventFilter(this);
    Start();
}

SelectedItem::~SelectedItem() {
    OnDestroy();
}

void SelectedItem::Start() {
    // Without a host the three handles stay empty, and disconnecting an empty handle later does
    // nothing.
    if (!m_host) return;
    m_follows = {connect(m_host, &TeacherMsgManager::ShowToggles, this, &SelectedItem::Showed),
                 connect(m_host, &TeacherMsgManager::ToggleOn, this, &SelectedItem::TurnOn),
                 connect(m_host, &TeacherMsgManager::ToggleDelete, this, &SelectedItem::Delete)};
}

void SelectedItem::OnDestroy() {
    // By handle: a search of the host's connections by receiver would cost the whole list for
    // each of its thousands of rows.
    for (const QMetaObject::Connection& c : m_follows)
        disconnect(c);
}

// Flips from the row's present state, so a second signal undoes the first. A row that cannot be
// deleted here is hidden while selecting: with status "2", or for a reviewer, the first signal
// hides it and the next shows it again.
void SelectedItem::Showed() {
    const ControllerSystem* s = ControllerSystem::instance();
    const bool reviewer = s && s->Status_ID == 1;
    if (status != QLatin1String("1") || reviewer || !toggle) {
        row->setHidden(!row->isHidden());
        return;
    }
    // Cleared in both directions, so selecting starts without old ticks and cancelling leaves none
    // behind.
    toggle->setChecked(false);
    toggle->setHidden(!toggle->isHidden());
    const bool toggleShows = !toggle->isHidden();
    // While the toggle shows, the row's normal content is hidden and its button disabled, so a
    // click cannot open the post; the title moves from 55 to 150 to make room.
    essential->setHidden(toggleShows);
    mainButton->setEnabled(!toggleShows);
    row->setTitleX(toggleShows ? 150 : 55);
}

void SelectedItem::TurnOn() {
    // Only a row the user can see, with its toggle showing, is selected by "all".
    if (toggle && !row->isHidden() && !toggle->isHidden()) toggle->setChecked(true);
}

void SelectedItem::Delete() {
    if (toggle && toggle->isChecked()) Deletion();
}

// Puts the row back into reading state without waiting for ShowToggles. A row whose toggle is
// already hidden is left alone, which makes repeated hide events harmless.
void SelectedItem::OnDisable() {
    if (!toggle || toggle->isHidden()) return;
    toggle->hide();
    // A selection the user can no longer see is dropped, so a later delete cannot take it.
    toggle->setChecked(false);
    essential->show();
    mainButton->setEnabled(true);
    row->setTitleX(55);
}

// The row leaves the list only after the server has confirmed; on failure it stays, still ticked.
// The weak pointer covers a row that was removed while the request ran.
void SelectedItem::Deletion() {
    const QString url = apiBase() + QStringLiteral("/api/appMessage/deleteMessage/") + mainID;
    QPointer<TeacherRow> target = row;
    httpGet(url, this, [target](const Reply& r) {
        if (r.failed) {
            logWarning(QStringLiteral("Delete failed: ") + r.text());
            return;
        }
        logInfo(QStringLiteral("Item Deleted!"));
        // Deferred because this object is a child of the row: an immediate delete would destroy it
        // during its own callback.
        if (target) target->deleteLater();
    });
}

// Qt also sends Hide to a visible row when one of its parents is hidden, so leaving the list ends
// selection too. Returning false lets the row handle the event itself.
bool SelectedItem::eventFilter(QObject* watched, QEvent* event) {
    if (watched == row && event->type() == QEvent::Hide) OnDisable();
    return false;
}

// ---- who read -------------------------------------------------------------------------------

namespace {
void fillNames(QWidget* container, const QStringList& names) {
    DetailsManager::ClearLines(container);
    for (const QString& n : names) {
        QLabel* row = makeNameRow(container, n);
        container->layout()->addWidget(row);
        // A child added to a parent that is already on screen stays hidden until it is shown.
        row->show();
    }
    // Back to the top of its list.
    for (QWidget* w = container->parentWidget(); w; w = w->parentWidget())
        if (auto* scroll = qobject_cast<QScrollArea*>(w)) {
            // The content sits inside the scroll area's viewport, so the area is not the direct
            // parent; the nearest one upwards is used.
            scroll->verticalScrollBar()->setValue(0);
            break;
        }
}
} // namespace

CheckRead::CheckRead(QWidget* panel)
    : QObject(panel), UnReadText(need<QLabel>(panel, QStringLiteral("UnReadText"))),
      UnReadPopOutText(need<QLabel>(panel, QStringLiteral("UnReadPopOutText"))),
      UnReadContainer(need<QWidget>(panel, QStringLiteral("UnReadContainer"))),
      ReadText(need<QLabel>(panel, QStringLiteral("ReadText"))),
      ReadPopOutText(need<QLabel>(panel, QStringLiteral("ReadPopOutText"))),
      ReadContainer(need<QWidget>(panel, QStringLiteral("ReadContainer"))), m_panel(panel),
      m_unreadList(need<QWidget>(panel, QStringLiteral("UnReadList"))),
      m_readList(need<QWidget>(panel, QStringLiteral("ReadList"))) {
    connect(need<QPushButton>(panel, QStringLiteral("UnReadHead")), &QPushButton::clicked, this,
            [this] { unfold(false); });
    connect(need<QPushButton>(panel, QStringLiteral("ReadHead")), &QPushButton::clicked, this,
            [this] { unfold(true); });
    connect(need<QPushButton>(panel, QStringLiteral("CloseReadButton")), &QPushButton::clicked,
            this, &CheckRead::Exit);
    m_unreadList->hide();
    m_readList->hide();
}

// Readers come first in the arguments, non-readers second. With 12 and 3 names the English labels
// say "Read 12" and "Unread 3", on the summary and the list heading alike. Which list is unfolded
// is not changed here.
void CheckRead::Init(const NameMap& Read, const NameMap& UnRead) {
    const QString unread =
        tr3(QStringLiteral("Unread "), QStringLiteral("未讀 "), QStringLiteral("未读 ")) +
        QString::number(UnRead.size());
    const QString read =
        tr3(QStringLiteral("Read "), QStringLiteral("已讀 "), QStringLiteral("已读 ")) +
        QString::number(Read.size());
    UnReadText->setText(unread);
    UnReadPopOutText->setText(unread);
    ReadText->setText(read);
    ReadPopOutText->setText(read);
    fillNames(UnReadContainer, UnRead.names());
    fillNames(ReadContainer, Read.names());
    m_panel->show();
    m_panel->raise();
}

// One list at a time: opening one folds the other, and clicking the open one's head again leaves
// it open.
void CheckRead::unfold(bool readList) {
    m_unreadList->setVisible(!readList);
    m_readList->setVisible(readList);
}

// Drops the name rows and folds both lists, so the next Init starts from the same layout as the
// first.
void CheckRead::Exit() {
    m_panel->hide();
    DetailsManager::ClearLines(UnReadContainer);
    DetailsManager::ClearLines(ReadContainer);
    UnReadText->parentWidget()->show();
    ReadText->parentWidget()->show();
    m_unreadList->hide();
    m_readList->hide();
}

// ---- who voted ------------------------------------------------------------------------------

CheckVote::CheckVote(QWidget* panel)
    : QObject(panel), votedIndex(need<QLabel>(panel, QStringLiteral("votedIndex"))),
      votedContent(need<QWidget>(panel, QStringLiteral("votedContent"))),
      unVotedIndex(need<QLabel>(panel, QStringLiteral("unVotedIndex"))),
      unVotedContent(need<QWidget>(panel, QStringLiteral("unVotedContent"))), m_panel(panel) {
    // Closing only hides the panel; its names stay, so it can be shown again without a refill.
    connect(need<QPushButton>(panel, QStringLiteral("CloseVoteButton")), &QPushButton::clicked,
            m_panel, &QWidget::hide);
}

// Fills without showing, so it may run while the detail is still loading. The Chinese wording is
// the same in both scripts, so two variants are enough here.
void CheckVote::initSection(const NameMap& VotedDict, const NameMap& UnVotedDict) {
    const bool english = sessionLanguage() == 0;
    votedIndex->setText((english ? QStringLiteral("Voted ") : QStringLiteral("已投票")) +
                        QString::number(VotedDict.size()));
    unVotedIndex->setText((english ? QStringLiteral("Pending ") : QStringLiteral("未投票")) +
                          QString::number(UnVotedDict.size()));
    fillNames(votedContent, VotedDict.names());
    fillNames(unVotedContent, UnVotedDict.names());
}

} // namespace zuvo
