/*
 * Lays out a bar of three parts, with back buttons at the left, titles in the middle and actions
 * at the right, and shows the entries that match the visible page. Titles and back buttons are
 * stored with an optional page, whose show and hide events the header watches; each such event
 * runs follow(), which picks again. A second path, balance(), keeps both sides equally wide, so
 * the title stays centred.
 */
#include "ScreenHeader.h"
#include "app/ui/SetLanguage.h"
#include <QBoxLayout>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <algorithm>

namespace zuvo {

namespace {
// Design units: the bar's height and the narrowest the two sides get.
constexpr int HeaderHeight = 112;
constexpr int SideWidth = 160;

// A style sheet rule that selects on a property is not applied again by itself when the property
// changes; unpolish and polish make the style look at the widget anew.
void setRole(QWidget* w, const char* role) {
    w->setProperty("role", QString::fromLatin1(role));
    w->style()->unpolish(w);
    w->style()->polish(w);
}

QHBoxLayout* row(QWidget* on) {
    auto* box = new QHBoxLayout(on);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(12);
    return box;
}
} // namespace

ScreenHeader::ScreenHeader(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("ScreenHeader"));
    setRole(this, "screenHeader");
    setAttribute(Qt::WA_StyledBackground);
    setFixedHeight(HeaderHeight);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto* box = new QHBoxLayout(this);
    box->setContentsMargins(20, 0, 20, 0);
    box->setSpacing(12);
    m_left = new QWidget(this);
    m_middle = new QWidget(this);
    m_right = new QWidget(this);
    m_left->setObjectName(QStringLiteral("ScreenHeaderBack"));
    m_right->setObjectName(QStringLiteral("ScreenHeaderActions"));
    row(m_left)->addStretch();
    row(m_middle);
    m_rightRow = row(m_right);
    m_rightRow->addStretch();
    for (QWidget* side : {m_left, m_right}) {
        side->setFixedWidth(SideWidth);
        side->installEventFilter(this);
    }
    // Ignored keeps a long title's size hint from claiming width; the middle gets what the two
    // sides leave.
    m_middle->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    box->addWidget(m_left);
    box->addWidget(m_middle, 1);
    box->addWidget(m_right);
}

ScreenHeader* ScreenHeader::replace(QWidget* old) {
    QWidget* parent = old->parentWidget();
    auto* header = new ScreenHeader(parent);
    QLayout* layout = parent ? parent->layout() : nullptr;
    // The position is read while `old` is still in the layout; -1 means that the layout does not
    // hold it directly.
    const int at = layout ? layout->indexOf(old) : -1;
    if (auto* box = qobject_cast<QBoxLayout*>(layout); box && at >= 0) {
        box->insertWidget(at, header);
    } else if (auto* grid = qobject_cast<QGridLayout*>(layout); grid && at >= 0) {
        int r = 0, c = 0, rs = 1, cs = 1;
        // In a grid the header takes over the same cell and the same row and column spans.
        grid->getItemPosition(at, &r, &c, &rs, &cs);
        grid->addWidget(header, r, c, rs, cs);
    } else {
        header->setGeometry(0, 0, parent ? parent->width() : 0, HeaderHeight);
    }
    if (layout) layout->removeWidget(old);
    header->standFor(old);
    return header;
}

// The name is copied before `old` is renamed: "TopBar" passes to the header and `old` becomes
// "TopBar_Replaced", so a search by name no longer finds the hidden bar.
void ScreenHeader::standFor(QWidget* old) {
    old->hide();
    setObjectName(old->objectName());
    old->setObjectName(old->objectName() + QStringLiteral("_Replaced"));
}

void ScreenHeader::addTitle(QLabel* title, QWidget* page) {
    title->setParent(m_middle);
    m_middle->layout()->addWidget(title);
    setRole(title, "screenTitle");
    title->setAlignment(Qt::AlignCenter);
    title->setWordWrap(false);
    // A long title is cut at the sides rather than pushing the back button away.
    title->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    title->setMinimumWidth(0);
    m_titles.push_back({title, page});
    watch(page);
    // Changing a widget's parent can hide it in Qt, and the new title may not be the one to show,
    // so the choice is made again here.
    follow();
}

QLabel* ScreenHeader::addTitle(const QString& en, const QString& tw, const QString& cn,
                               QWidget* page) {
    auto* title = new QLabel(m_middle);
    title->setObjectName(QStringLiteral("ScreenTitle"));
    new SetLanguage(title, en, tw, cn);
    addTitle(title, page);
    return title;
}

void ScreenHeader::addBack(QPushButton* back, QWidget* page) {
    back->setParent(m_left);
    // Index 0 puts the button before the stretch that the constructor added, at the left edge. The
    // cast holds because row() gave this side its layout.
    static_cast<QHBoxLayout*>(m_left->layout())->insertWidget(0, back);
    setRole(back, "headerBack");
    // The side keeps its width, so the title stays where it is whether the button shows or not.
    back->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    m_backs.push_back({back, page});
    watch(page);
    balance();
    follow();
}

void ScreenHeader::addAction(QWidget* action) {
    action->setParent(m_right);
    m_rightRow->addWidget(action, 0, Qt::AlignVCenter);
    action->show();
    m_actions.push_back(action);
    balance();
}

// Gives both sides the largest of SideWidth, the widest back button and the sum of the actions
// with their spacing. Two actions 80 and 90 wide need 80 + 12 + 90 + 12 = 194, so the left side
// becomes 194 wide as well.
void ScreenHeader::balance() {
    // Hidden buttons count too: the sides keep their width as buttons come and go.
    int left = 0;
    for (const Slot& s : m_backs)
        left = std::max(left, s.widget->sizeHint().width());
    int right = 0;
    for (QWidget* w : m_actions)
        right += w->sizeHint().width() + m_rightRow->spacing();
    const int w = std::max({SideWidth, left, right});
    // This also runs on layout requests, so it stops when nothing changes. Testing the left side
    // is enough, as both sides are given the same width.
    if (m_left->minimumWidth() == w && m_left->maximumWidth() == w) return;
    m_left->setFixedWidth(w);
    m_right->setFixedWidth(w);
}

void ScreenHeader::watch(QWidget* page) {
    if (page) page->installEventFilter(this);
}

// The entry added last wins among those whose page shows; failing that, the first entry without a
// page is the default. isVisibleTo(screen) leaves the window's own state out, so the choice is
// right before the window is shown.
QWidget* ScreenHeader::pick(const std::vector<Slot>& entries) const {
    QWidget* screen = window();
    for (auto it = entries.rbegin(); it != entries.rend(); ++it)
        if (it->page && it->page->isVisibleTo(screen)) return it->widget;
    for (const Slot& s : entries)
        if (!s.page) return s.widget;
    return nullptr;
}

QLabel* ScreenHeader::currentTitle() const { return qobject_cast<QLabel*>(pick(m_titles)); }

QPushButton* ScreenHeader::currentBack() const {
    for (const Slot& s : m_backs)
        if (s.widget->isVisibleTo(window())) return qobject_cast<QPushButton*>(s.widget);
    return nullptr;
}

void ScreenHeader::follow() {
    // Showing or hiding a widget can send events that lead back here through eventFilter; the flag
    // stops such a nested run.
    if (m_following) return;
    m_following = true;
    QWidget* title = pick(m_titles);
    for (const Slot& s : m_titles)
        s.widget->setVisible(s.widget == title);
    QWidget* screen = window();
    // A back button without a page is left alone, since its controller shows and hides it.
    for (const Slot& s : m_backs)
        if (s.page) s.widget->setVisible(s.page->isVisibleTo(screen));
    m_following = false;
}

bool ScreenHeader::eventFilter(QObject* watched, QEvent* event) {
    const auto t = event->type();
    if (watched == m_left || watched == m_right) {
        // Both sides as wide as the wider one: the title sits in the middle of the bar.
        if (t == QEvent::LayoutRequest) balance();
        return false;
    }
    // The "ToParent" events also arrive while an ancestor is hidden, when plain Show and Hide do
    // not. Returning false lets the page handle the event as usual.
    if (t == QEvent::ShowToParent || t == QEvent::HideToParent || t == QEvent::Show ||
        t == QEvent::Hide)
        follow();
    return false;
}

} // namespace zuvo
