#include "ComposerEntry.h"
#include "TeacherMsgManager.h"
#include "app/ui/SetLanguage.h"
#include "platform/Log.h"
#include <QLabel>
#include <QVBoxLayout>

// Until the composers arrive, the panel says so in the three languages instead of showing blank.

namespace zuvo {

namespace {
void showNotice(QWidget* panel) {
    if (!panel) return;
    auto* notice = panel->findChild<QLabel*>(QStringLiteral("ComposerNotice"));
    if (!notice) {
        notice = new QLabel(panel);
        notice->setObjectName(QStringLiteral("ComposerNotice"));
        notice->setProperty("role", QStringLiteral("empty"));
        notice->setWordWrap(true);
        notice->setAlignment(Qt::AlignCenter);
        new SetLanguage(notice,
                        QStringLiteral("Writing and correcting posts is not available in this "
                                       "version yet."),
                        QStringLiteral("此版本尚未提供撰寫與修改貼文的功能。"),
                        QStringLiteral("此版本尚未提供撰写与修改贴文的功能。"));
        auto* lay = qobject_cast<QVBoxLayout*>(panel->layout());
        if (!lay) lay = new QVBoxLayout(panel);
        lay->addWidget(notice);
    }
    notice->show();
}
} // namespace

void openMessageComposer(TeacherMsgManager& host, const QString& editId) {
    logInfo(QStringLiteral("Message composer: ") +
            (editId.isEmpty() ? QStringLiteral("new post") : editId));
    showNotice(host.AddMsgPanel);
}

void openSurveyComposer(TeacherMsgManager& host, const QString& editId) {
    logInfo(QStringLiteral("Survey composer: ") +
            (editId.isEmpty() ? QStringLiteral("new post") : editId));
    showNotice(host.AddSuvPanel);
}

} // namespace zuvo
