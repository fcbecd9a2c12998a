#pragma once
// Row templates of the learning-record screen and the lists they go into. Each list is a
// vertical box whose first child is its empty-state label ("<list>_Empty") and whose last
// item is a stretch; rows go in between.
#include <QList>
#include <QWidget>

namespace zuvo {

QWidget* newBookPreb(QWidget* parent);
QWidget* newItemPreb(QWidget* parent);
QWidget* newAssessmentItemPreb(QWidget* parent);
QWidget* newRewardRecordItemPreb(QWidget* parent);
// Teacher view rows.
QWidget* newSelectStudentPreb(QWidget* parent);
QWidget* newClassRecordItemPreb(QWidget* parent);
QWidget* newRewardStarItemPreb(QWidget* parent);
QWidget* newTeacherRewardRecordItemPreb(QWidget* parent);
QWidget* newGradeInputUnitPreb(QWidget* parent);
QWidget* newGradeInputBookPreb(QWidget* parent);
QWidget* newGradeInputItemPreb(QWidget* parent);
QWidget* newClassGradeItemPreb(QWidget* parent);
QWidget* newPersonalGradeSelectPreb(QWidget* parent);
QWidget* newPersonalGradeReportPreb(QWidget* parent);
QWidget* newPersonalGradeItemPreb(QWidget* parent);

// Odd rows (1, 3, ...) are drawn white over the template's colour.
void markRowColour(QWidget* row, int index);
// Appends `row` to `list` (before its closing stretch) and hides the empty state.
void addListRow(QWidget* list, QWidget* row);
// Detaches and destroys the rows, empties `rows`, and shows the empty state of `list`.
void clearListRows(QWidget* list, QList<QWidget*>& rows);
// Shows the empty state of `list` when `empty`.
void showEmptyState(QWidget* list, bool empty);

} // namespace zuvo
