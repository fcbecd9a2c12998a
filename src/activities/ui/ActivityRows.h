#pragma once
// Row templates of the activity lists. Children of a row, in order:
//   day list   (ActivityBox): accent stripe, divider, title bar (title label, expand
//              indicator), content label
//   month list (MonthBox):    date badge (day number label, weekday label), divider,
//              title bar (title label, expand indicator), content label
#include <QWidget>

namespace zuvo {

QWidget* buildActivityBox(QWidget* parent);
QWidget* buildMonthBox(QWidget* parent);

} // namespace zuvo
