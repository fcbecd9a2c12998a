/*
 * Makes the record screen's rows from their form templates and manages the lists that hold them. A
 * caller creates a row with one of the new...Preb functions, fills it and passes it to addListRow.
 * clearListRows later removes the rows the caller has kept in its own list. Both list functions
 * switch the empty-state label, so callers need not do it themselves.
 */
#include "RecordRows.h"
#include "app/ui/SetLanguage.h"
#include "ui_Assessment_ItemPreb.h"
#include "ui_BookPreb.h"
#include "ui_ClassGrade_ItemPreb.h"
#include "ui_ClassRecord_ItemPreb.h"
#include "ui_GradeInput_BookPreb.h"
#include "ui_GradeInput_ItemPreb.h"
#include "ui_GradeInput_UnitPreb.h"
#include "ui_ItemPreb.h"
#include "ui_PersonalGrade_ItemPreb.h"
#include "ui_PersonalGrade_ReportPreb.h"
#include "ui_PersonalGrade_SelectPreb.h"
#include "ui_RewardRecord_ItemPreb.h"
#include "ui_RewardStar_ItemPreb.h"
#include "ui_SelectStudentPreb.h"
#include "ui_TeacherRewardRecord_ItemPreb.h"
#include <QBoxLayout>
#include <QStyle>

namespace zuvo {

namespace {
// Shared by the row functions below. The form object is only a set of pointers and may go out of
// scope: the widgets it made belong to row, which belongs to parent.
template <class Form> QWidget* instantiate(QWidget* parent) {
    auto* row = new QWidget(parent);
    Form form;
    form.setupUi(row);
    row->setAttribute(Qt::WA_StyledBackground);
    // Descendants that carry a "role" property get the same attribute as the row, so their
    // style-sheet backgrounds are painted too.
    for (QWidget* w : row->findChildren<QWidget*>())
        if (w->property("role").isValid()) w->setAttribute(Qt::WA_StyledBackground);
    // Runs after setupUi, once the row's child widgets exist.
    attachLocalisers(row);
    return row;
}
} // namespace

QWidget* newBookPreb(QWidget* parent) {
    return instantiate<Ui::BookPreb>(parent);
}
QWidget* newItemPreb(QWidget* parent) {
    return instantiate<Ui::ItemPreb>(parent);
}
QWidget* newAssessmentItemPreb(QWidget* parent) {
    return instantiate<Ui::Assessment_ItemPreb>(parent);
}
QWidget* newRewardRecordItemPreb(QWidget* parent) {
    return instantiate<Ui::RewardRecord_ItemPreb>(parent);
}

QWidget* newSelectStudentPreb(QWidget* parent) {
    return instantiate<Ui::SelectStudentPreb>(parent);
}
QWidget* newClassRecordItemPreb(QWidget* parent) {
    return instantiate<Ui::ClassRecord_ItemPreb>(parent);
}
QWidget* newRewardStarItemPreb(QWidget* parent) {
    return instantiate<Ui::RewardStar_ItemPreb>(parent);
}
QWidget* newTeacherRewardRecordItemPreb(QWidget* parent) {
    return instantiate<Ui::TeacherRewardRecord_ItemPreb>(parent);
}

QWidget* newGradeInputUnitPreb(QWidget* parent) {
    return instantiate<Ui::GradeInput_UnitPreb>(parent);
}
QWidget* newGradeInputBookPreb(QWidget* parent) {
    return instantiate<Ui::GradeInput_BookPreb>(parent);
}
QWidget* newGradeInputItemPreb(QWidget* parent) {
    return instantiate<Ui::GradeInput_ItemPreb>(parent);
}
QWidget* newClassGradeItemPreb(QWidget* parent) {
    return instantiate<Ui::ClassGrade_ItemPreb>(parent);
}
QWidget* newPersonalGradeSelectPreb(QWidget* parent) {
    return instantiate<Ui::PersonalGrade_SelectPreb>(parent);
}
QWidget* newPersonalGradeReportPreb(QWidget* parent) {
    return instantiate<Ui::PersonalGrade_ReportPreb>(parent);
}
QWidget* newPersonalGradeItemPreb(QWidget* parent) {
    return instantiate<Ui::PersonalGrade_ItemPreb>(parent);
}

// The index counts from 0, so the second row is the first odd one. Changing a property does not
// make Qt apply style-sheet rules again, hence the unpolish and polish.
void markRowColour(QWidget* row, int index) {
    row->setProperty("odd", index % 2 == 1);
    row->style()->unpolish(row);
    row->style()->polish(row);
}

// The label is found by name among direct children only; a list without one, or a null list, is
// left alone.
void showEmptyState(QWidget* list, bool empty) {
    if (!list) return;
    if (auto* e = list->findChild<QWidget*>(list->objectName() + QStringLiteral("_Empty"),
                                            Qt::FindDirectChildrenOnly))
        e->setVisible(empty);
}

void addListRow(QWidget* list, QWidget* row) {
    auto* box = qobject_cast<QBoxLayout*>(list->layout());
    row->setParent(list);
    // The stretch is part of count(): with label and stretch the count is 2, so the first row goes
    // in at 1 and the next at 2.
    if (box) box->insertWidget(std::max(0, box->count() - 1), row);
    // setParent hides a widget, so the row has to be shown explicitly.
    row->show();
    showEmptyState(list, false);
}

void clearListRows(QWidget* list, QList<QWidget*>& rows) {
    for (QWidget* r : rows) {
        // Null entries are tolerated and simply dropped with the rest.
        if (!r) continue;
        r->hide();
        r->setParent(nullptr);
        // Deletion waits for the event loop, so a row whose own signal led here outlives its
        // handler. Hiding and detaching first take it out of the list at once.
        r->deleteLater();
    }
    rows.clear();
    showEmptyState(list, true);
}

} // namespace zuvo
