/*
 * Passes a press on a day cell's button to the current ActivityManager, with the number the cell
 * shows and the index, highlight flag and date kept on this item.
 */
#include "CalendarDateItem.h"
#include "ActivityManager.h"
#include <QLabel>
#include <QPushButton>
#include <QWidget>

namespace zuvo {

CalendarDateItem::CalendarDateItem(QWidget* cell) : QObject(cell), m_cell(cell) {
    setObjectName(QStringLiteral("CalendarDateItem"));
    if (auto* b = cell->findChild<QPushButton*>())
        connect(b, &QPushButton::clicked, this, &CalendarDateItem::Click);
}

// The constructor parents the item to its cell, so a search of direct children finds it.
CalendarDateItem* CalendarDateItem::of(QWidget* cell) {
    return cell ? cell->findChild<CalendarDateItem*>(QString(), Qt::FindDirectChildrenOnly)
                : nullptr;
}

void CalendarDateItem::Click() {
    ActivityManager* m = ActivityManager::instance();
    const QLabel* label = m_cell->findChild<QLabel*>();
    if (m && label) m->OnDateItemClick(label->text(), DayIndex, isHightLighted, Date);
}

} // namespace zuvo
