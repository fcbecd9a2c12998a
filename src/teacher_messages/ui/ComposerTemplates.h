#pragma once
// Row templates of the composers and their small pictures. Layout only: the controllers fill
// and wire them.
#include <QPixmap>
#include <QString>
#include <QWidget>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace zuvo {

// One row of the file lists: "Icon", "Name", and "Button" whose child 1 is the check mark.
struct FileRow {
    QWidget* row = nullptr;
    QLabel* Icon = nullptr;
    QLabel* Name = nullptr;
    QPushButton* Button = nullptr;
    QWidget* check = nullptr;
};
FileRow makeFileRow(QWidget* parent, const QPixmap& icon);
FileRow fileRowParts(QWidget* row);

// A member row: a toggle labelled with the student's name.
QCheckBox* makeMemberRow(QWidget* container, const QString& name);

// An answer option row: text input (child 0), picture button, delete button, picture mark.
struct OptionRow {
    QWidget* row = nullptr;
    QLineEdit* input = nullptr;
    QPushButton* pictureButton = nullptr;
    QPushButton* deleteButton = nullptr;
    QWidget* mark = nullptr;
};
OptionRow makeOptionRow(QWidget* container);

QPixmap audioSprite();
QPixmap fileSprite();

// Small layout helpers of the composers.
QList<QWidget*> directChildren(const QWidget* parent);
void setOutline(QWidget* w, bool on);
// Styles a form built from a layout afresh: its roles are set after its scroll areas first
// polished it, and plain widgets with a role draw their own background.
void restyle(QWidget* root);
bool hasOutline(const QWidget* w);

} // namespace zuvo
