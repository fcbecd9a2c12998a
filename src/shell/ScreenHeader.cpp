#include "ScreenHeader.h"
#include "app/ui/SetLanguage.h"
#include <QBoxLayout>
#include <QEvent>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <algorithm>

namespace zuvo {

namespace {
// Design units: the bar's height.
constexpr int HeaderHeight = 112;
// The smallest a long title is drawn (the style sheet's size is the largest).
constexpr int MinTitlePx = 26;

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
        side->setFixedWidth(0);
        side->installEventFilter(this);
    }
    m_middle->installEventFilter(this);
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
    const bool shown = !back->isHidden();
    back->setParent(m_left);
    static_cast<QHBoxLayout*>(m_left->layout())->insertWidget(0, back);
    setRole(back, "headerBack");
    // The side keeps its width, so the title stays where it is whether the button shows or not.
    back->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    m_backs.push_back({back, page});
    if (!page) {
        // Its controller shows and hides it; the header keeps that wish while a page's own
        // back button stands in for it.
        back->setVisible(shown);
        if (shown) m_shownBacks.push_back(back);
        back->installEventFilter(this);
    }
    watch(page);
    balance();
    follow();
}

void ScreenHeader::addAction(QWidget* action, QWidget* page) {
    action->setParent(m_right);
    m_rightRow->addWidget(action, 0, Qt::AlignVCenter);
    action->show();
    m_actions.push_back({action, page});
    watch(page);
    balance();
    follow();
}

void ScreenHeader::addPage(QWidget* page) {
    watch(page);
    follow();
}

void ScreenHeader::adoptBar(QWidget* page, QWidget* bar, QPushButton* back, QLabel* title,
                            const std::vector<QWidget*>& actions) {
    if (back) addBack(back, page);
    if (title) addTitle(title, page);
    for (QWidget* a : actions)
        addAction(a, page);
    if (bar) bar->hide();
}

ScreenHeader* ScreenHeader::of(QWidget* w) {
    QWidget* top = w ? w->window() : nullptr;
    return top ? top->findChild<ScreenHeader*>() : nullptr;
}

void ScreenHeader::balance() {
    // Each side is as wide as what it shows for the page on top; the title is placed after.
    int left = 0;
    QWidget* chosen = pick(m_backs);
    const bool pageBack = std::any_of(m_backs.begin(), m_backs.end(),
                                      [&](const Slot& s) { return s.page && s.widget == chosen; });
    for (const Slot& s : m_backs)
        if (pageBack ? s.widget == chosen
                     : !s.page && std::find(m_shownBacks.begin(), m_shownBacks.end(), s.widget) !=
                                      m_shownBacks.end())
            left = std::max(left, s.widget->sizeHint().width());
    int right = 0;
    QWidget* top = topPage();
    for (const Slot& a : m_actions)
        if (!a.page || a.page == top) right += a.widget->sizeHint().width() + m_rightRow->spacing();
    if (m_left->minimumWidth() != left || m_left->maximumWidth() != left)
        m_left->setFixedWidth(left);
    if (m_right->minimumWidth() != right || m_right->maximumWidth() != right)
        m_right->setFixedWidth(right);
    placeTitle();
}

void ScreenHeader::placeTitle() {
    QLabel* title = currentTitle();
    if (!title || m_placing) return;
    m_placing = true;
    // The size the style sheet gives, remembered before the title is ever made smaller.
    title->ensurePolished();
    if (!title->property("fullTitlePx").isValid())
        title->setProperty("fullTitlePx", title->font().pixelSize() > 0
                                              ? title->font().pixelSize()
                                              : QFontInfo(title->font()).pixelSize());
    const int full = title->property("fullTitlePx").toInt();
    const int room = m_middle->width();
    // A title too long for the room is drawn smaller until it fits, never cut.
    QFont f = title->font();
    int px = full;
    auto widthAt = [&](int size) {
        f.setPixelSize(size);
        return QFontMetrics(f).horizontalAdvance(title->text()) + 4;
    };
    int wide = widthAt(px);
    while (wide > room && px > MinTitlePx)
        wide = widthAt(--px);
    const QString sheet = px == full ? QString() : QStringLiteral("font-size: %1px;").arg(px);
    if (title->styleSheet() != sheet) title->setStyleSheet(sheet);
    // In the middle of the bar where the sides leave room for it, else beside the wider side.
    const int x0 = m_middle->mapTo(this, QPoint(0, 0)).x();
    const int start = std::clamp(width() / 2 - wide / 2 - x0, 0, std::max(0, room - wide));
    const int end = std::max(0, room - wide - start);
    m_middle->layout()->setContentsMargins(start, 0, end, 0);
    m_placing = false;
}

void ScreenHeader::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    placeTitle();
}

void ScreenHeader::watch(QWidget* page) {
    if (!page || std::find(m_pages.begin(), m_pages.end(), page) != m_pages.end()) return;
    page->installEventFilter(this);
    m_pages.push_back(page);
}

namespace {
// Whether `a` is drawn over `b`: inside it, or later among the children of the widget that
// holds them both (a raised widget is the last of them).
bool drawnOver(const QWidget* a, const QWidget* b) {
    if (b->isAncestorOf(a)) return true;
    if (a->isAncestorOf(b)) return false;
    const QWidget* common = a->parentWidget();
    while (common && !common->isAncestorOf(b))
        common = common->parentWidget();
    if (!common) return false;
    const QWidget* ca = a;
    const QWidget* cb = b;
    while (ca->parentWidget() != common)
        ca = ca->parentWidget();
    while (cb->parentWidget() != common)
        cb = cb->parentWidget();
    const QObjectList& kids = common->children();
    return kids.indexOf(const_cast<QWidget*>(ca)) > kids.indexOf(const_cast<QWidget*>(cb));
}
} // namespace

std::vector<QWidget*> ScreenHeader::pagesOnShow() const {
    QWidget* screen = window();
    std::vector<QWidget*> shown;
    for (QWidget* p : m_pages)
        if (p->isVisibleTo(screen)) shown.push_back(p);
    // The top one first.
    std::stable_sort(shown.begin(), shown.end(),
                     [](const QWidget* a, const QWidget* b) { return drawnOver(a, b); });
    return shown;
}

QWidget* ScreenHeader::topPage() const {
    const std::vector<QWidget*> shown = pagesOnShow();
    return shown.empty() ? nullptr : shown.front();
}

QWidget* ScreenHeader::pick(const std::vector<Slot>& entries) const {
    // The entry of the top page on show that has one, else the screen's own.
    for (QWidget* page : pagesOnShow())
        for (auto it = entries.rbegin(); it != entries.rend(); ++it)
            if (it->page == page) return it->widget;
    for (const Slot& s : entries)
        if (!s.page) return s.widget;
    return nullptr;
}

QLabel* ScreenHeader::currentTitle() const {
    return qobject_cast<QLabel*>(pick(m_titles));
}

QPushButton* ScreenHeader::currentBack() const {
    for (const Slot& s : m_backs)
        if (s.widget->isVisibleTo(window())) return qobject_cast<QPushButton*>(s.widget);
    return nullptr;
}

void ScreenHeader::follow() {
    if (m_following) return;
    m_following = true;
    QWidget* title = pick(m_titles);
    for (const Slot& s : m_titles)
        s.widget->setVisible(s.widget == title);
    // The back button of the top page that has one; the screen's own ones only without it.
    QWidget* back = nullptr;
    for (const Slot& s : m_backs)
        if (s.page && s.widget == pick(m_backs)) back = s.widget;
    for (const Slot& s : m_backs) {
        if (s.page)
            s.widget->setVisible(s.widget == back);
        else
            s.widget->setVisible(!back && std::find(m_shownBacks.begin(), m_shownBacks.end(),
                                                    s.widget) != m_shownBacks.end());
    }
    QWidget* top = topPage();
    for (const Slot& a : m_actions)
        a.widget->setVisible(!a.page || a.page == top);
    m_following = false;
    balance();
}

bool ScreenHeader::eventFilter(QObject* watched, QEvent* event) {
    const auto t = event->type();
    if (watched == m_left || watched == m_right) {
        if (t == QEvent::LayoutRequest) balance();
        return false;
    }
    if (watched == m_middle) {
        // A new title text, or the room between the sides changed.
        if (t == QEvent::LayoutRequest || t == QEvent::Resize || t == QEvent::Move) placeTitle();
        return false;
    }
    if (!m_following && (t == QEvent::ShowToParent || t == QEvent::HideToParent)) {
        // A controller showing or hiding the screen's own back button.
        for (const Slot& s : m_backs) {
            if (s.page || s.widget != watched) continue;
            auto it = std::find(m_shownBacks.begin(), m_shownBacks.end(), s.widget);
            if (t == QEvent::ShowToParent && it == m_shownBacks.end())
                m_shownBacks.push_back(s.widget);
            else if (t == QEvent::HideToParent && it != m_shownBacks.end())
                m_shownBacks.erase(it);
        }
    }
    if (t == QEvent::ShowToParent || t == QEvent::HideToParent || t == QEvent::Show ||
        t == QEvent::Hide)
        follow();
    return false;
}

} // namespace zuvo
