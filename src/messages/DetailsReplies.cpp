/*
 * Builds the reply thread of a detail page and sends what the user types into it. The inputs hand
 * their text to ReplyTyped, which stores it with the id of the reply being answered; a student's
 * text goes straight to ConfirmSend, while other users first confirm it in the MultiPopOut panel.
 * ConfirmSend posts the stored values and then asks the host to reopen the detail. Text and target
 * id are single members shared by the inputs, so a later entry replaces one still waiting for
 * confirmation.
 */
#include "DetailsManager.h"
#include "DetailsShared.h"
#include "app/ControllerSystem.h"
#include "app/RequestLayer.h"
#include "app/ServerPaths.h"
#include "app/Texts.h"
#include "app/ui/Photo.h"
#include "ui/MessageTemplates.h"
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace zuvo {

using namespace detail_lines;

QWidget* DetailsManager::InitDetailMessageBox(QWidget* Container, const QString& name,
                                              const QString& date, const QString& content,
                                              const QString& Account, const QString& statusId,
                                              bool reply, const QString& replyId) {
    const msgui::ReplyBox b = msgui::makeReplyBox(Container, true);
    b.box->setProperty("replyId", replyId);
    b.name->setText(name);
    b.date->setText(SplitDate(date));
    b.text->setText(content);
    // The default picture stands in until LoadSenderPhoto succeeds, and stays when Account is
    // empty or a step of the download fails.
    b.photo->setPixmap(roundPhoto(defaultProfilePicture(), msgui::PhotoSize));
    if (reply) {
        b.input->setPlaceholderText(tr3(QStringLiteral("Answer this reply…"),
                                        QStringLiteral("回覆這則留言…"),
                                        QStringLiteral("回复这则留言…")));
        b.input->setAccessibleName(b.input->placeholderText());
        b.input->show();
        tieToList(b.input, Container);
        QLineEdit* input = b.input;
        connect(input, &QLineEdit::editingFinished, this, [this, input, replyId] {
            // The copy has to be taken before clear(), otherwise ReplyTyped would receive an empty
            // text.
            const QString text = input->text();
            if (text.isEmpty()) return;
            input->clear(); // editing also ends on focus loss: send once
            ReplyTyped(text, replyId);
        });
    }
    addLine(Container, b.box);
    if (!Account.isEmpty()) LoadSenderPhoto(b.photo, Account, statusId, false);
    return b.box;
}

// Same layout steps as InitDetailMessageBox, but without an input or a replyId property. The true
// passed to LoadSenderPhoto only changes the wording of its log line.
QWidget* DetailsManager::InitDetailRepliedBox(QWidget* Container, const QString& name,
                                              const QString& date, const QString& content,
                                              const QString& Account, const QString& statusId) {
    const msgui::ReplyBox b = msgui::makeReplyBox(Container, false);
    b.name->setText(name);
    b.date->setText(SplitDate(date));
    b.text->setText(content);
    b.photo->setPixmap(roundPhoto(defaultProfilePicture(), msgui::PhotoSize));
    addLine(Container, b.box);
    if (!Account.isEmpty()) LoadSenderPhoto(b.photo, Account, statusId, true);
    return b.box;
}

// Works in two requests: the first returns the picture's path as a quoted string, the second
// fetches the picture itself.
void DetailsManager::LoadSenderPhoto(QLabel* photo, const QString& Account, const QString& statusId,
                                     bool answerBox) {
    const QString url = apiBase() + QStringLiteral("/api/appLogin/getPhoto/") + Account +
                        QLatin1Char('/') + statusId;
    downloadTexture(url, photo, [photo, url, answerBox](const Reply& r) {
        if (r.failed) {
            logWarning(QStringLiteral("Photo path failed: ") + r.error);
            return;
        }
        // The quotes are part of the reply body, so they belong in the comparison.
        if (r.text() == QLatin1String("\"no photo\"")) {
            logInfo(
                (answerBox ? QStringLiteral("Sub no photo...") : QStringLiteral("no photo...")) +
                url);
            return;
        }
        // Anything shorter cannot hold both quotes. For "a/b.png" the body has 9 characters, and
        // mid(1, 7) leaves a/b.png.
        if (r.text().size() < 2) return;
        const QString picturePath = r.text().mid(1, r.text().size() - 2);
        const QString pictureUrl = serverUrl(picturePath, QStringLiteral("sender photo"));
        if (pictureUrl.isNull()) return;
        downloadTexture(pictureUrl, photo, [photo](const Reply& pic) {
            if (!pic.failed && !pic.picture.isNull())
                photo->setPixmap(roundPhoto(pic.picture, msgui::PhotoSize));
        });
    });
}

QWidget* DetailsManager::InitDetailField(QWidget* Container) {
    const msgui::ReplyField f = msgui::makeReplyField(Container);
    f.input->setAccessibleName(f.input->placeholderText());
    tieToList(f.input, Container);
    QLineEdit* input = f.input;
    connect(f.send, &QPushButton::clicked, this, [this, input] {
        // Id 0 marks a reply to the post itself rather than to one of its replies. The typed text
        // stays in this field, unlike in the reply boxes, which clear theirs before sending.
        nowReplyId = QStringLiteral("0");
        if (input->text().isEmpty()) return;
        ReplyTyped(input->text(), QStringLiteral("0"));
    });
    addLine(Container, f.line);
    return f.line;
}

void DetailsManager::ReplyTyped(const QString& text, const QString& replyId) {
    nowReplyId = replyId;
    message = text;
    if (isStudent()) {
        ConfirmSend();
        return;
    }
    if (MultiPopOut) {
        // The screen may have changed size since the constructor placed the panel, so it is fitted
        // again before each showing.
        MultiPopOut->setGeometry(m_screen ? m_screen->rect() : MultiPopOut->geometry());
        MultiPopOut->show();
        MultiPopOut->raise();
    }
}

// Only the text is dropped; nowReplyId may keep its old value because ReplyTyped sets both before
// the next send.
void DetailsManager::CancelSend() {
    message.clear();
    if (MultiPopOut) MultiPopOut->hide();
}

void DetailsManager::ConfirmSend() {
    if (MultiPopOut) MultiPopOut->hide();
    showLoading(true);
    ControllerSystem* s = session();
    Form form;
    // toLongLong turns an empty or non-numeric id into 0, so the form still carries a number in
    // these fields.
    form.add(QStringLiteral("messageId"), QString::number(nowClickedId.toLongLong()))
        .add(QStringLiteral("userName"), s ? s->EnglishName : QString())
        .add(QStringLiteral("userId"), s ? s->Account : QString())
        .add(QStringLiteral("content"), message)
        .add(QStringLiteral("replayId"), QString::number(nowReplyId.toLongLong()))
        .add(QStringLiteral("empStatus"), QString::number(isStudent() ? 9 : 3));
    // Remembers which post the reply belongs to, since the user may open another one before the
    // answer arrives.
    const QString sentFor = nowClickedId;
    formPost(apiBase() + QStringLiteral("/api/appMessage/addReply"), form, this,
             [this, sentFor](const Reply& r) {
                 // A failure is only logged; the reopening and the hiding of the loading sign
                 // below run for both outcomes.
                 if (r.failed) {
                     logWarning(QStringLiteral("Reply failed: ") + r.text());
                 } else {
                     logInfo(QStringLiteral("Reply Uploaded!"));
                     message.clear();
                 }
                 // The page is rebuilt only while the same item is still open.
                 if (sentFor == nowClickedId) ReopenDetail();
                 showLoading(false);
             });
}

void DetailsManager::ReopenDetail() {
    if (m_host)
        m_host->ReopenDetail(nowTypeId, nowClickedId, nowStatusId);
    else
        logWarning(QStringLiteral("No list controller to reopen the detail"));
}

} // namespace zuvo
