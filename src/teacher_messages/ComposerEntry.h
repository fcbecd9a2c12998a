#pragma once
// Where the teacher message screen opens its composers. The host has already shown the panel
// (`AddMsgPanel` or `AddSuvPanel`) and set `jumpSection`; the composer builds itself inside that
// panel and, when a send ends, shows the host's `ConfirmPopOut` (setting `ExitDenied` when the
// send failed), so `WarningCfmBtn` walks back to the reloaded list.
#include <QString>

namespace zuvo {

class TeacherMsgManager;

// `editId` "" starts a new post; otherwise the declined post with that id is reopened for
// correction.
void openMessageComposer(TeacherMsgManager& host, const QString& editId);
void openSurveyComposer(TeacherMsgManager& host, const QString& editId);
// Back from the survey preview to the survey composer under it.
void closeSurveyPreview(TeacherMsgManager& host);

} // namespace zuvo
