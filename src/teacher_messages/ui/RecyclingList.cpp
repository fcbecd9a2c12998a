/*
 * Shows a long list with a small pool of row widgets placed by hand on the viewport. setUp stores
 * the callbacks, setCount sets the scroll range, and layoutRows gives the pooled rows their
 * records from the scroll bar's value; scrolling, resizing and moveTo end up there. m_rows and
 * m_shown run in parallel, so they must grow and empty together. setUp has to come before
 * setCount, since without a factory no row is laid out.
 */
#include "RecyclingList.h"
#include "platform/Platform.h"
#include <QEvent>
#include <QScrollBar>
#include <cmath>

namespace zuvo {

RecyclingList::RecyclingList(QWidget* parent) : QAbstractScrollArea(parent) {
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFrameShape(QFrame::NoFrame);
    verticalScrollBar()->setSingleStep(20);
}

void RecyclingList::setUp(RowFactory make, RowUpdate update, int spacing) {
    reset();
    m_make = std::move(make);
    m_update = std::move(update);
    m_spacing = spacing;
}

void RecyclingList::reset() {
    stopMovement();
    qDeleteAll(m_rows);
    m_rows.clear();
    m_shown.clear();
    m_count = 0;
    updateRange();
    verticalScrollBar()->setValue(0);
}

void RecyclingList::setCount(int count) {
    m_count = qMax(0, count);
    updateRange();
    // Rows that keep their record are not refilled here; refresh does that when the data behind an
    // unchanged index is new.
    layoutRows();
}

void RecyclingList::refresh() {
    for (int i = 0; i < m_rows.size(); ++i)
        if (m_shown[i] >= 0 && m_update) m_update(m_rows[i], m_shown[i]);
}

int RecyclingList::indexOf(const QWidget* row) const {
    const int at = int(m_rows.indexOf(const_cast<QWidget*>(row)));
    return at < 0 ? -1 : m_shown[at];
}

int RecyclingList::firstVisible() const {
    const int pitch = rowPitch();
    return pitch > 0 ? verticalScrollBar()->value() / pitch : 0;
}

void RecyclingList::updateRange() {
    const int pitch = rowPitch();
    // The gap after the last row is not counted: 10 rows of 100 with spacing 5 take 10 * 105 - 5 =
    // 1045, so a viewport 400 high scrolls from 0 to 645.
    const int total = m_count > 0 ? m_count * pitch - m_spacing : 0;
    verticalScrollBar()->setPageStep(viewport()->height());
    verticalScrollBar()->setRange(0, qMax(0, total - viewport()->height()));
}

void RecyclingList::layoutRows() {
    if (!m_make) return;
    if (m_rows.isEmpty() && m_count > 0) {
        // The first row gives the row size the list needs.
        QWidget* first = m_make(viewport());
        first->adjustSize();
        m_rowHeight = qMax(1, first->sizeHint().height());
        // Stored before updateRange, because a changed range can lead back into layoutRows, which
        // would then make another first row.
        m_rows << first;
        m_shown << -1;
        updateRange();
    }
    const int pitch = rowPitch();
    if (pitch <= 0) return;
    // Two extra rows cover the cut-off ones at the edges: at height 400 and pitch 105 that is 3 +
    // 2 = 5, and at offset 104 the fifth starts at 316, still in view.
    const int needed = qMin(m_count, viewport()->height() / pitch + 2);
    while (m_rows.size() < needed) {
        m_rows << m_make(viewport());
        m_shown << -1;
    }
    const int offset = verticalScrollBar()->value();
    const int first = offset / pitch;
    for (int k = 0; k < m_rows.size(); ++k) {
        QWidget* row = m_rows[k];
        const int index = first + k;
        if (index >= m_count) {
            row->hide();
            m_shown[k] = -1;
            continue;
        }
        row->setGeometry(0, index * pitch - offset, viewport()->width(), m_rowHeight);
        // Only a changed record costs an update call; scrolling within one pitch just moves the
        // widgets.
        if (m_shown[k] != index) {
            m_shown[k] = index;
            if (m_update) m_update(row, index);
        }
        row->show();
    }
}

void RecyclingList::scrollContentsBy(int, int) {
    layoutRows();
}

void RecyclingList::resizeEvent(QResizeEvent* e) {
    QAbstractScrollArea::resizeEvent(e);
    updateRange();
    layoutRows();
}

bool RecyclingList::viewportEvent(QEvent* e) {
    // A touch or wheel on the list takes over from a running move.
    if (e->type() == QEvent::Wheel || e->type() == QEvent::MouseButtonPress ||
        e->type() == QEvent::ScrollPrepare)
        stopMovement();
    return QAbstractScrollArea::viewportEvent(e);
}

void RecyclingList::moveTo(int index, double seconds) {
    stopMovement();
    QScrollBar* bar = verticalScrollBar();
    const int from = bar->value();
    const int to = qBound(bar->minimum(), index * rowPitch(), bar->maximum());
    if (seconds <= 0 || from == to || !platform().frames) {
        bar->setValue(to);
        return;
    }
    auto elapsed = std::make_shared<double>(0);
    m_anim = platform().frames->subscribe(this, [this, bar, from, to, seconds, elapsed](double dt) {
        *elapsed += dt;
        const double t = qMin(1.0, *elapsed / seconds);
        // Half the time covers 1 - 0.125 = 0.875 of the way.
        const double eased = 1 - std::pow(1 - t, 3); // slows down into place
        bar->setValue(from + int(std::lround((to - from) * eased)));
        if (t >= 1) stopMovement();
    });
}

void RecyclingList::stopMovement() {
    if (m_anim < 0) return;
    if (platform().frames) platform().frames->unsubscribe(m_anim);
    m_anim = -1;
}

} // namespace zuvo
