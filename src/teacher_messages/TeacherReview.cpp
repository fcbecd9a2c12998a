// The review of a post awaiting it: approve or decline, with or without the exempt list.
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

// ---- review ---------------------------------------------------------------------------------

void TeacherMsgManager::AuthGranted() {
    logInfo(QStringLiteral("Contents Granted"));
    // 2 is the number form of kApproved, and the 1 sent by AuthDenied that of kDeclined; the pairs
    // must stay equal.
    UploadAuth(2);
}

void TeacherMsgManager::AuthDenied() {
    logInfo(QStringLiteral("Contents Denied"));
    UploadAuth(1);
}

// Builds the verdict from the clicked post held in details and from AuthToggle, then posts it. The
// toggle is read for a decline as well as for an approval.
void TeacherMsgManager::UploadAuth(int status) {
    inspectDTO dto;
    dto.msgId = details->nowClickedId.toInt();
    dto.status = status;
    dto.BranchCode = session().NowSchoolCode;
    const bool exempt = AuthToggle->isChecked();
    // Without the exemption both sender fields carry the text "0" instead of being left empty.
    dto.whiteUserid = exempt ? details->nowClickedUserId : QStringLiteral("0");
    dto.whiteUserName = exempt ? details->nowClickedUserName : QStringLiteral("0");
    // Taken now and captured by value, because nowTypeId may belong to another post when the reply
    // arrives.
    const int kind = details->nowTypeId.toInt();
    jsonPost(apiBase() + QStringLiteral("/api/appMessage/setInspect"), toJson(dto), this,
             [this, kind](const Reply& r) {
                 if (r.failed)
                     logWarning(QStringLiteral("Authentication failed: ") + r.text());
                 else
                     logInfo(QStringLiteral("Authentication Sent"));
                 // Runs after a failed reply as well as a good one. Clearing the toggle keeps one
                 // sender's exemption from carrying over to the next verdict.
                 ResetList(kind);
                 AuthToggle->setChecked(false);
                 AdminAuthPanel->hide();
                 DetailsPanel->hide();
             });
}

} // namespace zuvo
