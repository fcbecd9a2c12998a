/*
 * Builds the grid of day cells used by both the activity calendar and the date picker, and takes a
 * cell apart again for the code that fills it. Each cell stacks two marks, a number label and a
 * button in one spot. The marks are found by position and the other two by type, so buildDayCells
 * and dayCellParts must change together.
 */
#include "DayCell.h"
#include "app/ui/Widgets.h"
#include <QGridLayout>
#include <QVariant>

namespace zuvo {

QList<QWidget*> childWidgets(const QWidget* parent) {
    QList<QWidget*> out;
    if (!parent) return out;
    // children() also returns layouts and helper objects, which must not shift the positions
    // callers rely on.
    for (QObject* c : parent->children())
        if (c->isWidgetType()) out << static_cast<QWidget*>(c);
    return out;
}

void buildDayCells(QWidget* container, const QString& firstRole, const QString& secondRole) {
    auto* grid = new QGridLayout(container);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(4);
    // Six weeks of seven days fit any month: 31 days starting on a Saturday need 6 + 31 = 37
    // cells.
    for (int i = 0; i < 42; ++i) {
        auto* cell = new QWidget(container);
        cell->setObjectName(QStringLiteral("Day%1").arg(i, 2, 10, QLatin1Char('0')));
        cell->setMinimumHeight(88);
        auto* g = new QGridLayout(cell);
        g->setContentsMargins(0, 0, 0, 0);
        // The marks must be created first, as dayCellParts takes the first two child widgets.
        // Later siblings also lie on top, so the button, created last, receives the taps.
        auto* first = new QWidget(cell);
        first->setObjectName(QStringLiteral("FirstMark"));
        first->setProperty("role", firstRole);
        first->setAttribute(Qt::WA_StyledBackground);
        auto* second = new QWidget(cell);
        second->setObjectName(QStringLiteral("SecondMark"));
        second->setProperty("role", secondRole);
        second->setAttribute(Qt::WA_StyledBackground);
        auto* label = new QLabel(cell);
        label->setObjectName(QStringLiteral("DayText"));
        label->setAlignment(Qt::AlignCenter);
        label->setProperty("role", "dayNumber");
        auto* button = new QPushButton(cell);
        button->setObjectName(QStringLiteral("DayButton"));
        button->setProperty("role", "dayCell");
        button->setFocusPolicy(Qt::StrongFocus);
        // Marks are drawn as fixed shapes by the style sheet; their role decides where they sit.
        const auto place = [](const QString& role) {
            // A role ending in "Dot", such as activityDot, sits at the bottom centre; others, such
            // as pickMark, sit in the middle.
            return role.endsWith(QLatin1String("Dot")) ? Qt::AlignHCenter | Qt::AlignBottom
                                                       : Qt::AlignCenter;
        };
        g->addWidget(first, 0, 0, place(firstRole));
        g->addWidget(second, 0, 0, place(secondRole));
        g->addWidget(label, 0, 0);
        g->addWidget(button, 0, 0);
        // Cell 16, for example, lands in row 2, column 2, counting from 0.
        grid->addWidget(cell, i / 7, i % 7);
    }
}

// A null cell is allowed and gives a result whose parts are all null.
DayCell dayCellParts(QWidget* cell) {
    DayCell d;
    d.cell = cell;
    const QList<QWidget*> kids = childWidgets(cell);
    d.first = kids.value(0);
    d.second = kids.value(1);
    d.label = cell ? cell->findChild<QLabel*>() : nullptr;
    d.button = cell ? cell->findChild<QPushButton*>() : nullptr;
    return d;
}

void setTone(QLabel* label, const char* tone) {
    setStyleProperty(label, "tone", QString::fromLatin1(tone));
}

} // namespace zuvo
