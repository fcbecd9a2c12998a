#include "TeacherRows.h"
#include "messages/ui/MessageTemplates.h"
#include <QCheckBox>
#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QPainter>
#include <QResizeEvent>
#include <QStyleOptionButton>

namespace zuvo {

namespace {
template <class T> T* make(QWidget* parent, const char* name, const char* role = nullptr) {
    auto* w = new T(parent);
    w->setObjectName(QString::fromLatin1(name));
    if (role) w->setProperty("role", role);
    return w;
}

struct Run {
    QStringView text;
    QColor color; // invalid: the default pen
};

// "#RRGGBB" or "#RRGGBBAA" (alpha last, as the colour tags write it).
QColor tagColor(QStringView hex) {
    bool ok = false;
    const uint v = hex.mid(1).toUInt(&ok, 16);
    if (!ok) return {};
    if (hex.size() == 7) return QColor::fromRgb(v >> 16 & 0xFF, v >> 8 & 0xFF, v & 0xFF);
    if (hex.size() == 9)
        return QColor::fromRgb(v >> 24 & 0xFF, v >> 16 & 0xFF, v >> 8 & 0xFF, v & 0xFF);
    return {};
}

// Splits a stored text at its colour tags; any other text (tags too) is shown as it is.
QList<Run> runsOf(const QString& stored) {
    QList<Run> out;
    QStringView rest(stored);
    QColor current;
    while (!rest.isEmpty()) {
        const qsizetype open = rest.indexOf(QLatin1String("<color=#"));
        const qsizetype close = rest.indexOf(QLatin1String("</color>"));
        qsizetype at = open < 0 ? close : (close < 0 ? open : std::min(open, close));
        if (at < 0) {
            out.append({rest, current});
            break;
        }
        if (at > 0) out.append({rest.left(at), current});
        rest = rest.mid(at);
        if (at == close) {
            current = QColor();
            rest = rest.mid(8);
            continue;
        }
        const qsizetype end = rest.indexOf(QLatin1Char('>'));
        const QColor c = end > 0 ? tagColor(rest.mid(7, end - 7)) : QColor();
        if (!c.isValid()) { // not a tag after all
            out.append({rest.left(1), current});
            rest = rest.mid(1);
            continue;
        }
        current = c;
        rest = rest.mid(end + 1);
    }
    return out;
}
} // namespace

void RowPart::setHidden(bool hidden) {
    if (m_hidden == hidden) return;
    m_hidden = hidden;
    changed();
}

void RowPart::changed() {
    if (m_paintedBy) m_paintedBy->update();
}

void RowText::setText(const QString& t) {
    if (m_text == t) return;
    m_text = t;
    changed();
}

QString RowText::plainText() const {
    QString out;
    for (const Run& r : runsOf(m_text))
        out += r.text;
    return out;
}

void RowText::paint(QPainter& p, const QRect& box, Qt::Alignment align, const QColor& pen) const {
    if (isHidden() || m_text.isEmpty()) return;
    const QList<Run> runs = runsOf(m_text);
    const QFontMetrics fm(p.font());
    int width = 0;
    for (const Run& r : runs)
        width += fm.horizontalAdvance(r.text.toString());
    int x = box.x();
    if (align & Qt::AlignRight) x = box.right() + 1 - width;
    if (align & Qt::AlignHCenter) x = box.x() + (box.width() - width) / 2;
    for (const Run& r : runs) {
        const QString s = r.text.toString();
        p.setPen(r.color.isValid() ? r.color : pen);
        const int w = fm.horizontalAdvance(s);
        p.drawText(QRect(x, box.y(), w + 1, box.height()),
                   int(Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine | Qt::TextDontClip),
                   s);
        x += w;
    }
}

void RowImage::setPixmap(const QPixmap& pm) {
    m_pixmap = pm;
    changed();
}

void RowDot::setColor(const QColor& c) {
    m_color = c;
    changed();
}

void TeacherRowFace::paintEvent(QPaintEvent* e) {
    QPushButton::paintEvent(e); // the panel, pressed or not (the button has no text)
    auto* row = qobject_cast<TeacherRow*>(parentWidget());
    if (!row) return;
    QPainter p(this);
    row->paintParts(p, palette().color(QPalette::ButtonText), m_secondary);
}

void ReadCountButton::paintEvent(QPaintEvent* e) {
    QPushButton::paintEvent(e);
    if (!count) return;
    QPainter p(this);
    p.setFont(font());
    count->paint(p, rect().adjusted(12, 0, -12, 0), Qt::AlignHCenter,
                 palette().color(QPalette::ButtonText));
}

TeacherRow::TeacherRow(QWidget* parent, int type) : QWidget(parent), shellType(type) {
    setObjectName(type == 0 ? QStringLiteral("MessageListBox") : QStringLiteral("SurveyListBox"));
    setFixedHeight(type == 0 ? MessageHeight : SurveyHeight);
    mainButton = make<TeacherRowFace>(this, "mainButton", "teacherRow");
    essential = new RowPart(mainButton);
    RowPicture = new RowImage(mainButton);
    RowPicture->setPixmap(msgui::messagePicture());
    TitleText = new RowText(mainButton);
    SenderText = new RowText(mainButton);
    DateText = new RowText(mainButton);
    DateText->setVisible(type != 0);
    StatusText = new RowText(mainButton);
    ReadUnreadButton = make<ReadCountButton>(this, "ReadUnreadButton", "chip");
    ReadUnreadText = new RowText(ReadUnreadButton);
    ReadUnreadText->setStoredText(QStringLiteral("- / -"));
    ReadUnreadButton->count = ReadUnreadText;
    ReadUnreadButton->setVisible(type == 0); // read counts belong to class messages
    ReadDot = new RowDot(mainButton);
    ReadDot->setColor(MarkDot::unreadColor());
    ReadDot->hide();
    place();
}

TeacherRow::~TeacherRow() {
    // The buttons go with the row's children; nothing paints the pieces from here on.
    ReadUnreadButton->count = nullptr;
    delete essential;
    delete RowPicture;
    delete TitleText;
    delete SenderText;
    delete DateText;
    delete StatusText;
    delete ReadUnreadText;
    delete ReadDot;
}

QCheckBox* TeacherRow::addToggle() {
    if (!toggle) {
        toggle = make<QCheckBox>(this, "toggle", "toggle");
        toggle->hide();
        place();
    }
    return toggle;
}

void TeacherRow::layoutFor(int w) {
    resize(w, height());
    mainButton->ensurePolished(); // the title is measured with the font the style sheet gives
    place();
}

void TeacherRow::setTitleX(int x) {
    m_titleX = x;
    place();
    mainButton->update();
}

void TeacherRow::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    place();
}

QFont TeacherRow::titleFont() const {
    return mainButton->font();
}

QRect TeacherRow::titleBox() const {
    const int textWidth = std::max(10, width() - 24 - 240 - m_titleX);
    return QRect(m_titleX, shellType == 0 ? 20 : 14, textWidth, 56);
}

void TeacherRow::place() {
    const int w = width(), h = height();
    mainButton->setGeometry(rect());
    if (toggle) toggle->setGeometry(40, (h - 60) / 2, 90, 60);
    const int right = w - 24;
    ReadUnreadButton->setGeometry(right - 180 - 44, h - 72, 180, 56);
}

void TeacherRow::paintParts(QPainter& p, const QColor& text, const QColor& secondary) const {
    const int w = width(), h = height();
    const int right = w - 24;
    p.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    if (!essential->isHidden() && !RowPicture->isHidden())
        p.drawPixmap(QRect(10, 16, 36, 36), RowPicture->pixmap());
    const QFont base = mainButton->font();
    const QRect title = titleBox();
    p.setFont(base);
    TitleText->paint(p, title, Qt::AlignLeft, text);
    QFont small = base;
    small.setPixelSize(26);
    p.setFont(small);
    if (shellType == 0) {
        SenderText->paint(p, QRect(m_titleX, 82, title.width(), 44), Qt::AlignLeft, secondary);
    } else {
        SenderText->paint(p, QRect(m_titleX, 68, title.width(), 40), Qt::AlignLeft, secondary);
        DateText->paint(p, QRect(m_titleX, 108, std::max(10, right - 300 - m_titleX + 60), 44),
                        Qt::AlignLeft, secondary);
    }
    QFont status = base;
    status.setPixelSize(28);
    p.setFont(status);
    StatusText->paint(p, QRect(right - 230, 16, 230, 48), Qt::AlignRight, text);
    if (!ReadDot->isHidden()) {
        p.setPen(Qt::NoPen);
        p.setBrush(ReadDot->color());
        p.drawEllipse(QRect(right - 28, h - 50, 28, 28).adjusted(4, 4, -4, -4));
    }
}

bool TeacherRow::event(QEvent* e) {
    // A row shown or hidden in a list (selection mode) closes or opens its gap.
    if (e->type() == QEvent::ShowToParent || e->type() == QEvent::HideToParent)
        if (QWidget* page = parentWidget())
            if (auto* column = qobject_cast<RowColumn*>(page->parentWidget()))
                column->relayoutSoon();
    return QWidget::event(e);
}

RowColumn::RowColumn(QWidget* parent, int spacing) : QWidget(parent), m_spacing(spacing) {
    setObjectName(QStringLiteral("RowColumn"));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

QWidget* RowColumn::nextPage() {
    if (!m_page || m_pageRows >= RowsPerPage) {
        const bool first = !m_page;
        if (m_page) m_page->show();
        const int y = m_page ? m_page->geometry().bottom() + 1 + m_spacing : 0;
        m_page = new QWidget(this);
        m_page->setObjectName(QStringLiteral("RowPage"));
        m_page->installEventFilter(this);
        m_page->setGeometry(0, y, width(), 0);
        m_page->setVisible(first);
        m_pageRows = 0;
    }
    return m_page;
}

void RowColumn::add(QWidget* row) {
    QWidget* page = nextPage();
    const int y = m_pageRows ? page->height() + m_spacing : 0;
    const int w = width() > 0 ? width() : row->width(); // before the list has its width
    row->setGeometry(0, y, w, row->height());
    page->resize(w, y + row->height());
    ++m_pageRows;
    m_adding = true; // placed already: its showing needs no re-placing
    row->show();
    m_adding = false;
    setHeight(page->geometry().bottom() + 1);
}

void RowColumn::finish() {
    if (m_page) m_page->show();
}

void RowColumn::setHeight(int h) {
    if (h == m_height) return;
    m_height = h;
    resize(width(), h);
    updateGeometry();
}

void RowColumn::relayoutSoon() {
    if (m_relayoutPosted || m_adding) return;
    m_relayoutPosted = true;
    QCoreApplication::postEvent(this, new QEvent(QEvent::LayoutRequest));
}

bool RowColumn::event(QEvent* e) {
    if (e->type() == QEvent::LayoutRequest && m_relayoutPosted) {
        m_relayoutPosted = false;
        relayout();
        return true;
    }
    return QWidget::event(e);
}

bool RowColumn::eventFilter(QObject* watched, QEvent* e) {
    if (e->type() == QEvent::ChildRemoved && watched->parent() == this) relayoutSoon();
    return false;
}

void RowColumn::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    if (e->oldSize().width() != width()) relayout();
}

void RowColumn::relayout() {
    int y = 0;
    const int w = width();
    for (QObject* o : children()) {
        auto* page = qobject_cast<QWidget*>(o);
        if (!page) continue;
        int py = 0;
        bool any = false;
        for (QObject* c : page->children()) {
            auto* row = qobject_cast<QWidget*>(c);
            if (!row || row->isHidden()) continue;
            if (any) py += m_spacing;
            row->setGeometry(0, py, w, row->height());
            py += row->height();
            any = true;
        }
        if (y > 0 && any) y += m_spacing;
        page->setGeometry(0, y, w, py);
        y += py;
    }
    setHeight(y);
}

QLabel* makeNameRow(QWidget* parent, const QString& name) {
    auto* l = make<QLabel>(parent, "NameText", "rowText");
    l->setTextFormat(Qt::PlainText);
    l->setText(name);
    l->setMinimumHeight(56);
    return l;
}

} // namespace zuvo
