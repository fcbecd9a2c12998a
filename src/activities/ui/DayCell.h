#pragma once
// The day cell both month grids use: a button over a label, with two marks beneath.
// Children in order: first mark, second mark, label, button (the button lies on top).
#include <QLabel>
#include <QPushButton>
#include <QWidget>

namespace zuvo {

struct DayCell {
    QWidget* cell = nullptr;
    QWidget* first = nullptr;  // first child
    QWidget* second = nullptr; // second child
    QLabel* label = nullptr;   // the first label in the cell
    QPushButton* button = nullptr;
};

// Fills `container` (which must have no layout yet) with 42 cells, 6 rows of 7, Sunday first.
// The marks get the style roles `firstRole` and `secondRole`.
void buildDayCells(QWidget* container, const QString& firstRole, const QString& secondRole);
DayCell dayCellParts(QWidget* cell);
// The direct widget children of `parent`, in order.
QList<QWidget*> childWidgets(const QWidget* parent);

// Label colours of the grids, kept in the style sheet: "black", "grey", "red".
void setTone(QLabel* label, const char* tone);

} // namespace zuvo
