/*
 * Draws a list row as one button, with its texts, picture, read-count chip and dot as plain parts
 * instead of child widgets. A part that changes asks the row to repaint, and paintEvent places the
 * parts from the row's size. Because the chip is no widget, the row also does its hit testing, its
 * press and release, and its entry for screen readers; chipRect gives all of these the same
 * position. runsOf splits the colour tags for both painting and the plain text, so the two agree
 * on what counts as a tag.
 */
#include "TeacherRows.h"
#include "app/ui/Widgets.h"
#include "app/ui/ZLabel.h"
#include "messages/ui/MessageTemplates.h"
#include <QAccessible>
#include <QAccessibleWidget>
#include <QCheckBox>
#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QStyleOptionButton>
#include <QWindow>

namespace zuvo {

namespace {
template <class T> T* make(QWidget* parent, const char* name, const char* role = nullptr) {
    auto* w = new T(parent);
    w->setObjectName(QString::fromLatin1(name));
    if (role) w->setProperty("role", role);
    return w;
}

struct Run {
    // The view points into the string given to runsOf, so a Run must not outlive that string or
    // see it changed.
    QStringView text;
    QColor color; // invalid: the default pen
};

// "#RRGGBB" or "#RRGGBBAA" (alpha last, as the colour tags write it).
QColor tagColor(QStringView hex) {
    bool ok = false;
    // Skips the '#'. For "#FF800080" the shifts below give red 255, green 128, blue 0 and alpha
    // 128.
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
            // Tags do not nest: a closing tag returns to the default pen, not to an outer colour,
            // and one without an opening tag is dropped from the text too.
            current = QColor();
            rest = rest.mid(8);
            continue;
        }
        const qsizetype end = rest.indexOf(QLatin1Char('>'));
        // The colour starts after the 7 characters of "<color=": in "<color=#FF0000>" the '>' is
        // at 14, so mid(7, 7) gives "#FF0000".
        const QColor c = end > 0 ? tagColor(rest.mid(7, end - 7)) : QColor();
        if (!c.isValid()) { // not a tag after all
            // Giving out just the '<' moves the scan on, so the loop ends, while the rest is
            // searched again: "<color=#12>A" comes out as "<" and "color=#12>A".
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

// The painter's font must be set before the call, since widths are measured with it. Text wider
// than the box is neither shortened nor clipped; it runs over the box's edge.
void RowText::paint(QPainter& p, const QRect& box, Qt::Alignment align, const QColor& pen) const {
    if (isHidden() || m_text.isEmpty()) return;
    const QList<Run> runs = runsOf(m_text);
    const QFontMetrics fm(p.font());
    int width = 0;
    for (const Run& r : runs)
        width += fm.horizontalAdvance(r.text.toString());
    int x = box.x();
    // right() is the last pixel inside the box, hence the + 1: with a box at 100, 230 wide, and a
    // text of 80, x becomes 330 - 80 = 250.
    if (align & Qt::AlignRight) x = box.right() + 1 - width;
    if (align & Qt::AlignHCenter) x = box.x() + (box.width() - width) / 2;
    for (const Run& r : runs) {
        const QString s = r.text.toString();
        // A colour tag is drawn as every label draws it: a readable shade of its hue.
        p.setPen(r.color.isValid() ? ZLabel::shownColour(r.color) : pen);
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

namespace {

// The read-count button as a screen reader sees it: a button inside its row.
class RowChipAccessible : public QAccessibleInterface, public QAccessibleActionInterface {
  public:
    explicit RowChipAccessible(TeacherRow* row) : m_row(row) {}
    bool isValid() const override { return m_row && !m_row->ReadUnreadButton->isHidden(); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return m_row ? m_row->window()->windowHandle() : nullptr; }
    QAccessibleInterface* parent() const override {
        return m_row ? QAccessible::queryAccessibleInterface(m_row) : nullptr;
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QString text(QAccessible::Text t) const override {
        if (!m_row) return {};
        if (t == QAccessible::Name) return m_row->ReadUnreadButton->accessibleName();
        if (t == QAccessible::Description) return m_row->ReadUnreadText->plainText();
        return {};
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override {
        if (!m_row) return {};
        const QRect r = m_row->chipRect();
        // chipRect is in row coordinates, while accessibility clients expect screen coordinates.
        return QRect(m_row->mapToGlobal(r.topLeft()), r.size());
    }
    QAccessible::Role role() const override { return QAccessible::Button; }
    QAccessible::State state() const override {
        QAccessible::State st;
        st.invisible = !isValid() || !m_row->isVisible();
        st.disabled = m_row && !m_row->isEnabled();
        return st;
    }
    void* interface_cast(QAccessible::InterfaceType t) override {
        return t == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this)
                                                 : nullptr;
    }
    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString& name) override {
        if (name == pressAction() && isValid() && m_row->isEnabled())
            m_row->ReadUnreadButton->click();
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

  private:
    // Goes null when the row is destroyed, as Qt may hold this interface longer; the methods that
    // use it test it first.
    QPointer<TeacherRow> m_row;
};

// The row: a button (press opens the post) with the read-count button as its one child.
class TeacherRowAccessible : public QAccessibleWidget {
  public:
    explicit TeacherRowAccessible(TeacherRow* row)
        : QAccessibleWidget(row, QAccessible::Button), m_row(row) {}
    ~TeacherRowAccessible() override {
        // Registering gave the chip interface to Qt's accessibility cache, so it is removed by its
        // id and not with a plain delete.
        if (m_chipId) QAccessible::deleteAccessibleInterface(m_chipId);
    }
    int childCount() const override { return chipShows() ? 1 : 0; }
    QAccessibleInterface* child(int index) const override {
        if (index != 0 || !chipShows()) return nullptr;
        // Made on first request and then kept, so later calls return the same pointer, which
        // indexOfChild compares. The id stays when the chip is hidden, and child just returns null
        // meanwhile.
        if (!m_chipId)
            m_chipId = QAccessible::registerAccessibleInterface(new RowChipAccessible(m_row));
        return QAccessible::accessibleInterface(m_chipId);
    }
    int indexOfChild(const QAccessibleInterface* c) const override {
        return c && c == child(0) ? 0 : -1;
    }
    QAccessibleInterface* childAt(int x, int y) const override {
        QAccessibleInterface* c = child(0);
        return c && c->rect().contains(x, y) ? c : nullptr;
    }
    QStringList actionNames() const override {
        return QStringList{pressAction()} + QAccessibleWidget::actionNames();
    }
    void doAction(const QString& name) override {
        if (name == pressAction()) {
            if (m_row->isEnabled()) m_row->click();
            return;
        }
        QAccessibleWidget::doAction(name);
    }

  private:
    bool chipShows() const { return m_row && !m_row->ReadUnreadButton->isHidden(); }
    TeacherRow* m_row;
    mutable QAccessible::Id m_chipId = 0;
};

QAccessibleInterface* rowAccessible(const QString& className, QObject* object) {
    // Qt asks for each class name up the inheritance chain, so only the row's own name is
    // answered; null leaves the object to other factories.
    if (className == QLatin1String("zuvo::TeacherRow"))
        if (auto* row = qobject_cast<TeacherRow*>(object)) return new TeacherRowAccessible(row);
    return nullptr;
}

} // namespace

TeacherRow::TeacherRow(QWidget* parent, int type) : QPushButton(parent), shellType(type) {
    // The static makes the factory go in once, with the first row, however many rows are built.
    static const bool accessible = [] {
        QAccessible::installFactory(rowAccessible);
        return true;
    }();
    Q_UNUSED(accessible);
    setObjectName(type == 0 ? QStringLiteral("MessageListBox") : QStringLiteral("SurveyListBox"));
    setFixedHeight(type == 0 ? MessageHeight : SurveyHeight);
    mainButton = this;
    essential = &m_essential;
    RowPicture = &m_picture;
    RowPicture->setPixmap(msgui::messagePicture());
    TitleText = &m_title;
    SenderText = &m_sender;
    DateText = &m_date;
    // Type 0 has the chip and no date, other types the date and no chip; paintEvent relies on the
    // same split through shellType.
    DateText->setVisible(type != 0);
    StatusText = &m_status;
    ReadUnreadButton = &m_readCount;
    ReadUnreadText = &m_count;
    ReadUnreadText->setStoredText(QStringLiteral("- / -"));
    ReadUnreadButton->setVisible(type == 0); // read counts belong to class messages
    ReadDot = &m_dot;
    ReadDot->setColor(MarkDot::unreadColor());
    ReadDot->hide();
}

TeacherRow::~TeacherRow() {
    delete m_toggle.data(); // it stands in the row's parent, not in the row
}

QCheckBox* TeacherRow::addToggle() {
    if (!toggle) {
        toggle = make<QCheckBox>(parentWidget(), "toggle", "toggle");
        m_toggle = toggle;
        toggle->hide();
        placeToggle();
    }
    return toggle;
}

void TeacherRow::placeToggle() {
    if (!m_toggle) return;
    // In the parent's coordinates, since the toggle is a sibling: a row at y 300 and 160 high
    // centres the 60 high box at 300 + 50 = 350, before touchArea is applied.
    toggle->setGeometry(touchArea({x() + 40, y() + (height() - 60) / 2, 90, 60}));
    toggle->raise();
}

void TeacherRow::layoutFor(int w) {
    resize(w, height());
    ensurePolished(); // the title is measured with the font the style sheet gives
}

void TeacherRow::setTitleX(int x) {
    m_titleX = x;
    update();
}

void TeacherRow::moveEvent(QMoveEvent* e) {
    QPushButton::moveEvent(e);
    // A sibling does not move with the row, so it is placed again here and in resizeEvent.
    placeToggle();
}

void TeacherRow::resizeEvent(QResizeEvent* e) {
    QPushButton::resizeEvent(e);
    placeToggle();
}

bool TeacherRow::event(QEvent* e) {
    // A row shown or hidden in a list (selection mode) closes or opens its gap.
    if (e->type() == QEvent::ShowToParent || e->type() == QEvent::HideToParent)
        if (QWidget* page = parentWidget())
            if (auto* column = qobject_cast<RowColumn*>(page->parentWidget()))
                column->relayoutSoon();
    return QPushButton::event(e);
}

QRect TeacherRow::titleBox() const {
    // Leaves room for the status on the right: with width 1000 and m_titleX 60 the title is 676
    // wide and ends at 736, while paintEvent starts the status at 746.
    const int textWidth = std::max(10, width() - 24 - 240 - m_titleX);
    return QRect(m_titleX, shellType == 0 ? 20 : 14, textWidth, 56);
}

QRect TeacherRow::chipRect() const {
    // With width 1000 and height 160 the chip is at 752, 88 and ends at 932, which leaves 16
    // before the dot at 948.
    return QRect(width() - 24 - 180 - 44, height() - 72, 180, 56);
}

bool TeacherRow::onChip(const QPoint& pos) const {
    // Drawn 56 high, touched over at least 88.
    return !ReadUnreadButton->isHidden() && touchArea(chipRect()).contains(pos);
}

bool TeacherRow::hitButton(const QPoint& pos) const {
    // Keeps the base button from taking the chip as part of itself, so a press begun on the row
    // and released on the chip does not click the row.
    return !onChip(pos) && QPushButton::hitButton(pos);
}

void TeacherRow::mousePressEvent(QMouseEvent* e) {
    // Cleared on each press, so a chip press whose release never came cannot turn a later release
    // into a click.
    m_chipDown = false;
    // The base class does not see a press on the chip, so the row is not pressed and its clicked
    // signal stays silent.
    if (e->button() == Qt::LeftButton && onChip(e->position().toPoint())) {
        m_chipDown = true;
        update();
        e->accept();
        return;
    }
    QPushButton::mousePressEvent(e);
}

void TeacherRow::mouseReleaseEvent(QMouseEvent* e) {
    if (m_chipDown && e->button() == Qt::LeftButton) {
        m_chipDown = false;
        update();
        e->accept();
        // Sliding off the chip before letting go cancels the click. The pressed state is already
        // reset, as a click handler may change the row.
        if (onChip(e->position().toPoint())) ReadUnreadButton->click();
        return;
    }
    QPushButton::mouseReleaseEvent(e);
}

void TeacherRow::paintEvent(QPaintEvent* e) {
    QPushButton::paintEvent(e); // the panel, pressed or not (the button has no text)
    QPainter p(this);
    const QColor text = palette().color(QPalette::ButtonText);
    const int w = width(), h = height();
    const int right = w - 24;
    p.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    if (!essential->isHidden() && !RowPicture->isHidden())
        p.drawPixmap(QRect(10, 16, 36, 36), RowPicture->pixmap());
    const QFont base = font();
    const QRect title = titleBox();
    p.setFont(base);
    TitleText->paint(p, title, Qt::AlignLeft, text);
    QFont small = base;
    small.setPixelSize(26);
    p.setFont(small);
    if (shellType == 0) {
        SenderText->paint(p, QRect(m_titleX, 82, title.width(), 44), Qt::AlignLeft, m_secondary);
    } else {
        SenderText->paint(p, QRect(m_titleX, 68, title.width(), 40), Qt::AlignLeft, m_secondary);
        DateText->paint(p, QRect(m_titleX, 108, std::max(10, right - 300 - m_titleX + 60), 44),
                        Qt::AlignLeft, m_secondary);
    }
    QFont status = base;
    status.setPixelSize(28);
    p.setFont(status);
    StatusText->paint(p, QRect(right - 230, 16, 230, 48), Qt::AlignRight, text);
    if (!ReadUnreadButton->isHidden()) {
        const QRect chip = chipRect();
        p.setPen(Qt::NoPen);
        p.setBrush(m_chipDown ? m_chipPressed : m_chip);
        p.drawRoundedRect(chip, 24, 24);
        status.setBold(true);
        p.setFont(status);
        ReadUnreadText->paint(p, chip.adjusted(12, 0, -12, 0), Qt::AlignHCenter, text);
    }
    if (!ReadDot->isHidden()) {
        p.setPen(Qt::NoPen);
        p.setBrush(ReadDot->color());
        p.drawEllipse(QRect(right - 28, h - 50, 28, 28).adjusted(4, 4, -4, -4));
    }
}

QLabel* makeNameRow(QWidget* parent, const QString& name) {
    auto* l = make<QLabel>(parent, "NameText", "rowText");
    // Set before the text, so a name containing markup characters is shown as typed.
    l->setTextFormat(Qt::PlainText);
    l->setText(name);
    l->setMinimumHeight(56);
    return l;
}

} // namespace zuvo
