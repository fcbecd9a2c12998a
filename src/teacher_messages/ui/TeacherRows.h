#pragma once
// Row templates of the teacher lists (MessageListBox, SurveyListBox) and the name rows of the
// who-read and who-voted panels. Layout only: the controllers fill and wire them.
#include "app/ui/RowColumn.h"
#include <QColor>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>
#include <QString>
#include <QWidget>
#include <vector>

class QCheckBox;
class QLabel;
class QPainter;

namespace zuvo {

// A piece of a row that the row paints itself. A class list holds thousands of rows, and a
// widget per piece (each polished by the style sheet, each rich-text label with a document of
// its own) cost far more than the row's two buttons together.
class RowPart {
  public:
    explicit RowPart(QWidget* paintedBy) : m_paintedBy(paintedBy) {}
    bool isHidden() const { return m_hidden; }
    void setHidden(bool hidden);
    void setVisible(bool visible) { setHidden(!visible); }
    void show() { setHidden(false); }
    void hide() { setHidden(true); }

  protected:
    void changed();

  private:
    QWidget* m_paintedBy;
    bool m_hidden = false;
};

// A text piece; its stored text may carry the app's colour tags ("<color=#F56511FF>...").
class RowText : public RowPart {
  public:
    using RowPart::RowPart;
    QString text() const { return m_text; }
    void setText(const QString& t);
    QString storedText() const { return m_text; }
    void setStoredText(const QString& t) { setText(t); }
    // The text without its tags, as a screen reader says it.
    QString plainText() const;
    // Draws the text in `box` (one line), its tagged runs in their colours, the rest in `pen`.
    void paint(QPainter& p, const QRect& box, Qt::Alignment align, const QColor& pen) const;

  private:
    QString m_text;
};

class RowImage : public RowPart {
  public:
    using RowPart::RowPart;
    QPixmap pixmap() const { return m_pixmap; }
    void setPixmap(const QPixmap& pm);

  private:
    QPixmap m_pixmap;
};

class RowDot : public RowPart {
  public:
    using RowPart::RowPart;
    QColor color() const { return m_color; }
    void setColor(const QColor& c);

  private:
    QColor m_color;
};

// The read-count button of a row ("ReadUnreadButton"): drawn and tapped on the row, and a
// button of its own to a screen reader.
class RowChip : public QObject, public RowPart {
    Q_OBJECT
  public:
    explicit RowChip(QWidget* row) : RowPart(row) {}
    QString accessibleName() const { return m_name; }
    void setAccessibleName(const QString& name) { m_name = name; }
    void click() { emit clicked(); }

  signals:
    void clicked();

  private:
    QString m_name;
};

// A list row: one button that paints its panel (as the style sheet gives it), the pinned
// picture ("essential"), title, sender, date, status, the read-count button and the unread dot.
// Tapping the read count taps that button, anywhere else the row. A row that can be selected
// (a declined post) also has a toggle, which stands over the row in the row's own parent: the
// row is disabled while selecting, and the toggle must not be.
class TeacherRow : public QPushButton {
    Q_OBJECT
    Q_PROPERTY(QColor secondaryColor READ secondaryColor WRITE setSecondaryColor)
    Q_PROPERTY(QColor chipColor READ chipColor WRITE setChipColor)
    Q_PROPERTY(QColor chipPressedColor READ chipPressedColor WRITE setChipPressedColor)
  public:
    TeacherRow(QWidget* parent, int shellType);
    ~TeacherRow() override;
    int shellType;
    QPushButton* mainButton = nullptr; // the row itself
    QCheckBox* toggle = nullptr;       // only rows that can be selected (declined posts) have one
    QCheckBox* addToggle();
    RowPart* essential = nullptr;
    RowImage* RowPicture = nullptr;
    RowText* TitleText = nullptr;
    RowText* SenderText = nullptr;
    RowText* DateText = nullptr;
    RowText* StatusText = nullptr;
    RowChip* ReadUnreadButton = nullptr;
    RowText* ReadUnreadText = nullptr;
    RowDot* ReadDot = nullptr;
    // The title's left edge: 55 normally, 150 while the selection toggle shows.
    void setTitleX(int x);
    // Sizes the row for a list `width` wide now (before it is shown), so the title can be
    // measured against its box.
    void layoutFor(int width);
    int titleX() const { return m_titleX; }
    // Where the title is drawn, and the part of it a shortened title is measured against (the
    // "..." runs past it into the margin).
    QRect titleBox() const;
    QRect titleMeasureBox() const { return titleBox().adjusted(0, 0, -TitleEndMargin, 0); }
    QFont titleFont() const { return font(); }
    QRect chipRect() const;
    QColor secondaryColor() const { return m_secondary; }
    void setSecondaryColor(const QColor& c) { m_secondary = c; }
    QColor chipColor() const { return m_chip; }
    void setChipColor(const QColor& c) { m_chip = c; }
    QColor chipPressedColor() const { return m_chipPressed; }
    void setChipPressedColor(const QColor& c) { m_chipPressed = c; }
    static constexpr int MessageHeight = 148;
    static constexpr int SurveyHeight = 168;
    static constexpr int TitleEndMargin = 44;

  protected:
    void paintEvent(QPaintEvent* e) override;
    bool hitButton(const QPoint& pos) const override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void moveEvent(QMoveEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    bool event(QEvent* e) override;

  private:
    bool onChip(const QPoint& pos) const;
    void placeToggle();
    // The pieces live in the row (one allocation for all); the fields above point at them.
    RowPart m_essential{this};
    RowImage m_picture{this};
    RowText m_title{this}, m_sender{this}, m_date{this}, m_status{this}, m_count{this};
    RowChip m_readCount{this};
    RowDot m_dot{this};
    QPointer<QCheckBox> m_toggle; // the parent may delete it first
    int m_titleX = 55;
    bool m_chipDown = false;
    QColor m_secondary = QColor(0x65, 0x65, 0x65);
    QColor m_chip = QColor(0xFF, 0xF1, 0xE6);
    QColor m_chipPressed = QColor(0xFF, 0xD9, 0xBF);
};

// One name in a who-read or who-voted list.
QLabel* makeNameRow(QWidget* parent, const QString& name);

} // namespace zuvo
