// The teacher detail: opening a post, who has read it and who has voted.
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

// ---- opening a post -------------------------------------------------------------------------

void TeacherMsgManager::openPost(const QString& type, const QString& id, const QString& status,
                                 const QString& title, const QString& date, const QString& senderId,
                                 const QString& senderName, SelectedItem* item) {
    // Comes before the branches because later steps take the post's id and sender name back from
    // `details`.
    details->openPost(type, id, status, senderId, senderName);
    // A reviewer falls through to the normal detail. Anyone else leaves here, so no detail is
    // requested and no loading sign appears.
    if (status == kDeclined && !isReviewer()) {
        // A declined post goes back to its composer for correction.
        if (ProfilePic) ProfilePic->hide();
        if (type == QLatin1String("0")) {
            jumpSection = JumpSection::AddMessage;
            showPanel(AddMsgPanel);
            openMessageComposer(*this, id);
        } else {
            jumpSection = JumpSection::AddSurvey;
            showPanel(AddSuvPanel);
            openSurveyComposer(*this, id);
        }
        return;
    }
    DetailsTitleText->setText(DetailsManager::TopicDeleteSpace(title, false));
    DetailsDateText->setText(date);
    DetailsSenderText->setVisible(isReviewer());
    if (isReviewer()) DetailsSenderText->setText(senderName);
    // Only an approved post is marked as read, and only for users who get unread counts. The dot
    // turns grey at once, without waiting for the server; a caller without a row passes null and
    // the post is still marked.
    if (getsUnreadCounts() && status == kApproved) {
        if (item) item->ReadDot->setColor(QColor(55, 55, 55, 90));
        ClickedAndRead(id);
    }
    // Switched on before the request. finishDetail switches it off again, or detailArrived does
    // when the detail cannot be fetched.
    showLoading(true);
    GetDetails(type, id, status);
}

void TeacherMsgManager::ClickedAndRead(const QString& messageId) {
    const ControllerSystem& s = session();
    const QString url = apiBase() + QStringLiteral("/api/appMessage/addMessageCheck/") + messageId +
                        QLatin1Char('/') + s.Account + QLatin1Char('/') + s.EnglishName;
    // Bound to the manager and not to the detail, so closing the detail early does not cancel the
    // count update.
    httpGet(url, this, [this](const Reply& r) {
        if (r.failed) {
            logWarning(QStringLiteral("Mark read failed: ") + r.text());
            return;
        }
        // The counts are fetched only once the server has recorded the reading; asked for earlier,
        // they could still include this post.
        getMsgCount();
    });
}

// Showing alone keeps the stacking order, which could leave the panel underneath a sibling.
void TeacherMsgManager::showPanel(QWidget* panel) {
    panel->show();
    panel->raise();
}

// Builds the detail from nothing, both for a first opening and for ReopenDetail. Title, date and
// sender are set in openPost, so a reopened detail keeps them.
void TeacherMsgManager::GetDetails(const QString& type, const QString& id,
                                   const QString& msgStatus) {
    // Hidden for each opening, so a panel left from a pending post does not stay over the next
    // one; reviewPanelRule shows it again where it applies.
    AdminAuthPanel->hide();
    delete m_detailCtx.data(); // an earlier detail's replies never land on this one
    m_detailCtx = new QObject(this);
    // Emptied first, or a reopened detail would show its content twice.
    DetailsManager::ClearLines(DetailsContainer);
    showPanel(DetailsPanel);
    DetailsSectionText->setText(ListTitle->text());
    httpGet(apiBase() + QStringLiteral("/api/appMessage/getMessageDetail/") + id, m_detailCtx,
            [this, type, msgStatus](const Reply& r) { detailArrived(type, msgStatus, r); });
}

void TeacherMsgManager::ReopenDetail(const QString& type, const QString& id,
                                     const QString& status) {
    if (DetailsPanel->isHidden()) return; // the detail was closed meanwhile
    GetDetails(type, id, status);
}

void TeacherMsgManager::ShowVotePanel() {
    showPanel(CheckVotePanel);
}

void TeacherMsgManager::scrollDetailToTop() {
    m_detailsScroll->verticalScrollBar()->setValue(0);
}

void TeacherMsgManager::showLoading(bool on) {
    if (!Loading) return;
    Loading->setVisible(on);
    if (on) Loading->raise();
}

// Type "0" is finished in one go. A type "1" post of kind 0 needs two more requests and kind 1
// needs one, so finishDetail runs only after the vote boxes are built and the replies come below
// them. Any other kind goes straight to finishSurvey.
void TeacherMsgManager::detailArrived(const QString& type, const QString& status, const Reply& r) {
    if (r.failed) {
        logWarning(QStringLiteral("Detail failed: ") + r.text());
        scrollDetailToTop();
        showLoading(false);
        return;
    }
    const JsonNode detail = readReply(r, QStringLiteral("message detail"));
    const JsonNode main = detail[0]["main"];
    const Rights& rights = session().UserRights;
    QWidget* c = DetailsContainer;
    if (type == QLatin1String("0")) {
        details->InitDetailContent_Mesh(c, DetailsManager::AnchorsToLinks(main["content"].text()));
        const QString filePath = main["filePath"].text();
        if (!filePath.isEmpty())
            details->InitAttachment(c, filePath, main["uploadName"].text(),
                                    main["postDate"].text());
        // Class and school have separate rights, and 1 means granted. This is only the user's
        // right; finishDetail can still withdraw it.
        const bool canReply =
            (isClass() ? rights.messageClass_reply : rights.messageSchool_reply) == 1;
        reviewPanelRule(type, status);
        finishDetail(type, status, main, detail, canReply);
        return;
    }
    // An unknown type gets no body and no way to reply, but still passes through finishDetail so
    // that its replies appear and loading ends.
    if (type != QLatin1String("1")) {
        finishDetail(type, status, main, detail, false);
        return;
    }
    details->InitVotePeriod(c, main);
    const QString content = main["content"].text();
    if (!content.isEmpty())
        details->InitDetailContent_Mesh(c, DetailsManager::AnchorsToLinks(content));
    if (!main["filePath"].text().isEmpty()) details->InitDetailImage(c, main["filePath"].text());
    const QString id = details->nowClickedId;
    if (main["kind"] == 0) {
        details->InitDetailVoteButton(c);
        // The vote button is usable before the voters arrive, so the panel is emptied now;
        // otherwise it would show the names of the survey opened before.
        checkVote->initSection({}, {});
        // The follow-up requests use the same context as the first, so closing the detail or
        // opening another post drops the whole chain.
        httpGet(apiBase() + QStringLiteral("/api/appMessage/getSurveyList/") + id, m_detailCtx,
                [this, status, main, detail](const Reply& vr) {
                    classVotersArrived(status, main, detail, vr);
                });
    } else if (main["kind"] == 1) {
        httpGet(apiBase() + QStringLiteral("/api/appMessage/getSurveyListForSchool/") + id,
                m_detailCtx, [this, status, main, detail](const Reply& cr) {
                    schoolCountsArrived(status, main, detail, cr);
                });
    } else {
        finishSurvey(status, main, detail);
    }
}

// Needs two replies in sequence: the voters, then the recipients they are measured against. If the
// voters fail, the survey is finished without vote boxes and the second request is not sent.
void TeacherMsgManager::classVotersArrived(const QString& status, const JsonNode& main,
                                           const JsonNode& detail, const Reply& r) {
    if (r.failed) {
        logWarning(QStringLiteral("Survey voters failed: ") + r.text());
        finishSurvey(status, main, detail);
        return;
    }
    const JsonNode voters = readReply(r, QStringLiteral("survey voters"));
    const QString id = details->nowClickedId;
    httpGet(
        apiBase() + QStringLiteral("/api/appMessage/showMessageCheck/") + id, m_detailCtx,
        [this, status, main, detail, voters](const Reply& rr) {
            // Stays empty if this request fails, so the boxes are then built with a maximum of 0
            // instead of being left out.
            NameMap recipients;
            if (rr.failed)
                logWarning(QStringLiteral("Survey recipients failed: ") + rr.text());
            else
                recipients =
                    ReadState::fromReply(readReply(rr, QStringLiteral("read state"))).recipients;
            const int maxMember = recipients.size();
            const VoteState votes = VoteState::from(voters, recipients);
            const JsonNode options = detail[0]["options"];
            // Voters and options are paired by position, so both replies must list the options in
            // the same order. With 30 recipients each box gets its own voters and the maximum 30.
            for (int i = 0; i < votes.optionVoters.size(); ++i) {
                details->InitDetailVoteBox(DetailsContainer, options[i]["title"].text(),
                                           votes.optionVoters[i], maxMember);
                if (!options[i]["filePath"].text().isEmpty())
                    details->InitDetailImage(DetailsContainer, options[i]["filePath"].text());
            }
            // Replaces the empty lists set in detailArrived; a panel the user has already opened
            // is updated in place.
            checkVote->initSection(votes.voted, votes.notVoted);
            finishSurvey(status, main, detail);
        });
}

// Here the server gives numbers and no names, so the vote panel is not filled. The maximum is the
// sum of all votes, not of recipients: counts of 12, 5 and 3 give 20, and the first box gets 20
// and 12. The sum needs its own pass because the first box already uses it.
void TeacherMsgManager::schoolCountsArrived(const QString& status, const JsonNode& main,
                                            const JsonNode& detail, const Reply& r) {
    if (r.failed) {
        logWarning(QStringLiteral("School survey counts failed: ") + r.text());
    } else {
        const JsonNode counts = readReply(r, QStringLiteral("school survey counts"));
        qint64 total = 0;
        for (int i = 0; i < counts.count(); ++i)
            total += counts[i]["count"].toInt();
        const JsonNode options = detail[0]["options"];
        for (int i = 0; i < counts.count(); ++i) {
            details->InitSchoolDetailVoteBox(DetailsContainer, options[i]["title"].text(),
                                             int(total), int(counts[i]["count"].toInt()));
            if (!options[i]["filePath"].text().isEmpty())
                details->InitDetailImage(DetailsContainer, options[i]["filePath"].text());
        }
    }
    // Reached after a failure too, so the replies still appear and loading ends.
    finishSurvey(status, main, detail);
}

void TeacherMsgManager::finishSurvey(const QString& status, const JsonNode& main,
                                     const JsonNode& detail) {
    const Rights& rights = session().UserRights;
    // Surveys have their own reply rights, separate from those for messages.
    const bool canReply =
        (isClass() ? rights.messageClassVote_reply : rights.messageSchoolVote_reply) == 1;
    reviewPanelRule(QStringLiteral("1"), status);
    finishDetail(QStringLiteral("1"), status, main, detail, canReply);
}

// Leaves the panel hidden, as GetDetails set it, unless the post is pending and the user may
// inspect this type on this side. A survey on the school side, for example, depends on
// messageSchoolVote_inspect.
void TeacherMsgManager::reviewPanelRule(const QString& type, const QString& status) {
    if (status != kPending) return;
    const Rights& r = session().UserRights;
    const int inspect =
        type == QLatin1String("0")
            ? (isClass() ? r.messageClass_inspect : r.messageSchool_inspect)
            : (isClass() ? r.messageClassVote_inspect : r.messageSchoolVote_inspect);
    if (inspect != 1) return;
    need<QLabel>(AdminAuthPanel, QStringLiteral("AuthSenderText"))
        ->setText(details->nowClickedUserName);
    AdminAuthPanel->show();
}

// `canReply` arrives as the user's right and is only ever lowered here. Take a user with the right
// who is not the sender, on a post with reply 1 and two replies: it becomes false, a line is
// drawn, and both boxes are built without a way to reply.
void TeacherMsgManager::finishDetail(const QString&, const QString& status, const JsonNode& main,
                                     const JsonNode& detail, bool canReply) {
    QWidget* c = DetailsContainer;
    const JsonNode replys = detail[0]["replys"];
    // Nobody replies on a post awaiting review or declined, and only its sender replies on it.
    if (status == kPending || status == kDeclined) canReply = false;
    const bool isSender = main["userId"].text() == session().Account;
    if (canReply && main["reply"] == 1) {
        if (isSender) {
            details->InitDetailField(c);
        } else {
            canReply = false;
            if (replys.count() > 0) details->InitDetailLine(c);
        }
    } else if (!isSender) {
        canReply = false;
    }
    for (int i = 0; i < replys.count(); ++i) {
        const JsonNode R = replys[i];
        details->InitDetailMessageBox(c, R["userName"].text(), R["replayTime"].text(),
                                      R["content"].text(), R["userId"].text(),
                                      R["empStatus"].text(), canReply, R["Id"].text());
        // Answers to a reply are listed directly below it. Their boxes receive neither `canReply`
        // nor an id, and nothing nested deeper is read.
        const JsonNode next = R["nextReply"];
        for (int j = 0; j < next.count(); ++j) {
            const JsonNode N = next[j];
            details->InitDetailRepliedBox(c, N["userName"].text(), N["replayTime"].text(),
                                          N["content"].text(), N["userId"].text(),
                                          N["empStatus"].text());
        }
    }
    // Done after the last box, so a scroll position left from the previous post does not carry
    // over.
    scrollDetailToTop();
    showLoading(false);
}

// Resets the review toggle so that the next pending post does not start with this one's choice.
void TeacherMsgManager::CloseDetailBtn() {
    AuthToggle->setChecked(false);
    details->CleanUp();
    DetailsPanel->hide();
    // Drops replies still on their way, which would otherwise build into the closed detail. The
    // weak pointer then reads as null, so the delete in the next GetDetails is harmless.
    delete m_detailCtx.data();
}

} // namespace zuvo
