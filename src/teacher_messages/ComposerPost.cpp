/*
 * Turns files and pictures into form parts and carries a finished form to the server, showing
 * progress and the result through the host. uploadPost locks the send button and shows the wait
 * indicator, then the reply undoes both, picks the result text and finally tells the caller
 * whether it worked. A failure also sets the host's exit-denied state before the result appears,
 * so confirming it stays in the composer.
 */
#include "ComposerPost.h"
#include "ComposerHost.h"
#include "MessagePostRecords.h"
#include "activities/CalendarPicker.h"
#include "app/ControllerSystem.h"
#include "app/JsonNode.h"
#include "app/ui/LoadingStatus.h"
#include "app/ui/Widgets.h"
#include "platform/Platform.h"
#include <QBuffer>
#include <QLabel>
#include <cmath>

namespace zuvo {

namespace {
QString failedText() {
    return tr3(QStringLiteral("Sent failed"), QStringLiteral("傳送失敗"),
               QStringLiteral("传送失败"));
}
} // namespace

// The part's file name and type come from the field and the first bytes of the content, not from
// the path's extension. If the head cannot be read, the form is left unchanged and false is
// returned.
bool addFilePart(Form& form, const QString& field, const QString& path) {
    const auto head = platform().files->readHead(path, 9);
    if (!head) return false;
    const PartLabel label = partLabel(field, *head);
    form.addFileFromPath(field, label.fileName, label.mimeType, path);
    return true;
}

void addPicturePart(Form& form, const QString& field, const QImage& picture) {
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    const PartLabel label = partLabel(field, png);
    form.addFile(field, label.fileName, label.mimeType, png);
}

// Missing students take precedence: the missing fields are listed only once needsStudents is
// false.
void explainSend(QLabel* notice, bool needsStudents, const QStringList& missing) {
    if (!notice) return;
    if (!needsStudents) {
        showMissingFields(notice, missing);
        return;
    }
    notice->setText(tr3(QStringLiteral("Choose the students to send to first."),
                        QStringLiteral("請先選擇要傳送的學生。"),
                        QStringLiteral("请先选择要传送的学生。")));
    notice->show();
}

// An unknown or zero total counts as 0 percent. The division is done in double, since integers
// would give 0 until the end. In the default rounding mode halves go to the even number: 1 of 8 is
// 12.5 and gives 12, 3 of 8 is 37.5 and gives 38.
int uploadPercent(qint64 sent, qint64 total) {
    if (total <= 0) return 0;
    return int(std::nearbyint(double(sent) / double(total) * 100.0));
}

void reportPostFailure(ComposerHost& host, const QString& why) {
    logWarning(QStringLiteral("Post not sent: ") + why);
    host.setExitDenied(true);
    host.showResult(failedText());
}

// The host and the uploading flag are used again when the reply arrives, so both must outlive the
// request. Without a ControllerSystem nothing is sent or changed and done is not called.
void uploadPost(ComposerHost& host, QObject* context, bool correction, const Form& form,
                bool quietTimeout, const PostTexts& texts, QWidget* sendButton, bool* uploading,
                std::function<void(bool ok)> done) {
    ControllerSystem* s = ControllerSystem::instance();
    if (!s) return;
    *uploading = true;
    // The button and the wait indicator may be destroyed during the upload; the guarded pointers
    // let the reply skip them.
    QPointer<QWidget> button = sendButton;
    const bool wasEnabled = sendButton && sendButton->isEnabled();
    if (sendButton) sendButton->setEnabled(false);
    LoadingStatus* wait = host.loading();
    const bool warningBefore = wait ? wait->ActiveWarning : true;
    if (wait) {
        if (quietTimeout) wait->ActiveWarning = false;
        wait->setPercent(0);
        wait->view()->show();
        wait->view()->raise();
    }
    const QString url =
        s->GetApiPath() + QStringLiteral("/api/appMessage/") +
        (correction ? QStringLiteral("editMessage2") : QStringLiteral("postMessage2"));
    QPointer<LoadingStatus> waitPtr = wait;
    formPost(
        url, form, context,
        [&host, waitPtr, warningBefore, texts, button, wasEnabled, uploading,
         done = std::move(done)](const Reply& r) {
            *uploading = false;
            if (button) button->setEnabled(wasEnabled);
            bool ok = !r.failed;
            QString text;
            if (!ok) {
                logWarning(QStringLiteral("Post not sent: ") + r.error);
                host.setExitDenied(true);
                text = failedText();
            } else {
                const JsonNode status =
                    readReply(r, QStringLiteral("post reply"))["mainMessage"]["status"];
                // Status 2 alone reads as published; every other value gives the under-review
                // text.
                const Tri& t = status == 2 ? texts.published : texts.underReview;
                text = t.pick(sessionLanguage(), t.TWChinese);
            }
            if (waitPtr) {
                if (waitPtr->percentTxt) waitPtr->percentTxt->clear();
                waitPtr->view()->hide();
                // The notice setting was this upload's; later waits get theirs back.
                waitPtr->ActiveWarning = warningBefore;
            }
            // The result is shown before done runs, so the caller's clean-up follows the notice.
            host.showResult(text);
            if (done) done(ok);
        },
        [waitPtr](qint64 sent, qint64 total) {
            if (waitPtr) waitPtr->setPercent(uploadPercent(sent, total));
        });
}

// Looks exactly two levels down, for a picker that is a direct child of one of the screen's child
// widgets, and reuses the first found. A picker nested deeper is not seen, and a new one is
// created.
CalendarPicker* calendarPickerFor(QWidget* screen) {
    for (QObject* child : screen->children())
        if (auto* w = qobject_cast<QWidget*>(child))
            if (auto* p = w->findChild<CalendarPicker*>(QString(), Qt::FindDirectChildrenOnly))
                return p;
    return CalendarPicker::create(screen);
}

} // namespace zuvo
