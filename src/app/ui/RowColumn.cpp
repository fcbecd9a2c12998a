/*
 * Stacks rows in page widgets of up to RowsPerPage and keeps the list's height at the bottom of
 * its shown pages. A caller gets the parent for a new row from nextPage, creates the row in it and
 * passes it to add, then calls finish after the last one. Later changes go through relayoutSoon,
 * which posts one event that re-places everything.
 */
#include "RowColumn.h"
#include <QCoreApplication>
#include <QEvent>
#include <QResizeEvent>
#include <algorithm>

namespace zuvo {

RowColumn::RowColumn(QWidget* parent, int spacing, PagesShow pagesShow)
    : QWidget(parent), m_spacing(spacing), m_pagesShow(pagesShow) {
    setObjectName(QStringLiteral("RowColumn"));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

QWidget* RowColumn::nextPage() {
    if (!m_page || m_pageRows >= RowsPerPage) {
        const bool first = !m_page;
        if (m_page) finish();
        // QRect's bottom is the last row of pixels, hence the 1: a page at 0 that is 160 high ends
        // at 159, and with spacing 8 the next starts at 168.
        const int y = m_page ? m_page->geometry().bottom() + 1 + m_spacing : 0;
        m_page = new QWidget(this);
        m_page->setObjectName(QStringLiteral("RowPage"));
        m_page->installEventFilter(this);
        m_page->setGeometry(0, y, width(), 0);
        m_page->setVisible(first && m_pagesShow == PagesShow::WhenFull);
        m_pages.emplace_back(m_page);
        m_pageRows = 0;
    }
    return m_page;
}

void RowColumn::add(QWidget* row) {
    QWidget* page = nextPage();
    const int y = m_pageRows ? page->height() + m_spacing : 0;
    const int w = width() > 0 ? width() : row->width(); // before the list has its width
    row->setGeometry(0, y, w, row->height());
    page->resize(w, y + row->height());
    ++m_pageRows;
    m_rows.emplace_back(row);
    m_adding = true; // placed already: its showing needs no re-placing
    row->show();
    m_adding = false;
    // The list grows when its page shows: a hidden page's rows resize nothing.
    if (!page->isHidden()) setHeight(page->geometry().bottom() + 1);
}

void RowColumn::finish() {
    if (m_page && m_pagesShow == PagesShow::WhenFull) showPage(m_page);
}

bool RowColumn::showNextPage() {
    while (m_pagesShown < int(m_pages.size())) {
        QWidget* page = m_pages[size_t(m_pagesShown++)];
        // A page deleted meanwhile is passed over, so the call still shows one if any is left.
        if (!page) continue;
        showPage(page);
        break;
    }
    return !allPagesShown();
}

void RowColumn::showPage(QWidget* page) {
    page->show();
    setHeight(std::max(m_height, page->geometry().bottom() + 1));
}

void RowColumn::setHeight(int h) {
    if (h == m_height) return;
    m_height = h;
    resize(width(), h);
    updateGeometry();
}

void RowColumn::relayoutSoon() {
    if (m_relayoutPosted || m_adding) return;
    m_relayoutPosted = true;
    QCoreApplication::postEvent(this, new QEvent(QEvent::LayoutRequest));
}

bool RowColumn::event(QEvent* e) {
    // Only the request posted by relayoutSoon is taken; others go on to QWidget. The flag drops
    // before relayout so that a change made during it can post again.
    if (e->type() == QEvent::LayoutRequest && m_relayoutPosted) {
        m_relayoutPosted = false;
        relayout();
        return true;
    }
    return QWidget::event(e);
}

bool RowColumn::eventFilter(QObject* watched, QEvent* e) {
    if (e->type() == QEvent::ChildRemoved && watched->parent() == this) relayoutSoon();
    return false;
}

void RowColumn::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    // relayout sets the height, which leads back here with the width unchanged; testing the width
    // alone ends that loop.
    if (e->oldSize().width() != width()) relayout();
}

void RowColumn::relayout() {
    // Rows were added page by page, so the list's order visits each page's rows together.
    int y = 0, py = 0, shownBottom = 0;
    const int w = width();
    QWidget* page = nullptr;
    bool any = false;
    auto closePage = [&] {
        if (!page) return;
        // A page with no shown row gets neither a gap nor any height, so hiding all its rows
        // leaves no hole.
        if (y > 0 && any) y += m_spacing;
        page->setGeometry(0, y, w, py);
        y += py;
        if (!page->isHidden()) shownBottom = y;
    };
    // Deleted rows leave null pointers, which must go before the loop reads their parents.
    std::erase_if(m_rows, [](const QPointer<QWidget>& r) { return !r; });
    for (const QPointer<QWidget>& row : m_rows) {
        if (row->parentWidget() != page) {
            closePage();
            page = row->parentWidget();
            py = 0;
            any = false;
        }
        if (row->isHidden()) continue;
        if (any) py += m_spacing;
        row->setGeometry(0, py, w, row->height());
        py += row->height();
        any = true;
    }
    // The loop closes a page only on meeting a row of the next, so the last one is closed here.
    closePage();
    setHeight(shownBottom);
}

} // namespace zuvo
