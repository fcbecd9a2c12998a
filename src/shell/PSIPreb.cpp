/*
 * Builds one selectable row from one of two templates, fills in its texts and spoken name, and
 * passes a tap to the live selection list. The kind given at construction decides which label and
 * button pointers are set; the others stay null, and the later methods test for that.
 */
#include "PSIPreb.h"
#include "SelectSubject.h"
#include "app/ui/Widgets.h"
#include "ui_SelectSchool_Preb.h"
#include "ui_SelectSubject_Preb.h"

namespace zuvo {

PSIPreb::PSIPreb(Kind kind, QWidget* parent) : QWidget(parent), m_kind(kind) {
    if (kind == Kind::Student) {
        Ui::SelectSubject_Preb ui;
        ui.setupUi(this);
        Name = ui.Name;
        SelectSubjectBtn = ui.SelectSubjectBtn;
        m_icon = ui.RowIcon;
        m_detail = ui.Detail;
        connect(SelectSubjectBtn, &QPushButton::clicked, this, &PSIPreb::tapped);
    } else {
        Ui::SelectSchool_Preb ui;
        ui.setupUi(this);
        Name = ui.Name;
        Name2 = ui.Name2;
        Name3 = ui.Name3;
        SelectSchoolBtn = ui.SelectSchoolBtn;
        m_icon = ui.RowIcon;
        connect(SelectSchoolBtn, &QPushButton::clicked, this, &PSIPreb::tapped);
    }
    // Labels let the mouse through, so a press on a caption or the badge reaches what lies beneath
    // it.
    for (QLabel* l : findChildren<QLabel*>())
        l->setAttribute(Qt::WA_TransparentForMouseEvents);
}

void PSIPreb::setCaptions(const QString& name, const QString& name2, const QString& name3) {
    Name->setText(name);
    if (Name2) Name2->setText(name2);
    if (Name3) Name3->setText(name3);
    const QString trimmed = name.trimmed();
    // The badge takes the first character after trimming, in upper case: " math" gives "M", a
    // blank name gives "?".
    m_icon->setText(trimmed.isEmpty() ? QStringLiteral("?") : trimmed.left(1).toUpper());
    QStringList spoken{name};
    for (const QString& s : {name2, name3})
        if (!s.isEmpty()) spoken << s;
    setAccessible(SelectSubjectBtn ? SelectSubjectBtn : SelectSchoolBtn,
                  spoken.join(QStringLiteral(", ")));
}

void PSIPreb::setDetail(const QString& school, const QString& className) {
    // Teacher rows have no detail label, so the call does nothing for them.
    if (!m_detail) return;
    QStringList parts;
    for (const QString& p : {school, className})
        if (!p.isEmpty()) parts << p;
    m_detail->setText(parts.join(QStringLiteral(" · ")));
    m_detail->setVisible(!parts.isEmpty());
    // Replaces the spoken text set by setCaptions and reads the caption from Name, so call this
    // after setCaptions. "Art" with school "North" and no class is spoken as "Art, North".
    setAccessible(SelectSubjectBtn,
                  Name->text() + (parts.isEmpty()
                                      ? QString()
                                      : QStringLiteral(", ") + parts.join(QStringLiteral(", "))));
}

void PSIPreb::tapped() {
    SelectSubject* list = SelectSubject::instance();
    if (!list) return;
    if (m_kind == Kind::Student)
        list->Student_SelectSubject(Index, Status, School, SchoolCode, Class, ClassCode, Subject,
                                    UserType);
    else
        list->Teacher_SelectSchool(Status, Index, SchoolCode, ClassCode, Name, Name2, Name3,
                                   UserType);
}

} // namespace zuvo
