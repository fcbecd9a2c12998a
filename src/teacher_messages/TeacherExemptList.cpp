// The review-exempt list: senders whose posts need no review.
#include "ComposerEntry.h"
#include "TeacherMsgManager.h"
#include "TeacherPanels.h"
#include "TeacherShared.h"
#include "app/ClassRoster.h"
#include "app/ControllerSystem.h"
#include "app/Record.h"
#include "app/RequestLayer.h"
#include "app/ServerPaths.h"
#include "app/Texts.h"
#include "app/ui/SetLanguage.h"
#include "app/ui/Widgets.h"
#include "app/ui/ZLabel.h"
#include "messages/DetailsManager.h"
#include "messages/MessageRecords.h"
#include "messages/RefreshControl.h"
#include "messages/ui/MessageTemplates.h"
#include "platform/Platform.h"
#include "shell/GoSenceTool.h"
#include "shell/SectionScreen.h"
#include "ui/TeacherRows.h"
#include "ui_TeacherMessage.h"
#include <QBoxLayout>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace zuvo {

using namespace teacher_side;

void TeacherMsgManager::ShowTeacherList() {
    // Rows of the last opening go first, because their toggles may carry changes that were closed
    // without confirming.
    DetailsManager::ClearLines(AdminAuthContainer);
    if (toolBar) toolBar->hide();
    showPanel(SelectTeacherPanel);
    getTeacherList();
}

void TeacherMsgManager::getTeacherList() {
    const QString url =
        apiBase() + QStringLiteral("/api/appMessage/listWhiteUser/") + session().NowSchoolCode;
    // Each opening has its own context: a reply for an earlier opening never adds rows here.
    delete m_whiteCtx.data();
    // The context lasts until the panel is closed, confirmed or opened again; deleting it is what
    // cuts off a pending reply.
    m_whiteCtx = new QObject(this);
    httpGet(url, m_whiteCtx, [this](const Reply& r) {
        if (r.failed) {
            logWarning(QStringLiteral("Exempt list failed: ") + r.text());
            return;
        }
        const JsonNode list = readReply(r, QStringLiteral("exempt list"));
        for (int i = 0; i < list.count(); ++i) {
            const msgui::MemberRow m = msgui::makeMemberRow(AdminAuthContainer);
            // A row starts ticked because the user is exempt now; unticking it marks the exemption
            // for removal.
            m.toggle->setChecked(true);
            // The user id is kept as the row's object name, and TeacherSelectCfm() reads it back
            // from there.
            m.row->setObjectName(list[i]["userId"].text());
            m.name->setText(list[i]["userName"].text());
            m.toggle->setAccessibleName(list[i]["userName"].text());
            AdminAuthContainer->layout()->addWidget(m.row);
            m.row->show();
        }
    });
}

// Closes without posting, so unticked rows change nothing. The tool bar returns on the main
// section only, since an open list keeps it hidden.
void TeacherMsgManager::CloseTeacherList() {
    delete m_whiteCtx.data(); // a load still on its way is dropped
    if (toolBar && jumpSection == JumpSection::Main) toolBar->show();
    SelectTeacherPanel->hide();
}

// Turns the toggles into a removal request: of five rows with two unticked, those two go into the
// request and the other three are left out. With none unticked, nothing is posted.
void TeacherMsgManager::TeacherSelectCfm() {
    delete m_whiteCtx.data();
    if (toolBar && jumpSection == JumpSection::Main) toolBar->show();
    SelectTeacherPanel->hide();
    whiteListDTO dto;
    QLayout* lay = AdminAuthContainer->layout();
    for (int i = 0; i < lay->count(); ++i) {
        QWidget* row = lay->itemAt(i)->widget();
        auto* toggle = row ? row->findChild<QCheckBox*>() : nullptr;
        // The name label is found by its position as the second child of the row; if that is not a
        // label, the entry goes out with an empty name.
        auto* name = row ? qobject_cast<QLabel*>(childAt(row, 1)) : nullptr;
        if (!toggle || toggle->isChecked()) continue;
        whiteList w;
        w.BranchCode = session().NowSchoolCode;
        w.userId = row->objectName();
        w.userName = name ? name->text() : QString();
        dto.whiteUsers.append(w);
    }
    if (!dto.whiteUsers.isEmpty()) uploadTeacherList(dto);
}

void TeacherMsgManager::uploadTeacherList(const whiteListDTO& postData) {
    // The panel is already hidden by now, so the outcome only reaches the log; the next opening
    // asks the server for the list again.
    jsonPost(apiBase() + QStringLiteral("/api/appMessage/deleteWhiteUser"), toJson(postData), this,
             [](const Reply& r) {
                 if (r.failed)
                     logWarning(QStringLiteral("Exempt list change failed: ") + r.text());
                 else
                     logInfo(QStringLiteral("Auth List Uploaded!"));
             });
}

} // namespace zuvo
