/*
 * Runs the part of a composer that does not depend on the kind of post. A derived composer builds
 * its layout into the panel, opens it for the school or class side, and turns the inputs into a
 * record with fillRecord before handing the form to Upload. On the class side the member
 * selection's signal drives the send button, and that connection is dropped after a successful
 * send or on leaving. Replies for a declined post are passed to a callback supplied by the derived
 * composer.
 */
#include "ComposerForm.h"
#include "ComposerHost.h"
#include "SelectMember.h"
#include "activities/CalendarPicker.h"
#include "app/ControllerSystem.h"
#include "app/JsonNode.h"
#include "app/Texts.h"
#include "app/ui/SetLanguage.h"
#include "app/ui/Widgets.h"
#include "platform/Log.h"
#include "ui/ComposerTemplates.h"
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace zuvo {

// The date label reference names a field of the derived composer, which is not constructed yet
// while this runs. It may be bound here but must not be read or written.
ComposerForm::ComposerForm(const QString& name, ComposerHost& host, QWidget* panel,
                           SelectMember* members, QPointer<QLabel>& dateLabel,
                           ComposerPage listPage, const PostTexts& texts, bool quietTimeout)
    : QObject(panel), selectMember(members), calendarPicker(calendarPickerFor(host.screenRoot())),
      m_host(host), m_panel(panel), m_dateLabel(dateLabel), m_listPage(listPage), m_texts(texts),
      m_quietTimeout(quietTimeout) {
    setObjectName(name);
}

QWidget* ComposerForm::addFormWidget() {
    auto* formWidget = new QWidget(m_panel);
    QVBoxLayout* fill = qobject_cast<QVBoxLayout*>(m_panel->layout());
    // A panel without a vertical layout gets one with no margins; an existing one is reused, since
    // a widget can hold just one layout.
    if (!fill) {
        fill = new QVBoxLayout(m_panel);
        fill->setContentsMargins(0, 0, 0, 0);
    }
    fill->addWidget(formWidget);
    return formWidget;
}

void ComposerForm::finishForm(QWidget* form, QScrollArea* scroll) {
    attachLocalisers(form);
    restyle(form);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

void ComposerForm::nameInputs() {
    setAccessible(TitleText,
                  tr3(QStringLiteral("Title"), QStringLiteral("標題"), QStringLiteral("标题")));
    setAccessible(ContentText,
                  tr3(QStringLiteral("Content"), QStringLiteral("內容"), QStringLiteral("内容")));
}

void ComposerForm::clearInputs() {
    TitleText->clear();
    ContentText->clear();
    PinnedToggle->setChecked(false);
    ReplyToggle->setChecked(false);
}

// The flag keeps a single connection however often the composer is opened; a second connect would
// call the slot twice per signal. The slot is virtual, so a derived override is what runs.
void ComposerForm::subscribeMembers(bool on) {
    if (on == m_membersSubscribed) return;
    m_membersSubscribed = on;
    if (on)
        connect(selectMember, &SelectMember::memberSelected, this, &ComposerForm::ShowConfirmBtn);
    else
        disconnect(selectMember, &SelectMember::memberSelected, this,
                   &ComposerForm::ShowConfirmBtn);
}

// The school side can send at once. The class side starts with sending disabled and waits for the
// member selection's signal to enable it.
void ComposerForm::openForSide() {
    selectMember->panel()->hide();
    if (m_host.schoolSide()) {
        SelectMemberBtn->hide();
        ConfirmBtn->setEnabled(true);
    } else {
        subscribeMembers(true);
        SelectMemberBtn->show();
        ConfirmBtn->setEnabled(false);
    }
}

void ComposerForm::ShowConfirmBtn(bool status) {
    ConfirmBtn->setEnabled(status);
}

void ComposerForm::SelectMemberButton() {
    selectMember->coverOver(m_panel);
    selectMember->init();
}

void ComposerForm::DateBtnPressed(QLabel* label) {
    calendarPicker->ShowCalendar();
    m_dateLabel = label;
    // The previous ticket is removed first, so pressing several date buttons without picking
    // leaves one receiver of this composer.
    calendarPicker->removeReceiver(m_pickerTicket);
    m_pickerTicket = calendarPicker->addReceiver(
        [this](const QString& y, const QString& m, const QString& d) { GetDate(y, m, d); });
}

// Writes the date as year/month/day, for example 2024/5/7 from "2024", "5" and "7", with no
// padding added. The label is a QPointer, so one destroyed while the picker was open is skipped.
// The receiver is then removed, so each pick needs a new DateBtnPressed.
void ComposerForm::GetDate(const QString& year, const QString& month, const QString& date) {
    if (m_dateLabel)
        m_dateLabel->setText(year + QLatin1Char('/') + month + QLatin1Char('/') + date);
    calendarPicker->removeReceiver(m_pickerTicket);
    m_pickerTicket = -1;
    calendarPicker->Hide();
    m_dateLabel = nullptr;
}

void ComposerForm::showPost(const JsonNode& main) {
    TitleText->setText(main["title"].text());
    ContentText->setPlainText(main["content"].text());
    PinnedToggle->setChecked(main["up"] == 1);
    ReplyToggle->setChecked(main["reply"] == 1);
}

// Without a ControllerSystem the sender fields keep the record's defaults, while the inputs are
// still copied.
void ComposerForm::fillRecord(MsgDatas& d, int type) const {
    message& m = d.mainMessage;
    if (ControllerSystem* s = ControllerSystem::instance()) {
        m.userName = s->EnglishName;
        m.userId = s->Account;
        m.BranchCode = s->NowSchoolCode;
        m.ClassCode = s->NowClassCode;
        d.empStatus = s->Status_ID;
    }
    // Id 0 marks a new post; an edited id that is not a number also becomes 0, because toInt
    // returns 0 on failure.
    m.Id = m_correction ? nowEditedId.toInt() : 0;
    m.kind = m_host.schoolSide() ? 1 : 0;
    m.type = type;
    m.title = TitleText->text();
    m.content = ContentText->toPlainText();
    m.up = PinnedToggle->isChecked() ? 1 : 0;
    m.reply = ReplyToggle->isChecked() ? 1 : 0;
    if (m_host.schoolSide()) return;
    // The three lists are parallel by index: a CheckList of true, false, true adds the students at
    // 0 and 2. value() gives an empty entry where a list is shorter.
    for (int i = 0; i < selectMember->CheckList.size(); ++i) {
        if (!selectMember->CheckList[i]) continue;
        messageExcept e;
        e.targetId = selectMember->IdList.value(i);
        e.userName = selectMember->nameList.value(i);
        d.excepts << e;
    }
}

// The page and the correction mode change before the request, so they hold even if loading fails.
// In that case fill is not called and the inputs stay as they were.
void ComposerForm::loadForCorrection(const QString& id, ComposerPage page, const QString& what,
                                     std::function<void(const JsonNode& reply)> fill) {
    m_host.setPage(page);
    m_correction = true;
    ControllerSystem* s = ControllerSystem::instance();
    if (!s) return;
    httpGet(s->GetApiPath() + QStringLiteral("/api/appMessage/getMessageDetail/") + id, this,
            [what, fill = std::move(fill)](const Reply& r) {
                if (r.failed) {
                    logWarning(QStringLiteral("Declined %1 not loaded: ").arg(what) + r.error);
                    return;
                }
                fill(readReply(r, what + QStringLiteral(" detail"))[0]);
            });
}

void ComposerForm::Upload(const Form& postData) {
    uploadPost(m_host, this, m_correction, postData, m_quietTimeout, m_texts, ConfirmBtn,
               &m_uploading, [this](bool ok) {
                   // A failed send keeps the chosen students and the subscription, so the user can
                   // try again.
                   if (!ok) return;
                   subscribeMembers(false);
                   selectMember->CleanUp();
               });
}

void ComposerForm::Cancel() {
    m_host.setPage(m_listPage);
    m_host.setProfilePicShown(true);
    subscribeMembers(false);
    selectMember->CleanUp();
    m_panel->hide();
}

} // namespace zuvo
