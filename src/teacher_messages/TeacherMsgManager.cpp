#include "TeacherMsgManager.h"
#include "ComposerEntry.h"
#include "TeacherPanels.h"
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

QPointer<TeacherMsgManager> TeacherMsgManager::s_instance;

namespace {
ControllerSystem& session() {
    return *ControllerSystem::instance();
}
bool isReviewer() {
    return session().Status_ID == 1;
}
bool getsUnreadCounts() {
    return session().Status_ID == 2 || session().Status_ID == 3;
}
const QString kDeclined = QStringLiteral("1");
const QString kApproved = QStringLiteral("2");
const QString kPending = QStringLiteral("0");

// Child `index` among the direct child widgets of `w` (the layouts' own order).
QWidget* childAt(QWidget* w, int index) {
    const auto kids = w->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
    return index < kids.size() ? kids[index] : nullptr;
}

void setTexts(QWidget* w, const Tri& t) {
    if (auto* loc = SetLanguage::of(w))
        loc->setTexts(t.English, t.TWChinese, t.CNChinese);
    else
        new SetLanguage(w, t.English, t.TWChinese, t.CNChinese);
}
} // namespace

TeacherMsgManager::TeacherMsgManager(const TeacherSideParts& p)
    : QObject(p.screen), ExitButton(p.ExitButton), ProfilePic(p.ProfilePic), details(p.details),
      m_parts(p), m_menu(p.menu) {
    setObjectName(QStringLiteral("TeacherMsgManager"));
    m_view = new QWidget(p.page);
    Ui::TeacherMessagePage ui;
    ui.setupUi(m_view);
    if (auto* lay = qobject_cast<QBoxLayout*>(p.page->layout())) lay->insertWidget(1, m_view, 1);
    prepareView(m_view);
    QWidget* v = m_view;
    MainSection = need<QWidget>(v, QStringLiteral("MainSection"));
    ClassBtn = need<QPushButton>(v, QStringLiteral("ClassBtn"));
    SchoolBtn = need<QPushButton>(v, QStringLiteral("SchoolBtn"));
    scrollRect = need<QScrollArea>(v, QStringLiteral("scrollRect"));
    MessageBtn = need<QPushButton>(v, QStringLiteral("MessageBtn"));
    SurveyBtn = need<QPushButton>(v, QStringLiteral("SurveyBtn"));
    ListTitle = need<QLabel>(v, QStringLiteral("ListTitle"));
    ContainerSection = need<QWidget>(v, QStringLiteral("ContainerSection"));
    ContainerContent = need<QWidget>(v, QStringLiteral("ContainerContent"));
    TopPanel = need<QWidget>(v, QStringLiteral("TopPanel"));
    BotPanel = need<QWidget>(v, QStringLiteral("BotPanel"));
    PostButton = need<QPushButton>(v, QStringLiteral("PostButton"));
    ReadUnReadText = need<QLabel>(v, QStringLiteral("ReadUnReadText"));
    FormatPopOut = need<QWidget>(v, QStringLiteral("FormatPopOut"));
    CheckReadPanel = need<QWidget>(v, QStringLiteral("CheckReadPanel"));
    CheckVotePanel = need<QWidget>(v, QStringLiteral("CheckVotePanel"));
    DetailsPanel = need<QWidget>(v, QStringLiteral("DetailsPanel"));
    DetailsContainer = need<QWidget>(v, QStringLiteral("DetailsContainer"));
    DetailsSectionText = need<QLabel>(v, QStringLiteral("DetailsSectionText"));
    DetailsTitleText = need<QLabel>(v, QStringLiteral("DetailsTitleText"));
    DetailsDateText = need<QLabel>(v, QStringLiteral("DetailsDateText"));
    DetailsSenderText = need<QLabel>(v, QStringLiteral("DetailsSenderText"));
    AddMsgPanel = need<QWidget>(v, QStringLiteral("AddMsgPanel"));
    ConfirmPopOut = need<QWidget>(v, QStringLiteral("ConfirmPopOut"));
    AddSuvPanel = need<QWidget>(v, QStringLiteral("AddSuvPanel"));
    AuthListBtn = need<QPushButton>(v, QStringLiteral("AuthListBtn"));
    AdminAuthPanel = need<QWidget>(v, QStringLiteral("AdminAuthPanel"));
    AdminAuthContainer = need<QWidget>(v, QStringLiteral("AdminAuthContainer"));
    AuthToggle = need<QCheckBox>(v, QStringLiteral("AuthToggle"));
    SelectTeacherPanel = need<QWidget>(v, QStringLiteral("SelectTeacherPanel"));
    m_detailsScroll = need<QScrollArea>(v, QStringLiteral("DetailsScrollRect"));
    m_selectLabel = nullptr;
    toolBar = details ? details->toolBar.data() : nullptr;
    Loading = details ? details->Loading.data() : nullptr;
    checkRead = new CheckRead(CheckReadPanel);
    checkVote = new CheckVote(CheckVotePanel);
    loadingIcon = msgui::makePullIndicator(scrollRect);
    loadingIcon->setObjectName(QStringLiteral("loadingIcon"));
    m_UIRefreshControl = new RefreshControl(scrollRect, true);
    m_UIRefreshControl->setObjectName(QStringLiteral("m_UIRefreshControl"));
    new SetLanguage(ListTitle, QString(), QString(), QString());
    if (auto* icon = qobject_cast<QLabel*>(need<QWidget>(v, QStringLiteral("MessageBtnIcon"))))
        icon->setPixmap(msgui::messagePicture());
    if (auto* icon = qobject_cast<QLabel*>(need<QWidget>(v, QStringLiteral("SurveyBtnIcon"))))
        icon->setPixmap(msgui::messagePicture());
    for (QPushButton* entry : {MessageBtn, SurveyBtn})
        for (QWidget* w : entry->findChildren<QWidget*>())
            w->setAttribute(Qt::WA_TransparentForMouseEvents);
    for (QPushButton* side : {ClassBtn, SchoolBtn})
        for (QWidget* w : side->findChildren<QWidget*>())
            w->setAttribute(Qt::WA_TransparentForMouseEvents);
    MessageBtn->setAccessibleName(textOf(need<QWidget>(v, QStringLiteral("MessageBtnTitle"))));
    SurveyBtn->setAccessibleName(textOf(need<QWidget>(v, QStringLiteral("SurveyBtnTitle"))));
    for (QWidget* badge : {childAt(MessageBtn, 0), childAt(SurveyBtn, 0)})
        if (badge) badge->hide();
    // Layout-bound controls.
    connect(PostButton, &QPushButton::clicked, this, &TeacherMsgManager::AddMessageOrSurvey);
    connect(need<QPushButton>(v, QStringLiteral("SelectButton")), &QPushButton::clicked, this,
            &TeacherMsgManager::SelectShells);
    connect(need<QPushButton>(v, QStringLiteral("SelectAllButton")), &QPushButton::clicked, this,
            &TeacherMsgManager::SelectAllShells);
    connect(need<QPushButton>(v, QStringLiteral("DeleteButton")), &QPushButton::clicked, this,
            &TeacherMsgManager::DeleteShells);
    connect(need<QPushButton>(v, QStringLiteral("CloseDetailButton")), &QPushButton::clicked, this,
            &TeacherMsgManager::CloseDetailBtn);
    connect(need<QPushButton>(v, QStringLiteral("ConfirmButton")), &QPushButton::clicked, this,
            &TeacherMsgManager::WarningCfmBtn);
    connect(need<QPushButton>(v, QStringLiteral("FormatConfirmButton")), &QPushButton::clicked,
            FormatPopOut, &QWidget::hide);
    connect(need<QPushButton>(v, QStringLiteral("AuthGrantedButton")), &QPushButton::clicked, this,
            &TeacherMsgManager::AuthGranted);
    connect(need<QPushButton>(v, QStringLiteral("AuthDeniedButton")), &QPushButton::clicked, this,
            &TeacherMsgManager::AuthDenied);
    connect(AuthListBtn, &QPushButton::clicked, this, &TeacherMsgManager::ShowTeacherList);
    connect(need<QPushButton>(v, QStringLiteral("CloseTeacherListButton")), &QPushButton::clicked,
            this, &TeacherMsgManager::CloseTeacherList);
    connect(need<QPushButton>(v, QStringLiteral("TeacherSelectCfmButton")), &QPushButton::clicked,
            this, &TeacherMsgManager::TeacherSelectCfm);
    connect(m_UIRefreshControl, &RefreshControl::refreshRequested, this,
            &TeacherMsgManager::OnRefreshCallback);
}

TeacherMsgManager::~TeacherMsgManager() {
    if (s_instance == this) s_instance = nullptr;
}

void TeacherMsgManager::Init() {
    s_instance = this;
    m_view->show();
    MainSection->show();
    ExitButton->hide();
    if (auto* loc = SetLanguage::of(m_parts.headerTitle))
        loc->setTexts(QStringLiteral("Messages"), QStringLiteral("訊息"), QStringLiteral("讯息"));
    AddButtonsListner();
    loadingIcon->hide();
    fetchCounts();
    if (session().UserRights.whiteList == 0) AuthListBtn->hide();
    GetClassStudents();
    showSide();
    Authentication_ClassView();
    if (!isClass()) Authentication_SchoolView();
}

void TeacherMsgManager::AddButtonsListner() {
    connect(ClassBtn, &QPushButton::clicked, this, [this] { switchSide(StatusSection::Class); });
    connect(SchoolBtn, &QPushButton::clicked, this, [this] { switchSide(StatusSection::School); });
    connect(MessageBtn, &QPushButton::clicked, this, [this] { openEntry(false); });
    connect(SurveyBtn, &QPushButton::clicked, this, [this] { openEntry(true); });
    connect(ExitButton, &QPushButton::clicked, this, &TeacherMsgManager::Exit,
            Qt::UniqueConnection);
    connect(m_UIRefreshControl, &RefreshControl::positionChanged, this,
            &TeacherMsgManager::OnScrollRectChange, Qt::UniqueConnection);
    connect(m_UIRefreshControl, &RefreshControl::refreshRequested, this,
            &TeacherMsgManager::RefreshItems, Qt::UniqueConnection);
}

// ---- side, counts, roster -------------------------------------------------------------------

void TeacherMsgManager::switchSide(StatusSection side) {
    if (statusSection == side) return;
    statusSection = side;
    showSide();
    fetchCounts();
    if (isClass())
        Authentication_ClassView();
    else
        Authentication_SchoolView();
}

void TeacherMsgManager::showSide() {
    childAt(ClassBtn, 0)->setVisible(isClass());
    childAt(SchoolBtn, 0)->setVisible(!isClass());
    msgui::setStyleRole(ClassBtn, "on", isClass());
    msgui::setStyleRole(SchoolBtn, "on", !isClass());
}

void TeacherMsgManager::fetchCounts() {
    if (isReviewer())
        getUnInspectCount();
    else if (getsUnreadCounts())
        getMsgCount();
}

namespace {
QString countsUrl(const char* endpoint) {
    const ControllerSystem& s = session();
    return apiBase() + QLatin1String(endpoint) + s.NowSchoolCode + QLatin1Char('/') +
           s.NowClassCode + QLatin1Char('/') + s.Account + QLatin1Char('/') +
           QString::number(s.Status_ID);
}
} // namespace

void TeacherMsgManager::getMsgCount() {
    httpGet(countsUrl("/api/appMessage/unreadCountForTeacher/"), this,
            [this](const Reply& r) { countsArrived(r); });
}

void TeacherMsgManager::getUnInspectCount() {
    httpGet(countsUrl("/api/appMessage/uninspectMessage/"), this,
            [this](const Reply& r) { countsArrived(r); });
}

void TeacherMsgManager::setBadge(QPushButton* entry, const JsonNode& count) {
    QWidget* badge = childAt(entry, 0);
    if (!badge) return;
    if (count == 0) {
        badge->hide();
        return;
    }
    if (auto* label = qobject_cast<QLabel*>(childAt(badge, 0))) label->setText(count.text());
    badge->show();
}

void TeacherMsgManager::countsArrived(const Reply& r) {
    if (r.failed) {
        logWarning(QStringLiteral("Message count failed: ") + r.text);
        return;
    }
    const UnreadCounts c = UnreadCounts::fromReply(r.text);
    if (!c.valid) {
        logWarning(QStringLiteral("Message count reply without five values: ") + r.text.left(200));
        return;
    }
    session().MsgCount = c.totalText();
    if (details && details->promptImage) {
        if (details->promptText) details->promptText->setText(session().MsgCount);
        details->promptImage->setVisible(session().MsgCount != QLatin1String("0"));
    }
    const int base = isClass() ? 0 : 2;
    setBadge(MessageBtn, c.values[size_t(base)]);
    setBadge(SurveyBtn, c.values[size_t(base + 1)]);
}

void TeacherMsgManager::GetClassStudents() {
    const ControllerSystem& s = session();
    const QString url = apiBase() + QStringLiteral("/api/appStudents/getStudentsByClass/") +
                        s.NowSchoolCode + QLatin1Char('/') + s.NowClassCode;
    httpGet(url, this, [this](const Reply& r) {
        if (r.failed) {
            logWarning(QStringLiteral("Class roster failed"));
            return;
        }
        const JsonNode reply = JsonNode::parse(r.text, QStringLiteral("class roster"));
        for (const RosterStudent& st : readClassRoster(reply, LoneStudentWithoutId::Skip))
            ClassList.insert(st.id, st.englishName);
    });
}

// ---- entries and lists ----------------------------------------------------------------------

void TeacherMsgManager::openEntry(bool surveys) {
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

void TeacherMsgManager::ResetList(int type) {
    if (type == 0) {
        (isClass() ? messageDatas.classMsgData : messageDatas.schoolMsgData).clear();
        LoadMessages();
    } else if (type == 1) {
        (isClass() ? surveyDatas.classSuvData : surveyDatas.schoolSuvData).clear();
        LoadSurveys();
    }
}

void TeacherMsgManager::loadList(bool surveys) {
    showLoading(true);
    if (surveys)
        (isClass() ? surveyDatas.classSuvData : surveyDatas.schoolSuvData).clear();
    else
        (isClass() ? messageDatas.classMsgData : messageDatas.schoolMsgData).clear();
    delete m_listCtx.data(); // a load still on its way is dropped
    m_listCtx = new QObject(this);
    m_rowsDone = false;
    m_waited = false;
    const ControllerSystem& s = session();
    const QString kind = isClass() ? QStringLiteral("0") : QStringLiteral("1");
    const QString type = surveys ? QStringLiteral("1") : QStringLiteral("0");
    const QString url = apiBase() + QStringLiteral("/api/appMessage/getMessages?BranchCode=") +
                        s.NowSchoolCode + QStringLiteral("&ClassCode=") + s.NowClassCode +
                        QStringLiteral("&kind=") + kind + QStringLiteral("&type=") + type +
                        QStringLiteral("&userId=") + s.Account + QStringLiteral("&empStatus=") +
                        QString::number(s.Status_ID);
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
    if (r.failed) {
        logWarning((surveys ? QStringLiteral("Survey list failed: ")
                            : QStringLiteral("Message list failed: ")) +
                   r.text);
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
    ReadUnReadText->setVisible(!surveys && isClass());
    const Rights& r = session().UserRights;
    const int post = surveys ? (isClass() ? r.messageClassVote_post : r.messageSchoolVote_post)
                             : (isClass() ? r.messageClass_post : r.messageSchool_post);
    PostButton->setVisible(post != 0);
    DetailsManager::ClearLines(ContainerContent);
    m_rows.clear();
    // A refresh hid the list; its old rows are gone, and the new ones show as they come.
    ContainerContent->show();
    m_column = nullptr;
    scrollRect->verticalScrollBar()->setValue(0);
    m_nextRow = 0;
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

SelectedItem* TeacherMsgManager::addRow(int shellType, const QString& id, const QString& status,
                                        const QString& title, const QString& sender,
                                        const QString& pinned, const QString& read) {
    if (!m_column) {
        m_column = new RowColumn(ContainerContent, ContainerContent->layout()->spacing());
        ContainerContent->layout()->addWidget(m_column);
        m_column->show();
    }
    auto* row = new TeacherRow(m_column->nextPage(), shellType);
    auto* item = new SelectedItem(row, this, id, status);
    // The list's margins are 24 on each side; before the page has its size, the design width.
    const int width = (m_view->width() > 200 ? m_view->width() : 750) - 48;
    row->layoutFor(width);
    const QString clean = DetailsManager::TopicDeleteSpace(title, false);
    row->TitleText->setText(
        DetailsManager::TopicShorten(row->titleFont(), row->titleMeasureBox(), false, clean));
    row->SenderText->setVisible(isReviewer());
    if (isReviewer()) row->SenderText->setText(sender);
    if (pinned == QLatin1String("1")) row->RowPicture->setPixmap(msgui::pinnedPicture());
    if (getsUnreadCounts() && status == kApproved) {
        row->ReadDot->show();
        if (read == QLatin1String("1")) row->ReadDot->setColor(QColor(55, 55, 55, 90));
    }
    row->mainButton->setAccessibleName(clean);
    row->ReadUnreadButton->setAccessibleName(
        tr3(QStringLiteral("Read count"), QStringLiteral("已讀人數"), QStringLiteral("已读人数")));
    m_column->add(row);
    m_UIRefreshControl->watch(row->mainButton);
    m_rows.append(item);
    return item;
}

void TeacherMsgManager::buildNextMessageRow() {
    const QList<messageDetails>& list =
        isClass() ? messageDatas.classMsgData : messageDatas.schoolMsgData;
    if (m_nextRow >= list.size()) {
        finishRows();
        return;
    }
    const messageDetails m = list.at(m_nextRow);
    SelectedItem* item =
        addRow(0, m.msg_id, m.msg_status, m.msg_title, m.senderName, m.msg_pinned, m.msg_read);
    item->StatusText->setStoredText(CheckingItemStatus(m.msg_status));
    TeacherRow* row = item->row;
    QPointer<SelectedItem> guard = item;
    connect(row->mainButton, &QPushButton::clicked, this, [this, m, guard] {
        openPost(QStringLiteral("0"), m.msg_id, m.msg_status, m.msg_title, m.msg_date, m.senderId,
                 m.senderName, guard);
    });
    ++m_nextRow;
    if (!isClass()) {
        row->ReadUnreadButton->hide();
        buildNextMessageRow();
        return;
    }
    // The next row waits for this row's read state.
    httpGet(apiBase() + QStringLiteral("/api/appMessage/showMessageCheck/") + m.msg_id, m_listCtx,
            [this, guard](const Reply& r) {
                if (guard) readStateArrived(guard, r);
                buildNextMessageRow();
            });
}

void TeacherMsgManager::readStateArrived(SelectedItem* item, const Reply& r) {
    if (r.failed) {
        logWarning(QStringLiteral("Read state failed: ") + r.text);
        return;
    }
    const ReadState state = ReadState::fromReply(readReply(r, QStringLiteral("read state")));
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
    if (!r.bytesAreUtf8()) kept.text = r.text;
    connect(item->ReadUnreadButton, &RowChip::clicked, this, [this, kept] {
        const ReadState again = ReadState::fromReply(readReply(kept, QStringLiteral("read state")));
        checkRead->Init(again.read, again.unread);
    });
}

void TeacherMsgManager::buildSurveyRows() {
    const QList<surveyDetails>& list =
        isClass() ? surveyDatas.classSuvData : surveyDatas.schoolSuvData;
    for (const surveyDetails& s : list) {
        SelectedItem* item =
            addRow(1, s.suv_id, s.suv_status, s.suv_title, s.senderName, s.suv_pinned, s.suv_read);
        item->DateText->setText(s.suv_voteStart_date + QStringLiteral(" - ") + s.suv_voteEnd_date);
        item->StatusText->setStoredText(
            s.suv_status == kApproved ? VoteStateText(s.suv_voteStart_date, s.suv_voteEnd_date)
                                      : CheckingItemStatus(s.suv_status));
        QPointer<SelectedItem> guard = item;
        connect(item->mainButton, &QPushButton::clicked, this, [this, s, guard] {
            openPost(QStringLiteral("1"), s.suv_id, s.suv_status, s.suv_title, s.suv_release_date,
                     s.senderId, s.senderName, guard);
        });
    }
    m_nextRow = int(list.size());
    finishRows();
}

void TeacherMsgManager::finishRows() {
    m_rowsDone = true;
    if (m_column) m_column->finish();
    platform().scheduler->after(1.5, m_listCtx ? m_listCtx.data() : this, [this] {
        m_waited = true;
        loadingIcon->hide();
        ContainerContent->show();
        showLoading(false);
    });
}

bool TeacherMsgManager::rowsShown() const {
    return m_rowsDone && m_waited && !ContainerContent->isHidden();
}

QList<SelectedItem*> TeacherMsgManager::rows() const {
    QList<SelectedItem*> out;
    out.reserve(m_rows.size());
    for (const QPointer<SelectedItem>& item : m_rows)
        if (item) out << item.data();
    return out;
}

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
        if (session().Status_ID == 3)
            return Tri{QStringLiteral("Sent"), QStringLiteral("已發送"), QStringLiteral("已发送")}
                .pick(lang);
        return Tri{QStringLiteral("Approved"), QStringLiteral("已審核"), QStringLiteral("已审核")}
            .pick(lang);
    }
    return {};
}

QString TeacherMsgManager::VoteStateText(const QString& firstDay, const QString& lastDay) {
    const QDate today = platform().clock->today();
    const QDate first = DetailsManager::SurveyDate(firstDay);
    const QDate last = DetailsManager::SurveyDate(lastDay);
    const int lang = sessionLanguage();
    if (first.isValid() && today < first)
        return Tri{QStringLiteral("<color=#14B830FF>Not started yet</color>"),
                   QStringLiteral("<color=#14B830FF>投票未開始</color>"),
                   QStringLiteral("<color=#14B830FF>投票未开始</color>")}
            .pick(lang);
    if (last.isValid() && today > last)
        return Tri{QStringLiteral("<color=#656565FF>Vote Ended</color>"),
                   QStringLiteral("<color=#656565FF>投票結束</color>"),
                   QStringLiteral("<color=#656565FF>投票结束</color>")}
            .pick(lang);
    return Tri{QStringLiteral("<color=#0086E5FF>In Progress</color>"),
               QStringLiteral("<color=#0086E5FF>投票中</color>"),
               QStringLiteral("<color=#0086E5FF>投票中</color>")}
        .pick(lang);
}

// ---- opening a post -------------------------------------------------------------------------

void TeacherMsgManager::openPost(const QString& type, const QString& id, const QString& status,
                                 const QString& title, const QString& date, const QString& senderId,
                                 const QString& senderName, SelectedItem* item) {
    details->nowTypeId = type;
    details->nowClickedId = id;
    details->nowStatusId = status;
    details->nowClickedUserId = senderId;
    details->nowClickedUserName = senderName;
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
    if (getsUnreadCounts() && status == kApproved) {
        if (item) item->ReadDot->setColor(QColor(55, 55, 55, 90));
        ClickedAndRead(id);
    }
    showLoading(true);
    GetDetails(type, id, status);
}

void TeacherMsgManager::ClickedAndRead(const QString& messageId) {
    const ControllerSystem& s = session();
    const QString url = apiBase() + QStringLiteral("/api/appMessage/addMessageCheck/") + messageId +
                        QLatin1Char('/') + s.Account + QLatin1Char('/') + s.EnglishName;
    httpGet(url, this, [this](const Reply& r) {
        if (r.failed) {
            logWarning(QStringLiteral("Mark read failed: ") + r.text);
            return;
        }
        getMsgCount();
    });
}

void TeacherMsgManager::showPanel(QWidget* panel) {
    panel->show();
    panel->raise();
}

void TeacherMsgManager::GetDetails(const QString& type, const QString& id,
                                   const QString& msgStatus) {
    AdminAuthPanel->hide();
    delete m_detailCtx.data(); // an earlier detail's replies never land on this one
    m_detailCtx = new QObject(this);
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

void TeacherMsgManager::detailArrived(const QString& type, const QString& status, const Reply& r) {
    if (r.failed) {
        logWarning(QStringLiteral("Detail failed: ") + r.text);
        scrollDetailToTop();
        showLoading(false);
        return;
    }
    const JsonNode detail = JsonNode::parse(r.text, QStringLiteral("message detail"));
    const JsonNode main = detail[0]["main"];
    const Rights& rights = session().UserRights;
    QWidget* c = DetailsContainer;
    if (type == QLatin1String("0")) {
        details->InitDetailContent_Mesh(c, DetailsManager::AnchorsToLinks(main["content"].text()));
        const QString filePath = main["filePath"].text();
        if (!filePath.isEmpty())
            details->InitAttachment(c, filePath, main["uploadName"].text(),
                                    main["postDate"].text());
        const bool canReply =
            (isClass() ? rights.messageClass_reply : rights.messageSchool_reply) == 1;
        reviewPanelRule(type, status);
        finishDetail(type, status, main, detail, canReply);
        return;
    }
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
        checkVote->initSection({}, {});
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

void TeacherMsgManager::classVotersArrived(const QString& status, const JsonNode& main,
                                           const JsonNode& detail, const Reply& r) {
    if (r.failed) {
        logWarning(QStringLiteral("Survey voters failed: ") + r.text);
        finishSurvey(status, main, detail);
        return;
    }
    const JsonNode voters = JsonNode::parse(r.text, QStringLiteral("survey voters"));
    const QString id = details->nowClickedId;
    httpGet(apiBase() + QStringLiteral("/api/appMessage/showMessageCheck/") + id, m_detailCtx,
            [this, status, main, detail, voters](const Reply& rr) {
                NameMap recipients;
                if (rr.failed)
                    logWarning(QStringLiteral("Survey recipients failed: ") + rr.text);
                else
                    recipients =
                        ReadState::fromReply(JsonNode::parse(rr.text, QStringLiteral("read state")))
                            .recipients;
                const int maxMember = recipients.size();
                const VoteState votes = VoteState::from(voters, recipients);
                const JsonNode options = detail[0]["options"];
                for (int i = 0; i < votes.optionVoters.size(); ++i) {
                    details->InitDetailVoteBox(DetailsContainer, options[i]["title"].text(),
                                               votes.optionVoters[i], maxMember);
                    if (!options[i]["filePath"].text().isEmpty())
                        details->InitDetailImage(DetailsContainer, options[i]["filePath"].text());
                }
                checkVote->initSection(votes.voted, votes.notVoted);
                finishSurvey(status, main, detail);
            });
}

void TeacherMsgManager::schoolCountsArrived(const QString& status, const JsonNode& main,
                                            const JsonNode& detail, const Reply& r) {
    if (r.failed) {
        logWarning(QStringLiteral("School survey counts failed: ") + r.text);
    } else {
        const JsonNode counts = JsonNode::parse(r.text, QStringLiteral("school survey counts"));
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
    finishSurvey(status, main, detail);
}

void TeacherMsgManager::finishSurvey(const QString& status, const JsonNode& main,
                                     const JsonNode& detail) {
    const Rights& rights = session().UserRights;
    const bool canReply =
        (isClass() ? rights.messageClassVote_reply : rights.messageSchoolVote_reply) == 1;
    reviewPanelRule(QStringLiteral("1"), status);
    finishDetail(QStringLiteral("1"), status, main, detail, canReply);
}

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
        const JsonNode next = R["nextReply"];
        for (int j = 0; j < next.count(); ++j) {
            const JsonNode N = next[j];
            details->InitDetailRepliedBox(c, N["userName"].text(), N["replayTime"].text(),
                                          N["content"].text(), N["userId"].text(),
                                          N["empStatus"].text());
        }
    }
    scrollDetailToTop();
    showLoading(false);
}

void TeacherMsgManager::CloseDetailBtn() {
    AuthToggle->setChecked(false);
    details->CleanUp();
    DetailsPanel->hide();
    delete m_detailCtx.data();
}

// ---- composers, selection, navigation -------------------------------------------------------

void TeacherMsgManager::AddMessageOrSurvey() {
    if (jumpSection == JumpSection::Survey) {
        if (ProfilePic) ProfilePic->hide();
        jumpSection = JumpSection::AddSurvey;
        showPanel(AddSuvPanel);
        openSurveyComposer(*this, QString());
    } else if (jumpSection == JumpSection::Message) {
        if (ProfilePic) ProfilePic->hide();
        jumpSection = JumpSection::AddMessage;
        showPanel(AddMsgPanel);
        openMessageComposer(*this, QString());
    }
}

void TeacherMsgManager::SelectShells() {
    QWidget* selectButton = childAt(TopPanel, 0);
    if (!BotPanel->isHidden()) {
        Selecting = false;
        m_UIRefreshControl->setPullEnabled(true);
        ExitButton->show();
        setTexts(selectButton,
                 Tri{QStringLiteral("Select"), QStringLiteral("選取"), QStringLiteral("选取")});
    } else {
        Selecting = true;
        m_UIRefreshControl->setPullEnabled(false);
        ExitButton->hide();
        setTexts(selectButton,
                 Tri{QStringLiteral("Cancel"), QStringLiteral("取消"), QStringLiteral("取消")});
    }
    if (QWidget* all = childAt(TopPanel, 3)) all->setVisible(Selecting);
    BotPanel->setVisible(Selecting);
    emit ShowToggles();
}

void TeacherMsgManager::SelectAllShells() {
    emit ToggleOn();
}

void TeacherMsgManager::DeleteShells() {
    emit ToggleDelete();
}

void TeacherMsgManager::Exit() {
    switch (jumpSection) {
    case JumpSection::Main:
        return;
    case JumpSection::Message:
    case JumpSection::Survey:
        delete m_listCtx.data(); // a list still on its way is dropped
        if (Selecting) SelectShells();
        jumpSection = JumpSection::Main;
        ExitButton->hide();
        if (toolBar) toolBar->show();
        MainSection->show();
        ContainerSection->hide();
        DetailsPanel->hide();
        showLoading(false);
        if (isReviewer()) getUnInspectCount();
        return;
    case JumpSection::Preview:
        jumpSection = JumpSection::AddSurvey;
        if (ProfilePic) ProfilePic->hide();
        AddSuvPanel->move(0, 0);
        closeSurveyPreview(*this);
        return;
    case JumpSection::AddMessage:
        jumpSection = JumpSection::Message;
        AddMsgPanel->hide();
        if (ProfilePic) ProfilePic->show();
        LoadMessages();
        return;
    case JumpSection::AddSurvey:
        jumpSection = JumpSection::Survey;
        AddSuvPanel->hide();
        if (ProfilePic) ProfilePic->show();
        LoadSurveys();
        return;
    }
}

void TeacherMsgManager::WarningCfmBtn() {
    ConfirmPopOut->hide();
    if (!ExitDenied) Exit();
    ExitDenied = false;
}

void TeacherMsgManager::ShowWarning(const QString& format) {
    auto* label = qobject_cast<QLabel*>(childAt(childAt(FormatPopOut, 0), 0));
    if (!label) return;
    const QString text =
        Tri{QStringLiteral("jpg, png only."), QStringLiteral("■檔案類型不符合\n支援格式為jpg、png"),
            QStringLiteral("■档案类型不符合\n的支援格式为jpg、png")}
            .pick(sessionLanguage());
    if (format == QLatin1String("image"))
        label->setText(text);
    else if (format == QLatin1String("video"))
        label->setText(Tri{QStringLiteral("mp4 only"),
                           QStringLiteral("■檔案類型不符合\n支援格式為mp4"),
                           QStringLiteral("■档案类型不符合\n的支援格式为mp4")}
                           .pick(sessionLanguage()));
    else if (format == QLatin1String("broken"))
        label->setText(Tri{QStringLiteral("The video format is not supported. Please check again."),
                           QStringLiteral("■不支援此影片格式\n請檢核資訊後再次上傳"),
                           QStringLiteral("■不支持此影片格式\n请检核资讯后再次上传")}
                           .pick(sessionLanguage()));
    showPanel(FormatPopOut);
}

// ---- pull to refresh ------------------------------------------------------------------------

void TeacherMsgManager::OnScrollRectChange(double position) {
    if (Selecting) return;
    const double y = position;
    if (y > 30 || y <= 0) {
        loadingIcon->hide();
        return;
    }
    const int side = int(2 * y);
    const QRect list = scrollRect->geometry();
    const QPoint at =
        scrollRect->parentWidget()->mapTo(loadingIcon->parentWidget(), list.topLeft());
    loadingIcon->setGeometry(at.x() + (list.width() - side) / 2, at.y() + 8, side, side);
    loadingIcon->show();
    loadingIcon->raise();
}

void TeacherMsgManager::RefreshItems() {
    // No selection guard: a refresh that did start must always end.
    QPointer<RefreshControl> control = m_UIRefreshControl;
    platform().scheduler->after(1.5, this, [control] {
        if (control) control->EndRefreshing();
    });
}

void TeacherMsgManager::OnRefreshCallback() {
    if (Selecting) return;
    ContainerContent->hide();
    ResetList(jumpSection == JumpSection::Message ? 0 : 1);
}

// ---- entry visibility by rights -------------------------------------------------------------

void TeacherMsgManager::Authentication_ClassView() {
    const Rights& r = session().UserRights;
    const int cv = r.messageClass_view, cvv = r.messageClassVote_view;
    const int sv = r.messageSchool_view, svv = r.messageSchoolVote_view;
    if (cv == 0 && cvv == 0) {
        ClassBtn->hide();
        statusSection = StatusSection::School;
        showSide();
        if (sv == 0 && svv == 0) {
            SchoolBtn->hide();
            MessageBtn->hide();
            SurveyBtn->hide();
        }
    } else if (cv == 0 && cvv == 1) {
        MessageBtn->hide();
        SurveyBtn->show();
    } else if (cv == 1 && cvv == 0) {
        MessageBtn->show();
        SurveyBtn->hide();
    } else {
        MessageBtn->show();
        SurveyBtn->show();
        if (sv == 0 && svv == 0) SchoolBtn->hide();
    }
}

void TeacherMsgManager::Authentication_SchoolView() {
    const Rights& r = session().UserRights;
    const int sv = r.messageSchool_view, svv = r.messageSchoolVote_view;
    if (sv == 0 && svv == 0) {
        SchoolBtn->hide();
        statusSection = StatusSection::Class;
        showSide();
    } else if (sv == 1 && svv == 0) {
        MessageBtn->show();
        SurveyBtn->hide();
    } else if (sv == 0 && svv == 1) {
        MessageBtn->hide();
        SurveyBtn->show();
    } else {
        MessageBtn->show();
        SurveyBtn->show();
    }
}

// ---- review ---------------------------------------------------------------------------------

void TeacherMsgManager::AuthGranted() {
    logInfo(QStringLiteral("Contents Granted"));
    UploadAuth(2);
}

void TeacherMsgManager::AuthDenied() {
    logInfo(QStringLiteral("Contents Denied"));
    UploadAuth(1);
}

void TeacherMsgManager::UploadAuth(int status) {
    inspectDTO dto;
    dto.msgId = details->nowClickedId.toInt();
    dto.status = status;
    dto.BranchCode = session().NowSchoolCode;
    const bool exempt = AuthToggle->isChecked();
    dto.whiteUserid = exempt ? details->nowClickedUserId : QStringLiteral("0");
    dto.whiteUserName = exempt ? details->nowClickedUserName : QStringLiteral("0");
    const int kind = details->nowTypeId.toInt();
    jsonPost(apiBase() + QStringLiteral("/api/appMessage/setInspect"), toJson(dto), this,
             [this, kind](const Reply& r) {
                 if (r.failed)
                     logWarning(QStringLiteral("Authentication failed: ") + r.text);
                 else
                     logInfo(QStringLiteral("Authentication Sent"));
                 ResetList(kind);
                 AuthToggle->setChecked(false);
                 AdminAuthPanel->hide();
                 DetailsPanel->hide();
             });
}

void TeacherMsgManager::ShowTeacherList() {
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
    m_whiteCtx = new QObject(this);
    httpGet(url, m_whiteCtx, [this](const Reply& r) {
        if (r.failed) {
            logWarning(QStringLiteral("Exempt list failed: ") + r.text);
            return;
        }
        const JsonNode list = JsonNode::parse(r.text, QStringLiteral("exempt list"));
        for (int i = 0; i < list.count(); ++i) {
            const msgui::MemberRow m = msgui::makeMemberRow(AdminAuthContainer);
            m.toggle->setChecked(true);
            m.row->setObjectName(list[i]["userId"].text());
            m.name->setText(list[i]["userName"].text());
            m.toggle->setAccessibleName(list[i]["userName"].text());
            AdminAuthContainer->layout()->addWidget(m.row);
            m.row->show();
        }
    });
}

void TeacherMsgManager::CloseTeacherList() {
    delete m_whiteCtx.data(); // a load still on its way is dropped
    if (toolBar && jumpSection == JumpSection::Main) toolBar->show();
    SelectTeacherPanel->hide();
}

void TeacherMsgManager::TeacherSelectCfm() {
    delete m_whiteCtx.data();
    if (toolBar && jumpSection == JumpSection::Main) toolBar->show();
    SelectTeacherPanel->hide();
    whiteListDTO dto;
    QLayout* lay = AdminAuthContainer->layout();
    for (int i = 0; i < lay->count(); ++i) {
        QWidget* row = lay->itemAt(i)->widget();
        auto* toggle = row ? row->findChild<QCheckBox*>() : nullptr;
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
    jsonPost(apiBase() + QStringLiteral("/api/appMessage/deleteWhiteUser"), toJson(postData), this,
             [](const Reply& r) {
                 if (r.failed)
                     logWarning(QStringLiteral("Exempt list change failed: ") + r.text);
                 else
                     logInfo(QStringLiteral("Auth List Uploaded!"));
             });
}

void installTeacherMessages() {
    setTeacherMsgFactory(
        [](const TeacherSideParts& parts) -> TeacherSide* { return new TeacherMsgManager(parts); });
}

} // namespace zuvo
