#include "GoSenceTool.h"
#include "app/ControllerSystem.h"
#include "app/Texts.h"
#include "app/ui/Icons.h"
#include "app/ui/LoadingStatus.h"
#include "app/ui/Photo.h"
#include "app/ui/SetLanguage.h"
#include "app/ui/Widgets.h"
#include "platform/Platform.h"
#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>
#include <algorithm>

namespace zuvo {

// The bar whose Open ran last with a controller present. The constructor does not set it, so
// building a screen does not replace the current bar.
QPointer<GoSenceTool> GoSenceTool::s_instane;

namespace {
struct TabText {
    const char* en;
    const char* tw;
    const char* cn;
};
// The screen's own tab labels; a student's menu relabels tabs 0 and 3 when it opens.
const TabText kTabs[5] = {
    {"Schedule", "課程進度", "课程进度"},   {"English", "英語學習", "英语学习"},
    {"Messages", "訊息", "讯息"},           {"Records", "學生紀錄", "学生纪录"},
    {"Activities", "校園活動", "校园活动"},
};
// This table, kTabs and kTabIcon share one index, the numeric value of Btn, which the constructor
// gets with Btn(i). Reordering one table means reordering all three and the enum.
const char* const kTabObject[5] = {"Tab_Schedule", "Tab_EnglishLearning", "Tab_Messages",
                                   "Tab_LearningRecord", "Tab_CampusActivities"};
const Icon kTabIcon[5] = {Icon::Schedule, Icon::Book, Icon::Messages, Icon::Record,
                          Icon::Activities};
constexpr int kIconSize = 34;
const QColor kIconOn(0xF5, 0x65, 0x11);
const QColor kIconOff(0x9A, 0x90, 0x88);

// The tab's icon keeps its own colours on the current tab, whose button is disabled (a
// disabled label would grey its picture out).
class TabIconView : public QLabel {
  public:
    using QLabel::QLabel;

  protected:
    // Replaces QLabel's painting completely, so the disabled state never touches the picture. The
    // size is taken in device-independent units: a 68 pixel pixmap at ratio 2 counts as 34, and in
    // a label 100 wide it starts at x = 33.
    void paintEvent(QPaintEvent*) override {
        const QPixmap pm = pixmap();
        if (pm.isNull()) return;
        QPainter p(this);
        const QSizeF s = pm.deviceIndependentSize();
        p.drawPixmap(QPointF((width() - s.width()) / 2, (height() - s.height()) / 2), pm);
    }
};
} // namespace

QString tabScreenName(Btn tab) {
    switch (tab) {
    case Btn::Schedule:
        return QString::fromLatin1(ScreenName::Progress);
    case Btn::EnglishLearning:
        return QString::fromLatin1(ScreenName::Learning);
    case Btn::Messages:
        return QString::fromLatin1(ScreenName::Messages);
    case Btn::LearningRecord:
        return QString::fromLatin1(ScreenName::LearningRecord);
    case Btn::CampusActivities:
        return QString::fromLatin1(ScreenName::CampusActivities);
    case Btn::None:
        break;
    }
    return QString::fromLatin1(ScreenName::Progress);
}

GoSenceTool::GoSenceTool(QWidget* screen, Btn selectedTab)
    : QObject(screen), SelectedTab(selectedTab), m_screen(screen) {
    setObjectName(QStringLiteral("GoSenceTool"));
    BG = new QWidget(screen);
    BG->setObjectName(QStringLiteral("MenuBar"));
    BG->setProperty("role", "menubar");
    BG->setAttribute(Qt::WA_StyledBackground);
    auto* barLayout = new QHBoxLayout(BG);
    barLayout->setContentsMargins(0, 0, 0, 0);
    barLayout->setSpacing(0);
    BtnLayout = new QWidget(BG);
    BtnLayout->setObjectName(QStringLiteral("BtnLayout"));
    auto* row = new QHBoxLayout(BtnLayout);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    barLayout->addWidget(BtnLayout, 1);

    for (int i = 0; i < 5; ++i)
        addTab(i, row);

    HeadShot = new QPushButton(BG);
    HeadShot->setObjectName(QStringLiteral("HeadShot"));
    HeadShot->setProperty("role", "photo");
    // A 44 pt touch area around the drawn 64-unit photo (the style sheet's margins).
    HeadShot->setFixedSize(MinTouch, MinTouch);
    HeadShot->setIconSize(QSize(60, 60));
    barLayout->addWidget(HeadShot, 0, Qt::AlignBottom);
    connect(HeadShot, &QPushButton::clicked, this,
            [this] { GoToSence(QString::fromLatin1(ScreenName::PersonalInfo)); });

    // The badge sits over the messages tab.
    // A child of the screen, not the bar, so it can sit over the bar's top edge and never
    // covers the tab's label.
    m_badgeHolder = new QWidget(screen);
    m_badgeHolder->setObjectName(QStringLiteral("BadgeHolder"));
    PromptMessage = new QWidget(m_badgeHolder);
    PromptMessage->setObjectName(QStringLiteral("PromptMessage"));
    PremptMessageText = new QLabel(PromptMessage);
    PremptMessageText->setObjectName(QStringLiteral("PremptMessageText"));
    PremptMessageText->setProperty("role", "badge");
    PremptMessageText->setTextFormat(Qt::PlainText); // the count comes from the server
    auto* badgeLayout = new QHBoxLayout(PromptMessage);
    badgeLayout->setContentsMargins(0, 0, 0, 0);
    badgeLayout->addWidget(PremptMessageText);
    PromptMessage->hide();
    PromptMessage->installEventFilter(this);
    BG->installEventFilter(this);

    buildNoRightPrompt(screen);
    NoRightPrompt->hide();
    ChangeView();
}

// One tab of the bar: its icon and its label in the selected and the plain look.
void GoSenceTool::addTab(int i, QHBoxLayout* row) {
    auto* b = new QPushButton(BtnLayout);
    b->setObjectName(QString::fromLatin1(kTabObject[i]));
    b->setProperty("role", "tab");
    b->setFocusPolicy(Qt::StrongFocus);
    auto* stack = new QVBoxLayout(b);
    stack->setContentsMargins(2, 6, 2, 4);
    stack->setSpacing(0);
    auto* icon = new TabIconView(b);
    icon->setObjectName(QStringLiteral("TabIcon"));
    icon->setAlignment(Qt::AlignCenter);
    icon->setFixedHeight(kIconSize);
    icon->setAttribute(Qt::WA_TransparentForMouseEvents);
    stack->addWidget(icon);
    m_tabIcons[size_t(i)] = icon;
    auto* on = new QLabel(b);
    on->setObjectName(QStringLiteral("BtnText"));
    on->setProperty("role", "tabOn");
    on->setAlignment(Qt::AlignCenter);
    auto* off = new QLabel(b);
    off->setObjectName(QStringLiteral("BtnText2"));
    off->setProperty("role", "tabOff");
    off->setAlignment(Qt::AlignCenter);
    for (QLabel* l : {on, off}) {
        l->setAttribute(Qt::WA_TransparentForMouseEvents);
        l->setFixedHeight(30);
        new SetLanguage(l, QString::fromUtf8(kTabs[i].en), QString::fromUtf8(kTabs[i].tw),
                        QString::fromUtf8(kTabs[i].cn));
        stack->addWidget(l);
    }
    b->setAccessibleName(on->text());
    AllBtn[size_t(i)] = b;
    BtnText[size_t(i)] = on;
    BtnText2[size_t(i)] = off;
    row->addWidget(b, 1);
    const Btn tab = Btn(i);
    connect(b, &QPushButton::clicked, this, [this, tab] { GoToSence(tabScreenName(tab)); });
}

// The shared no-right notice, over the whole screen.
void GoSenceTool::buildNoRightPrompt(QWidget* screen) {
    NoRightPrompt = new QWidget(screen);
    NoRightPrompt->setObjectName(QStringLiteral("NoRightPrompt"));
    NoRightPrompt->setProperty("role", "wait");
    NoRightPrompt->setAttribute(Qt::WA_StyledBackground);
    auto* nrOuter = new QVBoxLayout(NoRightPrompt);
    auto* card = new QWidget(NoRightPrompt);
    card->setProperty("role", "card");
    card->setAttribute(Qt::WA_StyledBackground);
    auto* nrCol = new QVBoxLayout(card);
    nrCol->setContentsMargins(40, 40, 40, 40);
    auto* nrText = new QLabel(card);
    nrText->setObjectName(QStringLiteral("NoRightText"));
    nrText->setWordWrap(true);
    nrText->setAlignment(Qt::AlignCenter);
    new SetLanguage(nrText, QStringLiteral("You do not have permission to use this feature."),
                    QStringLiteral("您沒有使用此功能的權限。"),
                    QStringLiteral("您没有使用此功能的权限。"));
    auto* nrClose = new QPushButton(card);
    nrClose->setObjectName(QStringLiteral("NoRightClose"));
    new SetLanguage(nrClose, QStringLiteral("OK"), QStringLiteral("確定"), QStringLiteral("确定"));
    connect(nrClose, &QPushButton::clicked, NoRightPrompt, &QWidget::hide);
    nrCol->addWidget(nrText);
    nrCol->addWidget(nrClose);
    nrOuter->addStretch();
    nrOuter->addWidget(card);
    nrOuter->addStretch();
    nrOuter->setContentsMargins(60, 0, 60, 0);
}

GoSenceTool::~GoSenceTool() {
    // Another screen's bar may have opened in the meantime and taken the pointer, so it is cleared
    // only if it still refers to this one.
    if (s_instane == this) s_instane = nullptr;
}

void GoSenceTool::Open() {
    // The screen's wait view is the bar's sibling named "Loading".
    LoadingImage =
        m_screen->findChild<QWidget*>(QStringLiteral("Loading"), Qt::FindDirectChildrenOnly);
    // Without a controller, steps 2 to 5 are skipped, but the bar still marks its tab and takes
    // its place.
    ControllerSystem* s = ControllerSystem::instance();
    if (s) {
        // The user's photo on the bar.
        s_instane = this;
        // An account without a photo gets the default picture.
        const QImage& photo = s->HeadShot.isNull() ? s->DefalutImage : s->HeadShot;
        HeadShot->setIcon(QIcon(roundPhoto(photo, HeadShot->iconSize().width())));
        // Each menu opening reports a signed-in student's time.
        if (s->IsLogin && s->Status == QLatin1String("Student")) s->UpLoadLoginTime();
        // A student's menu names its record tab "Progress" in English.
        if (s->Status_ID == 9) {
            // Both captions of the tab are changed, because either can be the one on show.
            for (QLabel* l : {BtnText[3], BtnText2[3]})
                if (auto* loc = SetLanguage::of(l))
                    loc->setTexts(QStringLiteral("Progress"), QStringLiteral("學習紀錄"),
                                  QStringLiteral("学习纪录"));
            // English is handed back unchanged, so only the Chinese captions differ: 課程進度 becomes
            // 進度表.
            for (QLabel* l : {BtnText[0], BtnText2[0]})
                if (auto* loc = SetLanguage::of(l))
                    loc->setTexts(loc->English, QStringLiteral("進度表"), QStringLiteral("进度表"));
        }
        // No count at all (status 8, or a failed count request) is not a count to show:
        // an empty red badge would only puzzle the user.
        const int id = s->Status_ID;
        // Any other status shows no badge here: with status 4 and a count of 5, it stays hidden.
        // This step only ever shows the badge and never hides one already visible.
        const bool counted = id == 1 || id == 2 || id == 3 || id == 8 || id == 9;
        if (counted && !s->MsgCount.isEmpty() && s->MsgCount != QLatin1String("0")) {
            PremptMessageText->setText(s->MsgCount);
            PromptMessage->show();
        }
        // Repeated because step 4 may have changed the captions since the constructor copied them.
        for (int i = 0; i < 5; ++i)
            AllBtn[size_t(i)]->setAccessibleName(BtnText[size_t(i)]->text());
    }
    HeadShot->setAccessibleName(tr3(QStringLiteral("Personal info"), QStringLiteral("個人資料"),
                                    QStringLiteral("个人资料")));
    UpdateBtnList(); // 6.
    ChangeView();    // 7.
}

void GoSenceTool::UpdateBtnList() {
    for (size_t i = 0; i < 5; ++i) {
        AllBtn[i]->setEnabled(true);
        BtnText[i]->hide();
        BtnText2[i]->show();
    }
    // A page that is not one of the tabs marks none current; any other value outside 1 to 4
    // counts as the first tab.
    int sel = int(SelectedTab);
    if (SelectedTab == Btn::None)
        sel = -1;
    else if (sel < 1 || sel > 4)
        sel = 0;
    if (sel >= 0) {
        AllBtn[size_t(sel)]->setEnabled(false);
        BtnText[size_t(sel)]->show();
        BtnText2[size_t(sel)]->hide();
    }
    for (size_t i = 0; i < 5; ++i)
        m_tabIcons[i]->setPixmap(
            drawIcon(kTabIcon[i], int(i) == sel ? kIconOn : kIconOff, kIconSize));
}

void GoSenceTool::ChangeView() {
    const ControllerSystem* s = ControllerSystem::instance();
    const bool tall = s && s->IsIphoneXDevice;
    const int h = tall ? 90 : 76;
    m_drawnHeight = h;
    // The bar is drawn `h` high; the tabs' touch areas reach above it to 44 pt (a strip
    // the bar leaves transparent, its style sheet margin).
    const int tab = h - (tall ? 10 : 0);
    const int reach = std::max(0, MinTouch - tab);
    setStyleProperty(BG, "reach", reach, false);
    BG->setFixedHeight(h + reach);
    BtnLayout->setFixedHeight(h + reach);
    for (QPushButton* b : AllBtn) {
        b->setFixedHeight(tab + reach);
        b->layout()->setContentsMargins(2, 6 + reach, 2, 4);
    }
    BtnLayout->layout()->setContentsMargins(0, 0, 0, tall ? 10 : 0);
    BG->setGeometry(0, m_screen->height() - h - reach, m_screen->width(), h + reach);
    BG->raise();
    placeBadge();
}

void GoSenceTool::placeBadge() {
    // On the top right corner of the messages tab's icon, inside the bar, so it never meets
    // the selected tab's marks; a long count widens it to the right.
    const QWidget* tab = AllBtn[size_t(Btn::Messages)];
    const int tabW = tab->width() > 0 ? tab->width() : (m_screen->width() - 76) / 5;
    const int tabX = tab->width() > 0 ? tab->mapTo(m_screen, QPoint(0, 0)).x() : tabW * 2;
    const int badgeW = qMax(36, PremptMessageText->sizeHint().width());
    const int drawnTop = BG->y() + BG->height() - m_drawnHeight;
    m_badgeHolder->setGeometry(tabX + tabW / 2 + 6, drawnTop + 2, badgeW, 36);
    PromptMessage->setGeometry(0, 0, badgeW, 36);
    m_badgeHolder->raise();
}

bool GoSenceTool::eventFilter(QObject* watched, QEvent* event) {
    // The messages screens set the count later on; the badge follows its text.
    if (watched == PromptMessage && event->type() == QEvent::LayoutRequest) placeBadge();
    if (watched == BG && event->type() == QEvent::Resize) placeBadge();
    // The badge sits over the bar's edge in its own holder, which goes and comes with the bar
    // (a detail page hides the bar); the badge itself keeps what its rules decide meanwhile.
    const auto t = event->type();
    // Qt sends these two when the bar itself is shown or hidden, not when the whole screen is, so
    // the holder follows the bar's own state. Only the holder is switched: PromptMessage keeps its
    // own flag, and a badge without a count stays hidden when the bar returns.
    if (watched == BG && (t == QEvent::ShowToParent || t == QEvent::HideToParent))
        m_badgeHolder->setVisible(t == QEvent::ShowToParent);
    // The filter only observes; returning true would keep the bar and badge from handling their
    // own events.
    return false;
}

// The prompt lies outside any layout, so it takes the screen's current size at each call, and
// raising it puts it over the bar and badge.
void GoSenceTool::ShowNoRight() {
    NoRightPrompt->setGeometry(m_screen->rect());
    NoRightPrompt->show();
    NoRightPrompt->raise();
}

// Common path of both navigation calls. The wait view comes up before loading is requested, and it
// is null until Open has looked for it. With keepReturnMark false, Progress_IsReturn is cleared;
// with true it is left as it was, not set.
void GoSenceTool::load(const QString& name, bool keepReturnMark) {
    if (LoadingImage) {
        LoadingImage->show();
        LoadingImage->raise();
    }
    ControllerSystem* s = ControllerSystem::instance();
    if (s) {
        s->SenceName = name;
        if (!keepReturnMark) s->Progress_IsReturn = false;
    }
    if (platform().screens) platform().screens->loadInBackground(name, {});
}

// Used by the tabs and the photo button: leaving this way drops any pending return to a lesson.
void GoSenceTool::GoToSence(const QString& SceneName) {
    load(SceneName, false);
}
// The caller must have set Progress_IsReturn beforehand if the next screen is to lead back.
void GoSenceTool::GoToSence_CanReturn(const QString& SceneName) {
    load(SceneName, true);
}

} // namespace zuvo
