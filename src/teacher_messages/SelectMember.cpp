/*
 * Shows a panel of check boxes, one per entry of the class roster, over a composer and reports
 * whether anyone was chosen. coverOver places the panel and init shows it, filling the rows when
 * there are none yet. The boxes hold the choice being made and CheckList the confirmed one:
 * SelectedConfirm copies boxes to list and emits memberSelected, SelectedCancel copies back, and
 * CleanUp clears both. m_rows, IdList, nameList and CheckList share one index, so they must grow
 * together.
 */
#include "SelectMember.h"
#include "ComposerHost.h"
#include "app/Texts.h"
#include "app/ui/SetLanguage.h"
#include "app/ui/Widgets.h"
#include "shell/ScreenHeader.h"
#include "ui/ComposerTemplates.h"
#include "ui_SelectMember.h"
#include <QCheckBox>
#include <QEvent>
#include <QPushButton>

namespace zuvo {

QPointer<SelectMember> SelectMember::s_instance;

namespace {
// Keeps the panel as large as its parent by listening to two widgets: the panel for a change of
// parent, and the current parent for Resize and Show. The panel owns it, so it ends with the
// panel.
class CoverFit : public QObject {
  public:
    explicit CoverFit(QWidget* panel) : QObject(panel), m_panel(panel) {
        panel->installEventFilter(this);
        follow();
    }
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (watched == m_panel) {
            if (e->type() == QEvent::ParentChange) follow();
        } else if (e->type() == QEvent::Resize || e->type() == QEvent::Show) {
            m_panel->setGeometry(m_panel->parentWidget()->rect());
        }
        // Lets the event go on, as the watched widgets still have to handle it themselves.
        return false;
    }

  private:
    // Watches the panel's current parent (a panel may be moved to another one).
    void follow() {
        if (m_parent) m_parent->removeEventFilter(this);
        m_parent = m_panel->parentWidget();
        if (!m_parent) return;
        m_parent->installEventFilter(this);
        m_panel->setGeometry(m_parent->rect());
    }
    QWidget* m_panel;
    // A QPointer, since the old parent may be deleted before follow() takes the filter off it.
    QPointer<QWidget> m_parent;
};
} // namespace

void coverParent(QWidget* panel) {
    panel->setAttribute(Qt::WA_StyledBackground);
    new CoverFit(panel);
}

SelectMember::SelectMember(ComposerHost& host, QWidget* cover) : QObject(cover), m_host(host) {
    setObjectName(QStringLiteral("SelectMember"));
    s_instance = this;
    m_panel = new QWidget(cover);
    Ui::SelectMemberForm form;
    form.setupUi(m_panel);
    m_panel->setObjectName(QStringLiteral("SelectMemberPanel"));
    attachLocalisers(m_panel);
    restyle(m_panel);
    coverParent(m_panel);
    m_panel->hide();
    // One header per screen (see AddMessage).
    if (ScreenHeader* header = ScreenHeader::of(m_host.screenRoot()))
        header->adoptBar(m_panel, form.MemberHeader, form.SelectedCancelBtn, form.MemberTitle,
                         {form.SelectAllBtnText});
    SelectAllBtnText = form.SelectAllBtnText;
    SelectMemberContent = form.SelectMemberContent;
    setSelectAllLabel(false);
    connect(form.SelectAllBtnText, &QPushButton::clicked, this, &SelectMember::SelectAllMembers);
    connect(form.SelectedConfirmBtn, &QPushButton::clicked, this, &SelectMember::SelectedConfirm);
    connect(form.SelectedCancelBtn, &QPushButton::clicked, this, &SelectMember::SelectedCancel);
}

void SelectMember::setSelectAllLabel(bool cancelAll) {
    const QString text = cancelAll ? tr3(QStringLiteral("Cancel All"), QStringLiteral("全部取消"),
                                         QStringLiteral("全部取消"))
                                   : tr3(QStringLiteral("Select All"), QStringLiteral("全選"),
                                         QStringLiteral("全选"));
    SelectAllBtnText->setText(text);
    setAccessible(SelectAllBtnText, text);
}

// Call this before init(): setParent hides a widget, and init() is what shows it again.
void SelectMember::coverOver(QWidget* composerPanel) {
    if (m_panel && composerPanel && m_panel->parentWidget() != composerPanel)
        m_panel->setParent(composerPanel);
}

void SelectMember::init() {
    m_panel->show();
    m_panel->raise();
    // Rows are built once and then reused; an empty roster leaves none, so the next opening asks
    // for it again.
    if (!m_rows.isEmpty()) return;
    for (const auto& [account, name] : m_host.classRoster()) {
        QCheckBox* row = makeMemberRow(SelectMemberContent, name);
        setAccessible(row, name);
        m_rows << row;
        IdList << account;
        nameList << name;
        CheckList << false;
    }
}

// Changes the boxes alone; CheckList waits for SelectedConfirm, so SelectedCancel can still undo
// this.
void SelectMember::SelectAllMembers() {
    SelectAll = !SelectAll;
    setSelectAllLabel(SelectAll);
    for (QCheckBox* row : m_rows)
        row->setChecked(SelectAll);
}

void SelectMember::SelectedConfirm() {
    SelectAll = false;
    bool anyone = false;
    for (int i = 0; i < m_rows.size(); ++i) {
        CheckList[i] = m_rows[i]->isChecked();
        anyone |= CheckList[i];
    }
    m_panel->hide();
    // Sent with false too when nobody is ticked, and after CheckList is complete, so a listener
    // can read the choice.
    emit memberSelected(anyone);
}

void SelectMember::SelectedCancel() {
    SelectAll = false;
    for (int i = 0; i < m_rows.size(); ++i)
        m_rows[i]->setChecked(CheckList[i]);
    m_panel->hide();
}

void SelectMember::CleanUp() {
    for (int i = 0; i < m_rows.size(); ++i) {
        m_rows[i]->setChecked(false);
        CheckList[i] = false;
    }
}

} // namespace zuvo
