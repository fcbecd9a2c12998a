#include "TeacherRows.h"
#include "app/ui/Widgets.h"
#include "app/ui/ZLabel.h"
#include "messages/ui/MessageTemplates.h"
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>

namespace zuvo {

namespace {
template <class T> T* make(QWidget* parent, const char* name, const char* role = nullptr) {
    auto* w = new T(parent);
    w->setObjectName(QString::fromLatin1(name));
    if (role) w->setProperty("role", role);
    return w;
}
} // namespace

TeacherRow::TeacherRow(QWidget* parent, int type) : QWidget(parent), shellType(type) {
    setObjectName(type == 0 ? QStringLiteral("MessageListBox") : QStringLiteral("SurveyListBox"));
    setFixedHeight(type == 0 ? MessageHeight : SurveyHeight);
    mainButton = make<QPushButton>(this, "mainButton", "teacherRow");
    toggle = make<QCheckBox>(this, "toggle", "toggle");
    toggle->hide();
    essential = make<QWidget>(this, "essential");
    RowPicture = make<QLabel>(essential, "RowPicture");
    RowPicture->setScaledContents(true);
    RowPicture->setGeometry(0, 0, 36, 36);
    RowPicture->setPixmap(msgui::messagePicture());
    TitleText = make<TitleLabel>(this, "TitleText", "rowTitle");
    TitleText->setTextFormat(Qt::PlainText);
    SenderText = make<QLabel>(this, "SenderText", "secondary");
    SenderText->setTextFormat(Qt::PlainText);
    DateText = make<QLabel>(this, "DateText", "secondary");
    DateText->setTextFormat(Qt::PlainText);
    DateText->setVisible(type != 0);
    StatusText = make<ZLabel>(this, "StatusText", "small");
    StatusText->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    ReadUnreadButton = make<QPushButton>(this, "ReadUnreadButton", "chip");
    ReadUnreadText = make<ZLabel>(ReadUnreadButton, "ReadUnreadText");
    ReadUnreadText->setAlignment(Qt::AlignCenter);
    ReadUnreadText->setStoredText(QStringLiteral("- / -"));
    ReadUnreadText->setAttribute(Qt::WA_TransparentForMouseEvents);
    ReadUnreadButton->setVisible(type == 0); // read counts belong to class messages
    ReadDot = make<MarkDot>(this, "ReadDot");
    ReadDot->hide();
    for (QWidget* w : {static_cast<QWidget*>(essential), static_cast<QWidget*>(TitleText),
                       static_cast<QWidget*>(SenderText), static_cast<QWidget*>(DateText),
                       static_cast<QWidget*>(StatusText), static_cast<QWidget*>(ReadDot)})
        w->setAttribute(Qt::WA_TransparentForMouseEvents);
    place();
}

void TeacherRow::layoutFor(int w) {
    resize(w, height());
    ensurePolished();
    for (QWidget* child : findChildren<QWidget*>())
        child->ensurePolished();
    place();
}

void TeacherRow::setTitleX(int x) {
    m_titleX = x;
    place();
}

void TeacherRow::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    place();
}

void TeacherRow::place() {
    const int w = width(), h = height();
    mainButton->setGeometry(rect());
    toggle->setGeometry(touchArea({40, (h - 60) / 2, 90, 60}));
    essential->setGeometry(10, 16, 36, 36);
    const int right = w - 24;
    StatusText->setGeometry(right - 230, 16, 230, 48);
    ReadDot->setGeometry(right - 28, h - 50, 28, 28);
    // Drawn 56 high (the style sheet's margins), touched over 88.
    const QRect chip = touchArea({right - 180 - 44, h - 72, 180, 56});
    ReadUnreadButton->setGeometry(chip);
    // Placed, not laid out: a layout would size the rich-text count from its text on every
    // show, which costs more than the rest of the row.
    ReadUnreadText->setGeometry(12, (chip.height() - 56) / 2, 180 - 24, 56);
    const int textWidth = std::max(10, right - 240 - m_titleX);
    // The shortened title ends in "..." just past the measured width: the margin shows it. Set
    // here because polishing by the style sheet puts a label's margins back to its box.
    TitleText->setContentsMargins(0, 0, 44, 0);
    if (shellType == 0) {
        TitleText->setGeometry(m_titleX, 20, textWidth, 56);
        SenderText->setGeometry(m_titleX, 82, textWidth, 44);
    } else {
        TitleText->setGeometry(m_titleX, 14, textWidth, 56);
        SenderText->setGeometry(m_titleX, 68, textWidth, 40);
        DateText->setGeometry(m_titleX, 108, std::max(10, right - 300 - m_titleX + 60), 44);
    }
}

QLabel* makeNameRow(QWidget* parent, const QString& name) {
    auto* l = make<QLabel>(parent, "NameText", "rowText");
    l->setTextFormat(Qt::PlainText);
    l->setText(name);
    l->setMinimumHeight(56);
    return l;
}

} // namespace zuvo
