/*
 * Builds the rows and drawn icons of the composer forms and hands each row back as a struct of
 * pointers to its parts. The structs own nothing: every widget belongs to its Qt parent. Parts are
 * found again by object name and child position, so names and creation order must stay as they
 * are; fileRowParts depends on what makeFileRow built. Looks hang on the "role" and "invalid"
 * properties, which restyle has the style sheet read again.
 */
#include "ComposerTemplates.h"
#include "app/Texts.h"
#include "app/ui/StyleSheet.h"
#include "app/ui/Widgets.h"
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QStyle>

namespace zuvo {

namespace {
// Draws white text on a rounded square of the given colour, at the 56 by 56 size makeFileRow gives
// its icon label. The 2 unit inset leaves room for the smoothed edge.
QPixmap glyph(const QString& text, const QColor& colour) {
    QPixmap pm(56, 56);
    // A new pixmap has undefined content; without this the corners outside the rounded square
    // would show it.
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(colour);
    p.setPen(Qt::NoPen);
    p.drawRoundedRect(QRectF(2, 2, 52, 52), 10, 10);
    p.setPen(Qt::white);
    QFont f = p.font();
    f.setBold(true);
    // A single sign such as the note gets 30 pixels; "PDF" has three characters and drops to 18 to
    // fit the 52 wide square.
    f.setPixelSize(text.size() > 1 ? 18 : 30);
    p.setFont(f);
    p.drawText(pm.rect(), Qt::AlignCenter, text);
    return pm;
}
} // namespace

QPixmap audioSprite() {
    return glyph(QStringLiteral("♪"), QColor(0x00, 0x86, 0xE5));
}
QPixmap fileSprite() {
    return glyph(QStringLiteral("PDF"), QColor(0xF5, 0x65, 0x11));
}

// Lists child widgets only, not layouts, in the parent's child order: creation order unless one
// was raised or lowered. A null parent gives an empty list.
QList<QWidget*> directChildren(const QWidget* parent) {
    return parent ? parent->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)
                  : QList<QWidget*>();
}

void setOutline(QWidget* w, bool on) {
    setStyleProperty(w, "invalid", on);
}

void restyle(QWidget* root) {
    // Built after their screen was styled: the composers' own rules are given to them here.
    styleScreen(root);
    QList<QWidget*> all = root->findChildren<QWidget*>();
    // findChildren leaves out the root itself, which may carry a role too.
    all.prepend(root);
    for (QWidget* w : all) {
        if (!w->property("role").isValid()) continue;
        w->setAttribute(Qt::WA_StyledBackground);
        // Style sheet rules that select on a property are matched when a widget is polished, so a
        // role set later takes effect only after this unpolish and polish pair.
        w->style()->unpolish(w);
        w->style()->polish(w);
    }
}

// A widget whose outline was never set has no such property, which reads as false; null gives
// false as well.
bool hasOutline(const QWidget* w) {
    return w && w->property("invalid").toBool();
}

FileRow makeFileRow(QWidget* parent, const QPixmap& icon) {
    FileRow r;
    r.row = new QWidget(parent);
    r.row->setObjectName(QStringLiteral("referenceObject"));
    r.row->setProperty("role", QStringLiteral("fileRow"));
    r.row->setAttribute(Qt::WA_StyledBackground);
    auto* lay = new QHBoxLayout(r.row);
    lay->setContentsMargins(16, 8, 16, 8);
    lay->setSpacing(16);
    r.Icon = new QLabel(r.row);
    r.Icon->setObjectName(QStringLiteral("Icon"));
    r.Icon->setPixmap(icon);
    r.Icon->setFixedSize(56, 56);
    r.Name = new QLabel(r.row);
    r.Name->setObjectName(QStringLiteral("Name"));
    r.Name->setTextFormat(Qt::PlainText);
    // The width hint of the name is ignored, so a long file name cannot widen the row; the label
    // takes what the icon and button leave over.
    r.Name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    r.Button = new QPushButton(r.row);
    r.Button->setObjectName(QStringLiteral("Button"));
    r.Button->setProperty("role", QStringLiteral("checkBox"));
    r.Button->setFixedSize(72, 72);
    // The box must be created before the check mark: fileRowParts takes child 1 of the button as
    // the check. Both are 48 wide at offset 12, which centres them in the 72 wide button, and both
    // let the mouse through to it.
    auto* box = new QWidget(r.Button);
    box->setObjectName(QStringLiteral("Box"));
    box->setGeometry(12, 12, 48, 48);
    box->setAttribute(Qt::WA_TransparentForMouseEvents);
    box->setAttribute(Qt::WA_StyledBackground);
    auto* check = new QLabel(QStringLiteral("✓"), r.Button);
    check->setObjectName(QStringLiteral("Check"));
    check->setAlignment(Qt::AlignCenter);
    check->setGeometry(12, 12, 48, 48);
    check->setAttribute(Qt::WA_TransparentForMouseEvents);
    check->setAttribute(Qt::WA_StyledBackground);
    check->hide();
    r.check = check;
    setAccessible(r.Button,
                  tr3(QStringLiteral("Choose"), QStringLiteral("選擇"), QStringLiteral("选择")));
    lay->addWidget(r.Icon);
    lay->addWidget(r.Name, 1);
    lay->addWidget(r.Button);
    return r;
}

// Recovers the struct from a row made by makeFileRow. Only direct children are searched, and a
// part that is not found stays null; value(1) also gives null when the button has fewer than two
// child widgets.
FileRow fileRowParts(QWidget* row) {
    FileRow r;
    r.row = row;
    r.Icon = row->findChild<QLabel*>(QStringLiteral("Icon"), Qt::FindDirectChildrenOnly);
    r.Name = row->findChild<QLabel*>(QStringLiteral("Name"), Qt::FindDirectChildrenOnly);
    r.Button = row->findChild<QPushButton*>(QStringLiteral("Button"), Qt::FindDirectChildrenOnly);
    r.check = r.Button ? directChildren(r.Button).value(1) : nullptr;
    return r;
}

QCheckBox* makeMemberRow(QWidget* container, const QString& name) {
    auto* box = new QCheckBox(name, container);
    box->setObjectName(QStringLiteral("CheckMemberBox"));
    box->setMinimumHeight(88);
    // Without a layout the box is still a child of the container, but nothing positions it.
    if (container->layout()) container->layout()->addWidget(box);
    return box;
}

OptionRow makeOptionRow(QWidget* container) {
    OptionRow o;
    o.row = new QWidget(container);
    o.row->setObjectName(QStringLiteral("SurveyAddOptionBox"));
    auto* lay = new QHBoxLayout(o.row);
    lay->setContentsMargins(0, 4, 0, 4);
    lay->setSpacing(12);
    // Created first so that it is child 0 of the row. The layout made before it does not count,
    // since directChildren lists widgets only.
    o.input = new QLineEdit(o.row);
    o.input->setObjectName(QStringLiteral("OptionInput"));
    o.input->setMinimumHeight(88);
    o.input->setPlaceholderText(
        tr3(QStringLiteral("Option"), QStringLiteral("選項"), QStringLiteral("选项")));
    setAccessible(o.input, o.input->placeholderText());
    o.pictureButton = new QPushButton(
        tr3(QStringLiteral("Picture"), QStringLiteral("圖片"), QStringLiteral("图片")), o.row);
    o.pictureButton->setObjectName(QStringLiteral("OptionPictureBtn"));
    o.pictureButton->setProperty("role", QStringLiteral("optionPicture"));
    o.pictureButton->setMinimumHeight(88);
    setAccessible(o.pictureButton, o.pictureButton->text());
    o.mark = new QLabel(QStringLiteral("✓"), o.row);
    o.mark->setObjectName(QStringLiteral("OptionImageCheck"));
    o.mark->setProperty("role", QStringLiteral("pickedMark"));
    // A hidden widget takes no room in the layout, so the input gives up width only once the mark
    // is shown.
    o.mark->hide();
    o.deleteButton = new QPushButton(QStringLiteral("✕"), o.row);
    o.deleteButton->setObjectName(QStringLiteral("OptionDeleteBtn"));
    o.deleteButton->setProperty("role", QStringLiteral("optionDelete"));
    o.deleteButton->setMinimumSize(88, 88);
    setAccessible(o.deleteButton, tr3(QStringLiteral("Delete option"), QStringLiteral("刪除選項"),
                                      QStringLiteral("删除选项")));
    lay->addWidget(o.input, 1);
    lay->addWidget(o.pictureButton);
    lay->addWidget(o.mark);
    lay->addWidget(o.deleteButton);
    if (container->layout()) container->layout()->addWidget(o.row);
    return o;
}

} // namespace zuvo
