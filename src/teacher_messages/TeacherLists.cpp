// The teacher lists: entries, list loads, rows with review, read and vote state.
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

// ---- entries and lists ----------------------------------------------------------------------

void TeacherMsgManager::openEntry(bool surveys) {
    // Message and survey rights are separate for class and school, so the entry and the current
    // side together pick one of four view rights. Zero stops here, before any section or panel has
    // changed.
    const Rights& r = session().UserRights;
    const int right = surveys ? (isClass() ? r.messageClassVote_view : r.messageSchoolVote_view)
                              : (isClass() ? r.messageClass_view : r.messageSchool_view);
    if (right == 0) {
        if (m_menu) m_menu->ShowNoRight();
        return;
    }
    // The list page shows from now on, so back works while its list is still on its way.
    jumpSection = surveys ? JumpSection::Survey : JumpSection::Message;
    MainSection->hide();
    ContainerSection->show();
    ExitButton->show();
    if (toolBar) toolBar->hide();
    if (surveys)
        LoadSurveys();
    else
        LoadMessages();
}

void TeacherMsgManager::LoadMessages() {
    loadList(false);
}
void TeacherMsgManager::LoadSurveys() {
    loadList(true);
}

// Type 0 reloads the messages and type 1 the surveys of the current side; other values do nothing.
void TeacherMsgManager::ResetList(int type) {
    if (type == 0) {
        (isClass() ? messageDatas.classMsgData : messageDatas.schoolMsgData).clear();
        LoadMessages();
    } else if (type == 1) {
        (isClass() ? surveyDatas.classSuvData : surveyDatas.schoolSuvData).clear();
        LoadSurveys();
    }
}

// Starts a fresh load for the current side. The path from here is loadList(), listArrived(),
// prepareRows(), the row builders and finishRows(), which also takes the loading display away
// again.
void TeacherMsgManager::loadList(bool surveys) {
    showLoading(true);
    if (surveys)
        (isClass() ? surveyDatas.classSuvData : surveyDatas.schoolSuvData).clear();
    else
        (isClass() ? messageDatas.classMsgData : messageDatas.schoolMsgData).clear();
    delete m_listCtx.data(); // a load still on its way is dropped
    // This context stands for one load. The read state requests of the rows hang on it as well, so
    // deleting it stops the whole chain of row building and not just the list request.
    m_listCtx = new QObject(this);
    m_rowsDone = false;
    m_waited = false;
    const ControllerSystem& s = session();
    // The server tells the four lists apart by two digits: kind is 0 for class and 1 for school,
    // type is 0 for messages and 1 for surveys. School surveys are therefore kind=1 and type=1.
    const QString kind = isClass() ? QStringLiteral("0") : QStringLiteral("1");
    const QString type = surveys ? QStringLiteral("1") : QStringLiteral("0");
    const QString url = apiBase() + QStringLiteral("/api/appMessage/getMessages?BranchCode=") +
                        s.NowSchoolCode + QStringLiteral("&ClassCode=") + s.NowClassCode +
                        QStringLiteral("&kind=") + kind + QStringLiteral("&type=") + type +
                        QStringLiteral("&userId=") + s.Account + QStringLiteral("&empStatus=") +
                        QString::number(s.Status_ID);
    // The form repeats the six values of the query string, so a value changed in one place must be
    // changed in the other.
    Form form;
    form.add(QStringLiteral("BranchCode"), s.NowSchoolCode)
        .add(QStringLiteral("ClassCode"), s.NowClassCode)
        .add(QStringLiteral("kind"), kind)
        .add(QStringLiteral("type"), type)
        .add(QStringLiteral("userId"), s.Account)
        .add(QStringLiteral("empStatus"), QString::number(s.Status_ID));
    formPost(url, form, m_listCtx, [this, surveys](const Reply& r) { listArrived(surveys, r); });
}

void TeacherMsgManager::listArrived(bool surveys, const Reply& r) {
    // A failed load still goes on to the list set-up below. The stored list was emptied in
    // loadList(), so the page comes up without rows, and finishRows() still ends the loading
    // display.
    if (r.failed) {
        logWarning((surveys ? QStringLiteral("Survey list failed: ")
                            : QStringLiteral("Message list failed: ")) +
                   r.text());
    } else {
        const JsonNode root = readReply(r, QStringLiteral("teacher list"), true);
        for (int i = 0; i < root.count(); ++i) {
            if (surveys)
                (isClass() ? surveyDatas.classSuvData : surveyDatas.schoolSuvData)
                    .append(surveyDetails::fromEntry(root[i]));
            else
                (isClass() ? messageDatas.classMsgData : messageDatas.schoolMsgData)
                    .append(messageDetails::fromEntry(root[i]));
        }
    }
    if (surveys)
        InitSurveyList();
    else
        InitMessageList();
}

// Puts the page into the state that the row builders expect: section, title, post button, empty
// container and reset counters. It has to run before the first addRow() of a list.
void TeacherMsgManager::prepareRows(bool surveys) {
    m_listSurveys = surveys;
    jumpSection = surveys ? JumpSection::Survey : JumpSection::Message;
    const Tri title =
        surveys ? (isClass() ? Tri{QStringLiteral("Class Survey"), QStringLiteral("班級問卷"),
                                   QStringLiteral("班级问卷")}
                             : Tri{QStringLiteral("Zuvo Survey"), QStringLiteral("校園問卷"),
                                   QStringLiteral("校园问卷")})
                : (isClass() ? Tri{QStringLiteral("Class Message"), QStringLiteral("班級訊息"),
                                   QStringLiteral("班级讯息")}
                             : Tri{QStringLiteral("Zuvo Message"), QStringLiteral("校園訊息"),
                                   QStringLiteral("校园讯息")});
    setTexts(ListTitle, title);
    // Read counts are fetched for class messages only, so the heading above them shows for that
    // list alone.
    ReadUnReadText->setVisible(!surveys && isClass());
    const Rights& r = session().UserRights;
    const int post = surveys ? (isClass() ? r.messageClassVote_post : r.messageSchoolVote_post)
                             : (isClass() ? r.messageClass_post : r.messageSchool_post);
    PostButton->setVisible(post != 0);
    DetailsManager::ClearLines(ContainerContent);
    m_rows.clear();
    // A refresh hid the list; its old rows are gone, and the new ones show as they come.
    ContainerContent->show();
    // With no column set, the first addRow() of the new list creates one.
    m_column = nullptr;
    scrollRect->verticalScrollBar()->setValue(0);
    m_nextRow = 0;
    // rowsShown() stays false from here until finishRows() has run and its wait is over.
    m_rowsDone = false;
    m_waited = false;
}

void TeacherMsgManager::InitMessageList() {
    prepareRows(false);
    buildNextMessageRow();
}

void TeacherMsgManager::InitSurveyList() {
    prepareRows(true);
    buildSurveyRows();
}

// Builds the parts that message and survey rows share; shellType is 0 for messages and 1 for
// surveys. The status text, the dates and the click handler are left to the caller, which gets the
// new item back.
SelectedItem* TeacherMsgManager::addRow(int shellType, const QString& id, const QString& status,
                                        const QString& title, const QString& sender,
                                        const QString& pinned, const QString& read) {
    // The column is made with the first row, so an empty list has none, and finishRows() checks
    // for that.
    if (!m_column) {
        m_column = new RowColumn(ContainerContent, ContainerContent->layout()->spacing());
        ContainerContent->layout()->addWidget(m_column);
        m_column->show();
    }
    auto* row = new TeacherRow(m_column->nextPage(), shellType);
    // A view 800 wide gives rows of 752. A view not yet laid out, say 100 wide, counts as 750 and
    // gives 702.
    auto* item = new SelectedItem(row, this, id, status);
    // The list's margins are 24 on each side; before the page has its size, the design width.
    const int width = (m_view->width() > 200 ? m_view->width() : 750) - 48;
    row->layoutFor(width);
    // The cleaned title is kept apart from the shortened one: the row shows the short form, while
    // the accessible name below carries the whole title.
    const QString clean = DetailsManager::TopicDeleteSpace(title, false);
    row->TitleText->setText(
        DetailsManager::TopicShorten(row->titleFont(), row->titleMeasureBox(), false, clean));
    row->SenderText->setVisible(isReviewer());
    if (isReviewer()) row->SenderText->setText(sender);
    if (pinned == QLatin1String("1")) row->RowPicture->setPixmap(msgui::pinnedPicture());
    // The dot appears only on approved posts and only for users who get unread counts. A read
    // value of "1" turns it into a faint grey; otherwise it keeps the colour it was made with.
    if (getsUnreadCounts() && status == kApproved) {
        row->ReadDot->show();
        if (read == QLatin1String("1")) row->ReadDot->setColor(QColor(55, 55, 55, 90));
    }
    row->mainButton->setAccessibleName(clean);
    row->ReadUnreadButton->setAccessibleName(
        tr3(QStringLiteral("Read count"), QStringLiteral("已讀人數"), QStringLiteral("已读人数")));
    m_column->add(row);
    // The box that chooses the row in selection mode (declined posts only).
    if (row->toggle) row->toggle->setAccessibleName(clean);
    m_UIRefreshControl->watch(row->mainButton);
    m_rows.append(item);
    return item;
}

// Adds one row per call. For class messages the reply with the row's read state triggers the next
// call, so requests go out one at a time and rows keep the list order. With three messages the
// fourth call finds m_nextRow at 3 and finishes the list.
void TeacherMsgManager::buildNextMessageRow() {
    const QList<messageDetails>& list =
        isClass() ? messageDatas.classMsgData : messageDatas.schoolMsgData;
    if (m_nextRow >= list.size()) {
        finishRows();
        return;
    }
    // A copy, because the click handler below keeps the message after the stored list may have
    // been cleared by a refresh.
    const messageDetails m = list.at(m_nextRow);
    SelectedItem* item =
        addRow(0, m.msg_id, m.msg_status, m.msg_title, m.senderName, m.msg_pinned, m.msg_read);
    item->StatusText->setStoredText(CheckingItemStatus(m.msg_status));
    TeacherRow* row = item->row;
    // The row can be gone by the time a click or reply is handled, so both hold a guarded pointer
    // instead of a plain one.
    QPointer<SelectedItem> guard = item;
    connect(row->mainButton, &QPushButton::clicked, this, [this, m, guard] {
        openPost(QStringLiteral("0"), m.msg_id, m.msg_status, m.msg_title, m.msg_date, m.senderId,
                 m.senderName, guard);
    });
    // Must move on before the next call, which reads this index to choose its message.
    ++m_nextRow;
    // School messages have no read state to wait for, so the next row follows at once.
    if (!isClass()) {
        row->ReadUnreadButton->hide();
        buildNextMessageRow();
        return;
    }
    // The next row waits for this row's read state.
    httpGet(apiBase() + QStringLiteral("/api/appMessage/showMessageCheck/") + m.msg_id, m_listCtx,
            [this, guard](const Reply& r) {
                // The chain goes on even when the row is gone or its read state failed; otherwise
                // one bad reply would leave the list unfinished and the loading display up.
                if (guard) readStateArrived(guard, r);
                buildNextMessageRow();
            });
}

// Fills the read chip of one row. After a failed reply the chip gets neither counts nor a click
// handler here, and the row itself stays usable.
void TeacherMsgManager::readStateArrived(SelectedItem* item, const Reply& r) {
    if (r.failed) {
        logWarning(QStringLiteral("Read state failed: ") + r.text());
        return;
    }
    const ReadState state = ReadState::fromReply(readReply(r, QStringLiteral("read state")));
    // Twelve readers and three others give "12 / 3", with the second number inside the colour tag.
    item->row->ReadUnreadText->setStoredText(
        QString::number(state.read.size()) + QStringLiteral(" / <color=#ff0000ff>") +
        QString::number(state.unread.size()) + QStringLiteral("</color>"));
    item->ReadUnreadButton->setAccessibleName(tr3(QStringLiteral("Read %1, unread %2"),
                                                  QStringLiteral("已讀 %1，未讀 %2"),
                                                  QStringLiteral("已读 %1，未读 %2"))
                                                  .arg(state.read.size())
                                                  .arg(state.unread.size()));
    // The reply is kept, not its name lists: a list of thousands of rows would hold every
    // class's names many times over. It is read again when the teacher asks who read.
    Reply kept;
    kept.bytes = r.bytes;
    kept.charset = r.charset;
    connect(item->ReadUnreadButton, &RowChip::clicked, this, [this, kept] {
        const ReadState again = ReadState::fromReply(readReply(kept, QStringLiteral("read state")));
        checkRead->Init(again.read, again.unread);
    });
}

// Survey rows need no request of their own, so they are all built in one pass, unlike the class
// messages.
void TeacherMsgManager::buildSurveyRows() {
    const QList<surveyDetails>& list =
        isClass() ? surveyDatas.classSuvData : surveyDatas.schoolSuvData;
    for (const surveyDetails& s : list) {
        SelectedItem* item =
            addRow(1, s.suv_id, s.suv_status, s.suv_title, s.senderName, s.suv_pinned, s.suv_read);
        item->DateText->setText(s.suv_voteStart_date + QStringLiteral(" - ") + s.suv_voteEnd_date);
        // Once approved, a survey shows where it stands in its voting period; before that, or when
        // declined, it shows its review status.
        item->StatusText->setStoredText(
            s.suv_status == kApproved ? VoteStateText(s.suv_voteStart_date, s.suv_voteEnd_date)
                                      : CheckingItemStatus(s.suv_status));
        QPointer<SelectedItem> guard = item;
        connect(item->mainButton, &QPushButton::clicked, this, [this, s, guard] {
            openPost(QStringLiteral("1"), s.suv_id, s.suv_status, s.suv_title, s.suv_release_date,
                     s.senderId, s.senderName, guard);
        });
    }
    // Leaves the index at the end of the list, as the message builder does when it has run out of
    // rows.
    m_nextRow = int(list.size());
    finishRows();
}

void TeacherMsgManager::finishRows() {
    m_rowsDone = true;
    if (m_column) m_column->finish();
    // The loading display stays for another 1.5 after the last row. The wait is tied to the
    // context of this load when there is one, and to the manager otherwise.
    platform().scheduler->after(1.5, m_listCtx ? m_listCtx.data() : this, [this] {
        m_waited = true;
        loadingIcon->hide();
        ContainerContent->show();
        showLoading(false);
    });
}

// True once all rows are built, the wait in finishRows() is over and no refresh has hidden the
// container.
bool TeacherMsgManager::rowsShown() const {
    return m_rowsDone && m_waited && !ContainerContent->isHidden();
}

QList<SelectedItem*> TeacherMsgManager::rows() const {
    QList<SelectedItem*> out;
    out.reserve(m_rows.size());
    // Rows are held by guarded pointers, so those deleted since the list was built are skipped
    // here.
    for (const QPointer<SelectedItem>& item : m_rows)
        if (item) out << item.data();
    return out;
}

// Gives the status label in the session language, with a colour tag for pending and declined
// posts. An unknown status gives an empty text.
QString TeacherMsgManager::CheckingItemStatus(const QString& statusIndex) const {
    const int lang = sessionLanguage();
    if (statusIndex == kPending)
        return Tri{QStringLiteral("<color=#F56511FF>Pending</color>"),
                   QStringLiteral("<color=#F56511FF>待審核</color>"),
                   QStringLiteral("<color=#F56511FF>待审核</color>")}
            .pick(lang);
    if (statusIndex == kDeclined)
        return Tri{QStringLiteral("<color=#FF0000>Declined</color>"),
                   QStringLiteral("<color=#FF0000>審核未過</color>"),
                   QStringLiteral("<color=#FF0000>审核未过</color>")}
            .pick(lang);
    if (statusIndex == kApproved) {
        // For this status id an approved post reads "Sent", with no mention of a review.
        if (session().Status_ID == 3)
            return Tri{QStringLiteral("Sent"), QStringLiteral("已發送"), QStringLiteral("已发送")}
                .pick(lang);
        return Tri{QStringLiteral("Approved"), QStringLiteral("已審核"), QStringLiteral("已审核")}
            .pick(lang);
    }
    return {};
}

// Names the phase of the voting period. Whatever voteWindow() reports besides not started and
// ended counts as in progress.
QString TeacherMsgManager::VoteStateText(const QString& firstDay, const QString& lastDay) {
    using Window = DetailsManager::VoteWindow;
    const Window window = DetailsManager::voteWindow(firstDay, lastDay);
    const int lang = sessionLanguage();
    if (window == Window::NotStarted)
        return Tri{QStringLiteral("<color=#14B830FF>Not started yet</color>"),
                   QStringLiteral("<color=#14B830FF>投票未開始</color>"),
                   QStringLiteral("<color=#14B830FF>投票未开始</color>")}
            .pick(lang);
    if (window == Window::Ended)
        return Tri{QStringLiteral("<color=#656565FF>Vote Ended</color>"),
                   QStringLiteral("<color=#656565FF>投票結束</color>"),
                   QStringLiteral("<color=#656565FF>投票结束</color>")}
            .pick(lang);
    return Tri{QStringLiteral("<color=#0086E5FF>In Progress</color>"),
               QStringLiteral("<color=#0086E5FF>投票中</color>"),
               QStringLiteral("<color=#0086E5FF>投票中</color>")}
        .pick(lang);
}

} // namespace zuvo
