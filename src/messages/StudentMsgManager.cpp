/*
 * Runs the student side of the message screen as three levels: the two entry buttons (1), one list
 * (2) and one open item (3), counted in nowSectionIndex. Class and school lists share one code
 * path and differ only in their Section record. A list goes from LoadDatas through ListArrived,
 * InitContainer, BuildRows and FinishRows to RevealRows; an item goes from OpenItem through
 * GetDetails, DetailArrived and SurveyListArrived to AddReplyBlock. Each load has a context object
 * that is deleted when a newer load replaces it. Start must run first, since it connects the
 * signals and makes this object the detail host.
 */
#include "StudentMsgManager.h"
#include "DetailsManager.h"
#include "RefreshControl.h"
#include "app/ControllerSystem.h"
#include "app/FrameBurst.h"
#include "app/RequestLayer.h"
#include "app/ServerPaths.h"
#include "app/Texts.h"
#include "app/ui/RowColumn.h"
#include "app/ui/SetLanguage.h"
#include "platform/Platform.h"
#include "platform/Screens.h"
#include "shell/GoSenceTool.h"
#include "ui/MessageTemplates.h"
#include <QBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>

namespace zuvo {

QPointer<StudentMsgManager> StudentMsgManager::s_instance;

namespace {
ControllerSystem* session() {
    return ControllerSystem::instance();
}

// Lays out `w` and its ancestors now, so sizes are known before the next event-loop turn.
void settleLayouts(QWidget* w) {
    // The outermost widget comes first in the chain. A parent has to give its children their sizes
    // before their own layouts can divide them; the other way round would work with old sizes.
    QList<QWidget*> chain;
    for (QWidget* p = w; p; p = p->parentWidget())
        chain.prepend(p);
    for (QWidget* p : chain)
        if (p->layout()) p->layout()->activate();
}

QWidget* firstChildWidget(QWidget* w) {
    // Null is accepted so that lookups can be chained, as for a badge inside a button and the
    // label inside that badge.
    if (!w) return nullptr;
    const auto kids = w->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
    return kids.isEmpty() ? nullptr : kids.first();
}
} // namespace

// Only stores the parts, makes the pull indicators and refresh controls, and fills the two Section
// records. Nothing is connected or requested before Start. The screen is the QObject parent, so
// the controller is destroyed with it. The sections point at ClassList and SchoolList inside this
// object, so a list must be cleared and refilled in place.
StudentMsgManager::StudentMsgManager(const Parts& p, DetailsManager* details)
    : QObject(p.screen), pinnedTexture(msgui::pinnedPicture()), studentMain(p.studentMain),
      classBtn(p.classBtn), schoolBtn(p.schoolBtn), classSection(p.classSection),
      schoolSection(p.schoolSection), classContent(p.classContent), schoolContent(p.schoolContent),
      ClassScrollRect(p.ClassScrollRect), SchoolScrollRect(p.SchoolScrollRect),
      detailsPanel(p.detailsPanel), DetailsContainer(p.DetailsContainer), ExitButton(p.ExitButton),
      Loading(p.Loading), m_details(details), m_screen(p.screen), m_detailTitle(p.detailTitle),
      m_detailDate(p.detailDate), m_detailsScroll(p.detailsScroll), m_headerTitle(p.headerTitle),
      m_teacherParts(p.teacher) {
    setObjectName(QStringLiteral("StudentMsgManager"));
    ClassloadingIcon = msgui::makePullIndicator(ClassScrollRect);
    ClassloadingIcon->setObjectName(QStringLiteral("ClassloadingIcon"));
    SchoolloadingIcon = msgui::makePullIndicator(SchoolScrollRect);
    SchoolloadingIcon->setObjectName(QStringLiteral("SchoolloadingIcon"));
    ClassRefreshControl = new RefreshControl(ClassScrollRect, true);
    ClassRefreshControl->setObjectName(QStringLiteral("ClassRefreshControl"));
    SchoolRefreshControl = new RefreshControl(SchoolScrollRect, true);
    SchoolRefreshControl->setObjectName(QStringLiteral("SchoolRefreshControl"));

    auto fill = [](Section& s, int kind, QWidget* page, QWidget* content, QScrollArea* scroll,
                   QLabel* empty, QLabel* icon, RefreshControl* refresh, QList<ShellInfo>* list) {
        s.kind = kind;
        s.page = page;
        s.content = content;
        s.scroll = scroll;
        s.empty = empty;
        s.pullIcon = icon;
        s.refresh = refresh;
        s.list = list;
    };
    fill(m_class, 0, classSection, classContent, ClassScrollRect, p.classEmpty, ClassloadingIcon,
         ClassRefreshControl, &ClassList);
    fill(m_school, 1, schoolSection, schoolContent, SchoolScrollRect, p.schoolEmpty,
         SchoolloadingIcon, SchoolRefreshControl, &SchoolList);
    // Until the student side opens, the screen shows its frame only.
    for (QWidget* w : {studentMain, classSection, schoolSection, detailsPanel,
                       static_cast<QWidget*>(ExitButton)})
        w->hide();
}

StudentMsgManager::~StudentMsgManager() {
    // Cleared only by the object it names, so an older screen going away leaves the pointer of a
    // newer one alone.
    if (s_instance == this) s_instance = nullptr;
}

// Chooses the side once per screen. Without a session, or with a status other than 9, the teacher
// side is asked for and the student widgets stay hidden as the constructor left them. The host is
// set before Init on both paths, so the detail builder knows whom to call before anything can be
// opened.
void StudentMsgManager::Start() {
    if (!session() || session()->Status_ID != 9) {
        // The teacher side of this screen takes over.
        TeacherSide* teacher = makeTeacherSide(m_teacherParts);
        if (teacher) {
            m_details->setHost(teacher);
            teacher->Init();
        } else {
            logInfo(QStringLiteral("No teacher messages controller on this screen"));
            // The frame alone: its header stays at the top instead of floating mid-page.
            if (auto* page = qobject_cast<QBoxLayout*>(studentMain->parentWidget()->layout()))
                page->addStretch(1);
        }
        return;
    }
    s_instance = this;
    m_details->setHost(this);
    Init();
}

// Every connection is unique, so a second call adds none. With a doubled click connection one tap
// would run OpenSection twice and raise the level from 1 to 3, and the back button would then
// treat the list as an open item.
void StudentMsgManager::Init() {
    studentMain->show();
    ExitButton->hide();
    setHeader(1);
    CheckStatus();
    connect(classBtn, &QPushButton::clicked, this, &StudentMsgManager::OpenClassSection,
            Qt::UniqueConnection);
    connect(schoolBtn, &QPushButton::clicked, this, &StudentMsgManager::OpenSchoolSection,
            Qt::UniqueConnection);
    connect(ExitButton, &QPushButton::clicked, this, &StudentMsgManager::Exit,
            Qt::UniqueConnection);
    for (RefreshControl* rc : {ClassRefreshControl, SchoolRefreshControl}) {
        connect(rc, &RefreshControl::positionChanged, this, &StudentMsgManager::OnScrollRectChange,
                Qt::UniqueConnection);
        connect(rc, &RefreshControl::refreshRequested, this, &StudentMsgManager::RefreshItems,
                Qt::UniqueConnection);
        connect(rc, &RefreshControl::refreshRequested, this, &StudentMsgManager::OnRefreshCallback,
                Qt::UniqueConnection);
    }
    getMsgCount();
}

// An entry shows when the user may view its messages or its surveys, and hides when both rights
// are 0. For example, view 0 with voteView 1 shows the button, and mayView later keeps messages
// out of that list. Other values leave the entry as it was.
void StudentMsgManager::CheckStatus() {
    const Rights& r = session()->UserRights;
    auto decide = [](QWidget* entry, int view, int voteView) {
        if (view == 1)
            entry->show();
        else if (view == 0 && voteView == 0)
            entry->hide();
        else if (voteView == 1)
            entry->show();
    };
    decide(classBtn, r.messageClass_view, r.messageClassVote_view);
    decide(schoolBtn, r.messageSchool_view, r.messageSchoolVote_view);
}

void StudentMsgManager::showBadge(QWidget* badge, const QString& text, bool on) {
    if (!badge) return;
    if (on) {
        if (auto* l = qobject_cast<QLabel*>(firstChildWidget(badge))) l->setText(text);
        badge->show();
    } else {
        badge->hide();
    }
}

// Updates the menu bar's total and both entry badges from one reply. For the values 2, 1, 0, 4, 7
// the class badge reads 3, the school badge 4 and the total 7; the total is the server's fifth
// value and is not added up here. A failed or short reply changes nothing, so the earlier numbers
// stay.
void StudentMsgManager::getMsgCount() {
    ControllerSystem* s = session();
    const QString url = apiBase() + QStringLiteral("/api/appMessage/unreadCount/") +
                        s->NowSchoolCode + QLatin1Char('/') + s->NowClassCode + QLatin1Char('/') +
                        s->Account;
    httpGet(url, this, [this](const Reply& r) {
        if (r.failed) {
            logWarning(QStringLiteral("Unread count failed: ") + r.text());
            return;
        }
        const UnreadCounts c = UnreadCounts::fromReply(r);
        if (!c.valid) {
            logWarning(QStringLiteral("Unread count reply without five values: ") +
                       r.text().left(200));
            return;
        }
        session()->MsgCount = c.totalText();
        if (m_details->promptText) m_details->promptText->setText(c.totalText());
        // The total is compared as text, so the prompt picture hides only for exactly "0".
        if (m_details->promptImage)
            m_details->promptImage->setVisible(c.totalText() != QLatin1String("0"));
        // The badge is the entry button's first direct child widget and its number is the first
        // child of the badge. Reordering these children in the form would hide or relabel the
        // wrong widget.
        showBadge(firstChildWidget(classBtn), QString::number(c.sum(0, 1)),
                  c.nonZero(0) || c.nonZero(1));
        showBadge(firstChildWidget(schoolBtn), QString::number(c.sum(2, 3)),
                  c.nonZero(2) || c.nonZero(3));
    });
}

// ---- lists ----------------------------------------------------------------------------------

StudentMsgManager::Section& StudentMsgManager::sectionOf(const QWidget* page) {
    // Any page other than the school page, null included, gives the class section. Callers that
    // need to know whether a list was opened at all use openSection, which tests for null first.
    return page == schoolSection ? m_school : m_class;
}

StudentMsgManager::Section* StudentMsgManager::openSection() {
    if (!nowSection) return nullptr;
    return &sectionOf(nowSection);
}

bool StudentMsgManager::openIsClass() const {
    return nowSection != schoolSection;
}

void StudentMsgManager::LoadClassDatas() {
    LoadDatas(m_class);
}
void StudentMsgManager::LoadSchoolDatas() {
    LoadDatas(m_school);
}
void StudentMsgManager::InitClassContainer() {
    InitContainer(m_class);
}
void StudentMsgManager::InitSchoolContainer() {
    InitContainer(m_school);
}

// Type 0 is a message and type 1 a survey, each with its own right per list. Only a right of
// exactly 0 drops an entry, and an entry of another type is kept.
bool StudentMsgManager::mayView(int kind, const JsonNode& type) const {
    const Rights& r = session()->UserRights;
    const int view = kind == 0 ? r.messageClass_view : r.messageSchool_view;
    const int voteView = kind == 0 ? r.messageClassVote_view : r.messageSchoolVote_view;
    if (type == 0 && view == 0) return false;
    if (type == 1 && voteView == 0) return false;
    return true;
}

// Starts a list from nothing, both when it is opened and when it is pulled down. The entries, the
// rows and the previous load's context go together: a row finds its entry by index, so rows must
// not outlive the list they were built from.
void StudentMsgManager::LoadDatas(Section& s) {
    if (Loading) {
        Loading->show();
        Loading->raise();
    }
    s.list->clear();
    // The request, the timer and the bursts of one load all use this object as their context.
    // Replacing it before the new request separates the new load from what is left of the old one.
    delete s.requestCtx.data();
    s.requestCtx = new QObject(this);
    // The old row bursts die with their context.
    DetailsManager::ClearLines(s.content);
    s.built = 0;
    s.failed = false;
    s.content->hide();
    s.empty->hide();

    ControllerSystem* ses = session();
    const QString kind = QString::number(s.kind);
    const QString url = apiBase() +
                        QStringLiteral("/api/appMessage/getMessagesForStudent?BranchCode=") +
                        ses->NowSchoolCode + QStringLiteral("&ClassCode=") + ses->NowClassCode +
                        QStringLiteral("&kind=") + kind + QStringLiteral("&userId=") + ses->Account;
    Form form;
    form.add(QStringLiteral("BranchCode"), ses->NowSchoolCode)
        .add(QStringLiteral("ClassCode"), ses->NowClassCode)
        .add(QStringLiteral("kind"), kind)
        .add(QStringLiteral("userId"), ses->Account);
    Section* sp = &s;
    // The lambda keeps a pointer to the Section, which is a member of this controller and is
    // reused by later loads; it is the context that tells one load from another.
    formPost(url, form, s.requestCtx, [this, sp](const Reply& r) { ListArrived(*sp, r); });
}

// A failed request ends here without a timer or row building, so it has to show the content and
// hide the wait view itself. A good reply is filtered by mayView before any row exists, so row
// indexes count only the entries kept in the list.
void StudentMsgManager::ListArrived(Section& s, const Reply& r) {
    if (r.failed) {
        logWarning(
            (s.kind == 0 ? QStringLiteral("Class Failed...") : QStringLiteral("School Failed...")) +
            r.text());
        // An empty list with a way on: the notice says to pull down and try again.
        s.failed = true;
        setEmptyText(s);
        s.content->show();
        s.empty->show();
        s.pullIcon->hide();
        if (Loading) Loading->hide();
        return;
    }
    const QString what = s.kind == 0 ? QStringLiteral("class list") : QStringLiteral("school list");
    const JsonNode root = readReply(r, what, true);
    for (int i = 0; i < root.count(); ++i) {
        const JsonNode e = root[i];
        if (!mayView(s.kind, e["type"])) continue;
        s.list->append(ShellInfo::fromEntry(e));
    }
    InitContainer(s);
}

void StudentMsgManager::InitContainer(Section& s) {
    DetailsManager::ClearLines(s.content);
    s.built = 0;
    s.waited = false;
    QPointer<QObject> ctx = s.requestCtx;
    Section* sp = &s;
    // The list shows when both the 1.5 s wait and the row building are over, and whichever ends
    // last calls FinishRows. Rows ready after 0.4 s wait for this timer; rows that need 2 s find
    // waited already set and finish from BuildRows. An empty list passes the test here as 0 >= 0
    // and gets its notice.
    platform().scheduler->after(1.5, ctx ? ctx.data() : this, [this, sp] {
        sp->waited = true;
        if (sp->built >= sp->list->size()) FinishRows(*sp);
    });
    // The rows start on the next frame: the reply's own event has spent its time reading.
    platform().scheduler->nextFrame(ctx ? ctx.data() : this, [this, sp] { BuildRows(*sp); });
}

void StudentMsgManager::BuildRows(Section& s) {
    // Rows are built in bursts of about half a frame so a long list never stalls the screen;
    // the 1.5 s wait before the list shows leaves room for many frames.
    settleLayouts(s.scroll);
    // The rows are 48 narrower than the viewport. A viewport of 600 gives 552; one of 100 gives
    // 52, which is below 200 and taken as not laid out yet, so the canvas width is used instead.
    int width = s.scroll->viewport()->width() - 48;
    if (width < 200) width = CanvasWidth - 48;
    Section* sp = &s;
    runInFrames(
        s.requestCtx ? s.requestCtx.data() : this, RowBudgetSeconds,
        [this, sp, width] {
            // This test comes before the build because an empty list still gets a first call, and
            // entry 0 would not exist. Returning false ends the bursts, and built is raised after
            // each row so the next burst goes on where this one stopped.
            if (sp->built >= sp->list->size()) return false;
            BuildOneRow(*sp, sp->built, width);
            ++sp->built;
            return sp->built < sp->list->size();
        },
        [this, sp] {
            if (sp->waited) FinishRows(*sp);
        });
}

// Builds the row for one entry and places it in the column, which is made with the first row. The
// title is shortened for display only; the accessible name keeps the whole title and the date.
// Pinned rows get the pinned picture, and rows already read get the grey mark.
void StudentMsgManager::BuildOneRow(Section& s, int index, int width) {
    const ShellInfo& info = s.list->at(index);
    if (!s.column) {
        // Rows are placed by hand, page by page; the pages show when the list does
        // (RevealRows). The column has the list's width already: no row is placed twice.
        s.column = new RowColumn(s.content, s.content->layout()->spacing(),
                                 RowColumn::PagesShow::WhenAsked);
        s.column->resize(width, 0);
        s.content->layout()->addWidget(s.column);
    }
    MessageRow* row = msgui::makeMessageRow(s.column->nextPage());
    const bool pinned = info.shell_pinned == QLatin1String("1");
    if (pinned) row->setPicture(pinnedTexture);
    row->setProperty("pinned", pinned);
    const QString title =
        DetailsManager::TopicDeleteSpace(info.shell_title, info.shell_type == QLatin1String("1"));
    // Styled now, in the budgeted bursts: showing the list would otherwise style every row at
    // once. Titles are measured with the row's real font in the rectangle the row draws them.
    row->ensurePolished();
    row->setTitle(DetailsManager::TopicShorten(
        row->font(), MessageRow::titleRect(width, row->font(), row->dateFont()), false, title));
    row->setDate(info.shell_release_date);
    if (info.shell_read == QLatin1String("1")) row->setMarkColor(QColor(55, 55, 55, 90));
    row->setAccessibleName(title + QStringLiteral(", ") + info.shell_release_date);
    row->resize(width, row->height());
    s.column->add(row);
    s.refresh->watch(row);
    Section* sp = &s;
    // The index is stored instead of a pointer to the entry, and OpenItem checks it against the
    // list again when the click comes.
    connect(row, &QAbstractButton::clicked, this,
            [this, sp, index, row] { OpenItem(*sp, index, row); });
}

// The label is shared by two cases: a failed load and a list that is really empty. After a failure
// its usual texts have to be put back, and they are read from the label's own language properties.
void StudentMsgManager::setEmptyText(Section& s) {
    auto* loc = SetLanguage::of(s.empty);
    if (!loc) return;
    if (s.failed)
        loc->setTexts(QStringLiteral("The messages could not be loaded.\\nPull down to try again."),
                      QStringLiteral("訊息載入失敗。\\n請下拉重新整理。"),
                      QStringLiteral("讯息载入失败。\\n请下拉刷新。"));
    else
        loc->setTexts(s.empty->property("English").toString(),
                      s.empty->property("TWChinese").toString(),
                      s.empty->property("CNChinese").toString());
}

// Ends a load that got its reply. The content is shown before RevealRows because the pages in it
// are still hidden; they then appear one by one inside a visible list.
void StudentMsgManager::FinishRows(Section& s) {
    s.pullIcon->hide();
    s.content->show();
    if (s.list->isEmpty()) {
        setEmptyText(s);
        s.empty->show();
    }
    if (Loading) Loading->hide();
    RevealRows(s);
}

void StudentMsgManager::RevealRows(Section& s) {
    // Rows wait in hidden pages; showing thousands at once would stall a frame, so the pages
    // appear from the top in frame-sized bursts (the first page fills more than the screen).
    // Showing a page costs its own rows: the column places nothing else again.
    QPointer<RowColumn> column = s.column;
    // False means there is no column, as with an empty list, or no page left to show, so there is
    // nothing to continue with on later frames.
    if (!column || !column->showNextPage()) return;
    // The list's first layout and paint take this frame; the other pages follow from the
    // next, leaving half of each frame to the layout and paint of what they show.
    QObject* ctx = s.requestCtx ? s.requestCtx.data() : this;
    platform().scheduler->nextFrame(ctx, [ctx, column] {
        runInFrames(ctx, RowBudgetSeconds * 0.5,
                    [column] { return column && column->showNextPage(); });
    });
}

// True once the wait is over, every entry has its row and every page is showing. An empty list has
// no column and counts as shown. isHidden asks only about the content widget itself, so a hidden
// page around it does not matter.
bool StudentMsgManager::rowsShown(int kind) const {
    const Section& s = kind == 0 ? m_class : m_school;
    return s.waited && s.built >= s.list->size() && !s.content->isHidden() &&
           (!s.column || s.column->allPagesShown());
}

void StudentMsgManager::OpenClassSection() {
    OpenSection(m_class);
}
void StudentMsgManager::OpenSchoolSection() {
    OpenSection(m_school);
}

// Goes from level 1 to 2 and always loads afresh. nowSection is set before setHeader, which reads
// it to choose between the class and school titles.
void StudentMsgManager::OpenSection(Section& s) {
    ExitButton->show();
    studentMain->hide();
    s.page->show();
    nowSection = s.page;
    ++nowSectionIndex;
    setHeader(2);
    LoadDatas(s);
}

// Level 1 names the whole section, and anything higher names the open list. Opening an item does
// not call this, so the list's name stays in the header above the detail.
void StudentMsgManager::setHeader(int level) {
    auto* loc = SetLanguage::of(m_headerTitle);
    if (!loc) return;
    if (level <= 1)
        loc->setTexts(QStringLiteral("Messages"), QStringLiteral("訊息"), QStringLiteral("讯息"));
    else if (openIsClass())
        loc->setTexts(QStringLiteral("Class messages"), QStringLiteral("班級訊息"),
                      QStringLiteral("班级讯息"));
    else
        loc->setTexts(QStringLiteral("School messages"), QStringLiteral("學校訊息"),
                      QStringLiteral("学校讯息"));
}

// ---- pull to refresh ------------------------------------------------------------------------

void StudentMsgManager::OnScrollRectChange(double position) {
    Section* s = openSection();
    if (!s) return;
    if (position > 0 && position <= 45) {
        const int side = int(1.1 * position);
        const QRect list = s->scroll->geometry();
        s->pullIcon->setGeometry(list.x() + (list.width() - side) / 2, list.y() + 8, side, side);
        s->pullIcon->show();
        s->pullIcon->raise();
    } else {
        s->pullIcon->hide();
    }
}

// Releases the control 1.5 s after the pull, whether or not the reply has come. Until then
// RefreshControl ignores further pulls, so this also limits how often a list can be reloaded by
// hand.
void StudentMsgManager::RefreshItems() {
    Section* s = openSection();
    if (!s) return;
    QPointer<RefreshControl> control = s->refresh;
    platform().scheduler->after(1.5, this, [control] {
        if (control) control->EndRefreshing();
    });
}

// Runs on the same signal as RefreshItems and does the actual reload. The level stays at 2, since
// the list is replaced where it stands.
void StudentMsgManager::OnRefreshCallback() {
    Section* s = openSection();
    if (!s) return;
    if (Loading) {
        Loading->show();
        Loading->raise();
    }
    s->content->hide();
    LoadDatas(*s);
}

// ---- navigation -----------------------------------------------------------------------------

void StudentMsgManager::Exit() {
    // Going back depends on the level: 1 leaves for the progress screen, 2 returns to the entries,
    // and 3 closes the item.
    const int level = nowSectionIndex;
    if (level <= 1) {
        if (GoSenceTool* menu = GoSenceTool::instane())
            menu->GoToSence(QString::fromLatin1(ScreenName::Progress));
        else
            platform().screens->loadInBackground(QString::fromLatin1(ScreenName::Progress));
        return;
    }
    nowSectionIndex = level - 1;
    if (level == 2) {
        ExitButton->hide();
        studentMain->show();
        if (nowSection) nowSection->hide();
        setHeader(1);
    } else {
        // Closing an item drops its context, so its pending requests have no owner any more. The
        // list is not loaded again: its page and content, both hidden when the item was opened,
        // are simply shown, with the scroll position and rows as they were.
        delete m_detailCtx.data();
        if (Section* s = openSection()) {
            s->page->show();
            s->content->show();
        }
        detailsPanel->hide();
        if (m_details->toolBar) m_details->toolBar->show();
        m_details->CleanUp();
    }
}

// ---- opening an item ------------------------------------------------------------------------

void StudentMsgManager::OpenItem(Section& s, int index, QWidget* row) {
    if (index >= s.list->size()) return;
    ShellInfo& info = (*s.list)[index];
    s.content->hide();
    m_details->openPost(info.shell_type, info.shell_id);
    m_detailTitle->setText(
        DetailsManager::TopicDeleteSpace(info.shell_title, info.shell_type == QLatin1String("1")));
    m_detailDate->setText(info.shell_release_date);
    if (auto* r = qobject_cast<MessageRow*>(row)) r->setMarkColor(QColor(55, 55, 55, 90));
    info.shell_read = QStringLiteral("1");
    ClickedAndRead(info.shell_id);
    GetDetails(info.shell_type, info.shell_id);
}

void StudentMsgManager::ClickedAndRead(const QString& messageId) {
    ControllerSystem* s = session();
    const QString url = apiBase() + QStringLiteral("/api/appMessage/addMessageCheck/") + messageId +
                        QLatin1Char('/') + s->Account + QLatin1Char('/') + s->EnglishName;
    // The context is the controller and not the open detail, so leaving the item early still lets
    // the reply refresh the badges. The counts are asked for only after the mark has succeeded;
    // asked earlier, they could still include this item.
    httpGet(url, this, [this](const Reply& r) {
        if (r.failed) {
            logWarning(QStringLiteral("Mark read failed: ") + r.text());
            return;
        }
        getMsgCount();
    });
}

// Shows the empty detail panel and requests its content. It raises the level each time, so a
// caller that rebuilds an open detail must lower it first. The new context replaces that of the
// previous detail, and the menu bar stays hidden until Exit.
void StudentMsgManager::GetDetails(const QString& type, const QString& id) {
    ++nowSectionIndex;
    delete m_detailCtx.data();
    m_detailCtx = new QObject(this);
    DetailsManager::ClearLines(DetailsContainer);
    if (nowSection) nowSection->hide();
    detailsPanel->show();
    if (m_details->toolBar) m_details->toolBar->hide();
    httpGet(apiBase() + QStringLiteral("/api/appMessage/getMessageDetail/") + id, m_detailCtx,
            [this, type, id](const Reply& r) { DetailArrived(type, id, r); });
}

void StudentMsgManager::ReopenDetail(const QString& type, const QString& id, const QString&) {
    if (nowSectionIndex != 3) return; // the detail was left meanwhile
    // GetDetails adds the level back: 3 becomes 2 here and 3 again there. Without this step the
    // level would reach 4 and the user would have to press back twice to leave the item.
    nowSectionIndex -= 1;
    GetDetails(type, id);
}

void StudentMsgManager::ScrollDetailToTop() {
    m_detailsScroll->verticalScrollBar()->setValue(0);
}

// Draws the item's own part and then asks for the survey list, so the blocks are added from top to
// bottom: text, files, options, replies. A message gets its text and attachment; a survey gets its
// voting period, text and picture. Any other type goes straight to its replies with replying
// turned off. On failure only the title and date set by OpenItem remain.
void StudentMsgManager::DetailArrived(const QString& type, const QString& id, const Reply& r) {
    if (r.failed) {
        logWarning(QStringLiteral("Detail failed: ") + r.text());
        ScrollDetailToTop();
        return;
    }
    const JsonNode detail = readReply(r, QStringLiteral("message detail"));
    const JsonNode main = detail[0]["main"];
    QWidget* c = DetailsContainer;
    if (type == QLatin1String("0")) {
        const QString content = main["content"].text();
        if (!content.isEmpty())
            m_details->InitDetailContent_Mesh(c, DetailsManager::AnchorsToLinks(content));
        const QString filePath = main["filePath"].text();
        if (!filePath.isEmpty())
            m_details->InitAttachment(c, filePath, main["uploadName"].text(),
                                      main["postDate"].text());
    } else if (type == QLatin1String("1")) {
        m_details->InitVotePeriod(c, main);
        const QString content = main["content"].text();
        if (!content.isEmpty())
            m_details->InitDetailContent_Mesh(c, DetailsManager::AnchorsToLinks(content));
        const QString filePath = main["filePath"].text();
        if (!filePath.isEmpty()) m_details->InitDetailImage(c, filePath);
    } else {
        AddReplyBlock(main, detail, false);
        ScrollDetailToTop();
        return;
    }
    // main and detail are captured by value because the reply they came from is gone when the
    // second answer arrives.
    httpGet(
        apiBase() + QStringLiteral("/api/appMessage/getSurveyList/") + id, m_detailCtx,
        [this, type, main, detail](const Reply& sr) { SurveyListArrived(type, main, detail, sr); });
}

// Adds what depends on the second reply and then the reply block, which is drawn even if that
// request failed. A message gets its further attachments. A survey gets its options, or none at
// all after a failure, since it would be unknown whether the user has voted.
void StudentMsgManager::SurveyListArrived(const QString& type, const JsonNode& main,
                                          const JsonNode& detail, const Reply& r) {
    QWidget* c = DetailsContainer;
    const Rights& rights = session()->UserRights;
    const JsonNode options = detail[0]["options"];
    const JsonNode list = r.failed ? JsonNode() : readReply(r, QStringLiteral("survey list"));
    if (r.failed) logWarning(QStringLiteral("Survey list failed: ") + r.text());
    bool canReply = false;
    if (type == QLatin1String("0")) {
        for (int i = 0; i < list.count(); ++i) {
            const JsonNode o = options[i];
            const QString filePath = o["filePath"].text();
            if (!filePath.isEmpty())
                m_details->InitAttachment(c, filePath, o["uploadName"].text(),
                                          o["postDate"].text());
        }
        canReply = (openIsClass() ? rights.messageClass_reply : rights.messageSchool_reply) == 1;
    } else {
        if (!r.failed) {
            const bool single = !(main["isSingle"] == 0);
            const QString account = session()->Account;
            bool isDone = false;
            // Voters and options are matched by position: list[k] holds the votes for options[k].
            // If the user's account stands among the voters of the second of three options, that
            // one is drawn checked and the other two unchecked.
            for (int k = 0; k < list.count(); ++k) {
                const JsonNode voters = list[k]["survey"];
                bool chosen = false;
                for (int v = 0; v < voters.count(); ++v)
                    if (!account.isEmpty() && voters[v]["userId"].text() == account) chosen = true;
                const JsonNode o = options[k];
                if (chosen) {
                    isDone = true;
                    m_details->InitDetailCheckBox_Checked(c, o["title"].text());
                } else {
                    m_details->InitDetailCheckBox_UnChecked(c, o["title"].text(),
                                                            int(o["Id"].toInt()), single);
                }
                if (!o["filePath"].text().isEmpty())
                    m_details->InitDetailImage(c, o["filePath"].text());
            }
            // Whether the user has voted is known only after the last option, when earlier ones
            // are already drawn as open. One vote, or a closed voting period, therefore locks the
            // whole container, and no send button is added.
            if (isDone || DetailsManager::VotingClosed(main))
                DetailsManager::lockOptions(c);
            else
                m_details->InitDetailSendButton(c, true);
        }
        canReply =
            (openIsClass() ? rights.messageClassVote_reply : rights.messageSchoolVote_reply) == 1;
    }
    AddReplyBlock(main, detail, canReply);
    ScrollDetailToTop();
}

// Adds the input field and the conversation below it. The field needs both the user's right to
// reply and the item's own reply flag.
void StudentMsgManager::AddReplyBlock(const JsonNode& main, const JsonNode& detail, bool canReply) {
    QWidget* c = DetailsContainer;
    if (canReply && main["reply"] == 1) m_details->InitDetailField(c);
    const QString account = session()->Account;
    const QString sender = main["userId"].text();
    // A student sees the replies of the item's sender and the own ones, nobody else's.
    auto visible = [&](const JsonNode& n) {
        const QString who = n["userId"].text();
        // An entry without a user id is refused first; otherwise it would match an empty account
        // or sender and be shown to everyone.
        return !who.isEmpty() && (who == account || who == sender);
    };
    const JsonNode replys = detail[0]["replys"];
    for (int i = 0; i < replys.count(); ++i) {
        const JsonNode R = replys[i];
        // Skipping a reply skips the answers under it as well. With replies from the user, the
        // sender and a classmate, the first two are drawn and the classmate's whole thread is left
        // out, even an answer the user wrote in it.
        if (!visible(R)) continue;
        m_details->InitDetailMessageBox(c, R["userName"].text(), R["replayTime"].text(),
                                        R["content"].text(), R["userId"].text(),
                                        R["empStatus"].text(), canReply, R["Id"].text());
        const JsonNode next = R["nextReply"];
        for (int j = 0; j < next.count(); ++j) {
            const JsonNode N = next[j];
            if (!visible(N)) continue;
            m_details->InitDetailRepliedBox(c, N["userName"].text(), N["replayTime"].text(),
                                            N["content"].text(), N["userId"].text(),
                                            N["empStatus"].text());
        }
    }
}

} // namespace zuvo
