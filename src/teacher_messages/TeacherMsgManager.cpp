/*
 * Runs the teacher's message screen: it builds the page, switches between the class and school
 * side, and moves between the entry page, the lists and the composers. The constructor finds and
 * wires the widgets; Init() then applies the user's rights and requests counts and roster. Two
 * shared values steer nearly everything: statusSection says which side is meant, and jumpSection
 * says which page is open and so where Exit() leads. Replies arrive later and read the side at
 * that moment. Selection mode, kept in Selecting, blocks pull to refresh until it ends.
 */
#include "TeacherMsgManager.h"
#include "ComposerEntry.h"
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
#include "shell/ScreenHeader.h"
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

// Set in Init() and not in the constructor, so it names the manager that was initialised last.
QPointer<TeacherMsgManager> TeacherMsgManager::s_instance;

// Builds the page and connects the controls that do not depend on the session. The manager is a
// child of the screen and goes away with it. Rights, counts and the entry buttons wait for Init().
TeacherMsgManager::TeacherMsgManager(const TeacherSideParts& p)
    : QObject(p.screen), ExitButton(p.ExitButton), ProfilePic(p.ProfilePic), details(p.details),
      m_parts(p), m_menu(p.menu) {
    setObjectName(QStringLiteral("TeacherMsgManager"));
    m_view = new QWidget(p.page);
    Ui::TeacherMessagePage ui;
    ui.setupUi(m_view);
    // The view goes in at index 1 of the page's box layout and takes the spare height or width
    // through its stretch of 1.
    if (auto* lay = qobject_cast<QBoxLayout*>(p.page->layout())) lay->insertWidget(1, m_view, 1);
    prepareView(m_view);
    QWidget* v = m_view;
    // Widgets are looked up by object name, so renaming one in the page layout means changing its
    // string here as well.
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
    SelectButton = need<QPushButton>(v, QStringLiteral("SelectButton"));
    SelectAllButton = need<QPushButton>(v, QStringLiteral("SelectAllButton"));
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
    // Without a details manager there is no tool bar or loading display, which is why later uses
    // of toolBar test it first.
    toolBar = details ? details->toolBar.data() : nullptr;
    Loading = details ? details->Loading.data() : nullptr;
    checkRead = new CheckRead(CheckReadPanel);
    checkVote = new CheckVote(CheckVotePanel);
    loadingIcon = msgui::makePullIndicator(scrollRect);
    loadingIcon->setObjectName(QStringLiteral("loadingIcon"));
    m_UIRefreshControl = new RefreshControl(scrollRect, true);
    m_UIRefreshControl->setObjectName(QStringLiteral("m_UIRefreshControl"));
    // The title starts without texts; prepareRows() sets the ones for the list being opened.
    new SetLanguage(ListTitle, QString(), QString(), QString());
    if (auto* icon = qobject_cast<QLabel*>(need<QWidget>(v, QStringLiteral("MessageBtnIcon"))))
        icon->setPixmap(msgui::messagePicture());
    if (auto* icon = qobject_cast<QLabel*>(need<QWidget>(v, QStringLiteral("SurveyBtnIcon"))))
        icon->setPixmap(msgui::messagePicture());
    // Icons and labels lie on top of these buttons. Letting the mouse pass through them makes a
    // click on a label or icon count as a click on the button.
    for (QPushButton* entry : {MessageBtn, SurveyBtn})
        for (QWidget* w : entry->findChildren<QWidget*>())
            w->setAttribute(Qt::WA_TransparentForMouseEvents);
    for (QPushButton* side : {ClassBtn, SchoolBtn})
        for (QWidget* w : side->findChildren<QWidget*>())
            w->setAttribute(Qt::WA_TransparentForMouseEvents);
    MessageBtn->setAccessibleName(textOf(need<QWidget>(v, QStringLiteral("MessageBtnTitle"))));
    SurveyBtn->setAccessibleName(textOf(need<QWidget>(v, QStringLiteral("SurveyBtnTitle"))));
    // The first child of an entry button is its count badge. It stays hidden until setBadge() gets
    // a count other than zero.
    for (QWidget* badge : {childAt(MessageBtn, 0), childAt(SurveyBtn, 0)})
        if (badge) badge->hide();
    // Layout-bound controls.
    connect(PostButton, &QPushButton::clicked, this, &TeacherMsgManager::AddMessageOrSurvey);
    connect(SelectButton, &QPushButton::clicked, this, &TeacherMsgManager::SelectShells);
    connect(SelectAllButton, &QPushButton::clicked, this, &TeacherMsgManager::SelectAllShells);
    connect(need<QPushButton>(v, QStringLiteral("DeleteButton")), &QPushButton::clicked, this,
            &TeacherMsgManager::DeleteShells);
    connect(need<QPushButton>(v, QStringLiteral("CloseDetailButton")), &QPushButton::clicked, this,
            &TeacherMsgManager::CloseDetailBtn);
    connect(need<QPushButton>(v, QStringLiteral("ConfirmButton")), &QPushButton::clicked, this,
            &TeacherMsgManager::WarningCfmBtn);
    // This notice has nothing to confirm, so its button just hides the panel without going through
    // the manager.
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
    // A pull has two receivers: this one reloads the list, while RefreshItems(), connected from
    // Init(), ends the pull itself.
    connect(m_UIRefreshControl, &RefreshControl::refreshRequested, this,
            &TeacherMsgManager::OnRefreshCallback);
    adoptListBar();
}

// Moves the list's buttons from its own bar into the screen header.
void TeacherMsgManager::adoptListBar() {
    // One header per screen: while the list shows, the header names it and carries its
    // controls, in place of the list's own bar.
    ScreenHeader* header = ScreenHeader::of(m_parts.screen);
    // Without a header the list simply keeps its own bar and buttons.
    if (!header) return;
    auto* actions = new QWidget;
    actions->setObjectName(QStringLiteral("ListActions"));
    auto* row = new QHBoxLayout(actions);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    // Adding the buttons to this layout gives them a new parent. The member pointers stay valid,
    // so SelectShells() and prepareRows() go on showing and hiding the same buttons.
    for (QPushButton* b : {SelectButton, SelectAllButton, PostButton})
        row->addWidget(b);
    header->adoptBar(ContainerSection, TopPanel, nullptr, ListTitle, {actions});
    // What opens over the list covered its bar: it takes the list's controls away too.
    for (QWidget* over : {DetailsPanel, CheckReadPanel, CheckVotePanel, FormatPopOut, ConfirmPopOut,
                          AdminAuthPanel, SelectTeacherPanel})
        header->addPage(over);
}

TeacherMsgManager::~TeacherMsgManager() {
    // A newer manager may have taken the place already, and its pointer must survive the end of
    // this one.
    if (s_instance == this) s_instance = nullptr;
}

// Brings the screen to its entry page for the current user. The side is drawn before the rights
// are applied, because the rights may still change it.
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
    // Without this right the user cannot open the list of review-exempt senders.
    if (session().UserRights.whiteList == 0) AuthListBtn->hide();
    GetClassStudents();
    showSide();
    Authentication_ClassView();
    // Must follow the class check, which switches to the school side when the user has no class
    // rights. A user with only the school message right is moved there first, and this call then
    // hides the survey entry.
    if (!isClass()) Authentication_SchoolView();
}

// Call once per manager: Qt cannot recognise a repeated lambda connection, so a second call would
// make each click on the four entry buttons act twice. The connections to named slots below are
// marked unique and would stay single.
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
    // A click on the side already showing must not send the count request again.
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
    // The first child of each side button is the mark of the chosen side; the style role "on"
    // changes along with it.
    childAt(ClassBtn, 0)->setVisible(isClass());
    childAt(SchoolBtn, 0)->setVisible(!isClass());
    msgui::setStyleRole(ClassBtn, "on", isClass());
    msgui::setStyleRole(SchoolBtn, "on", !isClass());
}

// Reviewers see how many posts await review, other entitled users how many are unread. Whoever is
// neither gets no request, and the badges stay hidden.
void TeacherMsgManager::fetchCounts() {
    if (isReviewer())
        getUnInspectCount();
    else if (getsUnreadCounts())
        getMsgCount();
}

namespace {
// The endpoint brings its own closing slash. School S1, class C2, account u7 and status 3 give a
// path ending in "unreadCountForTeacher/S1/C2/u7/3".
QString countsUrl(const char* endpoint) {
    const ControllerSystem& s = session();
    return apiBase() + QStringLiteral("/api/appMessage/") + QLatin1String(endpoint) +
           s.NowSchoolCode + QLatin1Char('/') + s.NowClassCode + QLatin1Char('/') + s.Account +
           QLatin1Char('/') + QString::number(s.Status_ID);
}
} // namespace

void TeacherMsgManager::getMsgCount() {
    httpGet(countsUrl("unreadCountForTeacher/"), this,
            [this](const Reply& r) { countsArrived(r); });
}

void TeacherMsgManager::getUnInspectCount() {
    httpGet(countsUrl("uninspectMessage/"), this, [this](const Reply& r) { countsArrived(r); });
}

// Shows the count on an entry button, or hides the badge at zero. Badge and label are found by
// position, each as the first child of its parent, so the layout must keep that order.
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

// Handles the replies of both count requests, which share one format. A failed or malformed reply
// leaves the badges and the session's count as they were.
void TeacherMsgManager::countsArrived(const Reply& r) {
    if (r.failed) {
        logWarning(QStringLiteral("Message count failed: ") + r.text());
        return;
    }
    const UnreadCounts c = UnreadCounts::fromReply(r);
    if (!c.valid) {
        // Only the first 200 characters are logged, so an error page sent instead of counts cannot
        // flood the log.
        logWarning(QStringLiteral("Message count reply without five values: ") +
                   r.text().left(200));
        return;
    }
    session().MsgCount = c.totalText();
    // The prompt outside this page shows the total and disappears when that is "0", while the two
    // badges below show the current side only.
    if (details && details->promptImage) {
        if (details->promptText) details->promptText->setText(session().MsgCount);
        details->promptImage->setVisible(session().MsgCount != QLatin1String("0"));
    }
    // The values are ordered class messages, class surveys, school messages, school surveys. On
    // the school side base is 2, so the badges take values 2 and 3. One reply covers both sides,
    // so switching sides while it is on its way still picks the right pair.
    const int base = isClass() ? 0 : 2;
    setBadge(MessageBtn, c.values[size_t(base)]);
    setBadge(SurveyBtn, c.values[size_t(base + 1)]);
}

// Requests the roster of the current class whichever side is showing, and fills ClassList with
// English names by student id. After a failure ClassList stays as it was.
void TeacherMsgManager::GetClassStudents() {
    const ControllerSystem& s = session();
    const QString url = apiBase() + QStringLiteral("/api/appStudents/getStudentsByClass/") +
                        s.NowSchoolCode + QLatin1Char('/') + s.NowClassCode;
    httpGet(url, this, [this](const Reply& r) {
        if (r.failed) {
            logWarning(QStringLiteral("Class roster failed"));
            return;
        }
        const JsonNode reply = readReply(r, QStringLiteral("class roster"));
        for (const RosterStudent& st : readClassRoster(reply, LoneStudentWithoutId::Skip))
            ClassList.insert(st.id, st.englishName);
    });
}

// ---- composers, selection, navigation -------------------------------------------------------

void TeacherMsgManager::AddMessageOrSurvey() {
    // Moving jumpSection to the composer's section makes Exit() return to the right list. It also
    // means that a second call does nothing, because neither branch matches any more.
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
    // Switches selection mode on or off, judged by whether the bottom panel is hidden. A hidden
    // panel means the mode is off, so this call turns it on.
    if (!BotPanel->isHidden()) {
        Selecting = false;
        m_UIRefreshControl->setPullEnabled(true);
        ExitButton->show();
        setTexts(SelectButton,
                 Tri{QStringLiteral("Select"), QStringLiteral("選取"), QStringLiteral("选取")});
    } else {
        Selecting = true;
        // A refresh would replace the rows while some are chosen, so pulling is blocked until the
        // selection ends.
        m_UIRefreshControl->setPullEnabled(false);
        ExitButton->hide();
        setTexts(SelectButton,
                 Tri{QStringLiteral("Cancel"), QStringLiteral("取消"), QStringLiteral("取消")});
    }
    SelectAllButton->setVisible(Selecting);
    BotPanel->setVisible(Selecting);
    // Sent last, so that a receiver reading Selecting sees the new state.
    emit ShowToggles();
}

void TeacherMsgManager::SelectAllShells() {
    emit ToggleOn();
}

// Only announces the deletion; the manager removes nothing here itself.
void TeacherMsgManager::DeleteShells() {
    emit ToggleDelete();
}

// Goes back one step, depending on the open section: preview to survey composer, composer to its
// list, list to the entry page. The entry page has nothing behind it, so the call does nothing
// there.
void TeacherMsgManager::Exit() {
    switch (jumpSection) {
    case JumpSection::Main:
        return;
    case JumpSection::Message:
    case JumpSection::Survey:
        delete m_listCtx.data(); // a list still on its way is dropped
        // Has to come before the exit button is hidden, because ending the selection shows that
        // button again. SelectShells() is a toggle, so it may run only while a selection is on.
        if (Selecting) SelectShells();
        jumpSection = JumpSection::Main;
        ExitButton->hide();
        if (toolBar) toolBar->show();
        MainSection->show();
        ContainerSection->hide();
        DetailsPanel->hide();
        // The step that normally ends the loading display may have been dropped along with the
        // list, so it is ended here.
        showLoading(false);
        // A reviewer may have dealt with posts in the list, so the count of those still waiting is
        // requested again.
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
        // Leaving the composer reloads the list, whether or not anything was posted.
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
    // ExitDenied lets a warning be confirmed without leaving the page. It holds for a single
    // confirmation and is cleared below, so the next one leaves again.
    if (!ExitDenied) Exit();
    ExitDenied = false;
}

// Opens the notice about unsuitable files; format is "image", "video" or "broken". Any other value
// opens it with the text it had before. If the label is not found at its place, the notice does
// not open.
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
    // The indicator shows only during the first 30 units of a pull; before and beyond that it is
    // hidden.
    if (y > 30 || y <= 0) {
        loadingIcon->hide();
        return;
    }
    // The icon grows with the pull: at 15 it is 30 pixels square, at 30 it is 60. In a list 750
    // wide the smaller one sits 360 from the left edge, which centres it.
    const int side = int(2 * y);
    const QRect list = scrollRect->geometry();
    // The list and the icon may have different parents, so the list's corner is converted into the
    // coordinates of the icon's parent first.
    const QPoint at =
        scrollRect->parentWidget()->mapTo(loadingIcon->parentWidget(), list.topLeft());
    loadingIcon->setGeometry(at.x() + (list.width() - side) / 2, at.y() + 8, side, side);
    loadingIcon->show();
    loadingIcon->raise();
}

void TeacherMsgManager::RefreshItems() {
    // No selection guard: a refresh that did start must always end.
    QPointer<RefreshControl> control = m_UIRefreshControl;
    // Ends the pull after a fixed wait, independent of the list load, so a slow or failed request
    // cannot keep it open.
    platform().scheduler->after(1.5, this, [control] {
        if (control) control->EndRefreshing();
    });
}

void TeacherMsgManager::OnRefreshCallback() {
    if (Selecting) return;
    // The old rows disappear at once. prepareRows() shows the container again when the reply is
    // in, even if the load failed.
    ContainerContent->hide();
    ResetList(jumpSection == JumpSection::Message ? 0 : 1);
}

// ---- entry visibility by rights -------------------------------------------------------------

void TeacherMsgManager::Authentication_ClassView() {
    // Shows the entries that the class rights allow. With neither right it hides the class button
    // and moves to the school side; with no school rights either, both entries and both side
    // buttons disappear.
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
    // With no school rights the class side comes back, and the two entries stay as the class check
    // left them. This can also follow a click on the school button, which the class check leaves
    // visible when only one class right is set.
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

// Registers how the teacher side is made, and has to run before one is requested. The manager
// takes the screen as its parent, so the caller must not delete the returned object as its own.
void installTeacherMessages() {
    setTeacherMsgFactory(
        [](const TeacherSideParts& parts) -> TeacherSide* { return new TeacherMsgManager(parts); });
}

} // namespace zuvo
