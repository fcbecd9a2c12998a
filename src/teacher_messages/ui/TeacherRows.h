#pragma once
// Row templates of the teacher lists (MessageListBox, SurveyListBox) and the name rows of the
// who-read and who-voted panels. Layout only: the controllers fill and wire them.
#include <QColor>
#include <QPixmap>
#include <QPushButton>
#include <QString>
#include <QWidget>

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

// The row's open button: paints the panel as the style sheet gives it, then the row's pieces.
class TeacherRowFace : public QPushButton {
    Q_OBJECT
    Q_PROPERTY(QColor secondaryColor READ secondaryColor WRITE setSecondaryColor)
  public:
    using QPushButton::QPushButton;
    QColor secondaryColor() const { return m_secondary; }
    void setSecondaryColor(const QColor& c) { m_secondary = c; }

  protected:
    void paintEvent(QPaintEvent* e) override;

  private:
    QColor m_secondary = QColor(0x65, 0x65, 0x65);
};

// The read-count button: the count is painted on the button, not a label inside it.
class ReadCountButton : public QPushButton {
    Q_OBJECT
  public:
    using QPushButton::QPushButton;
    RowText* count = nullptr;

  protected:
    void paintEvent(QPaintEvent* e) override;
};

// A list row: the open button under everything, the selection toggle, the pinned picture
// ("essential"), title, sender, date, status, the read-count button and the unread dot. Only
// the two buttons and the toggle are widgets, and only a row that can be selected has a toggle.
class TeacherRow : public QWidget {
    Q_OBJECT
  public:
    TeacherRow(QWidget* parent, int shellType);
    ~TeacherRow() override;
    int shellType;
    TeacherRowFace* mainButton = nullptr;
    QCheckBox* toggle = nullptr; // only rows that can be selected (declined posts) have one
    QCheckBox* addToggle();
    RowPart* essential = nullptr;
    RowImage* RowPicture = nullptr;
    RowText* TitleText = nullptr;
    RowText* SenderText = nullptr;
    RowText* DateText = nullptr;
    RowText* StatusText = nullptr;
    ReadCountButton* ReadUnreadButton = nullptr;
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
    QFont titleFont() const;
    static constexpr int MessageHeight = 148;
    static constexpr int SurveyHeight = 168;
    static constexpr int TitleEndMargin = 44;

  protected:
    void resizeEvent(QResizeEvent* e) override;
    bool event(QEvent* e) override;

  private:
    friend class TeacherRowFace;
    void place();
    void paintParts(QPainter& p, const QColor& text, const QColor& secondary) const;
    int m_titleX = 55;
};

// The rows of a list, one under another, in pages of a few rows, placed by hand. Adding a row
// places that row and grows its page: nothing else in the list is laid out again, and Qt's
// work for a moved or shown widget stays with its page's few siblings. A row shown, hidden or
// removed re-places the rows once, on the loop's next turn.
class RowColumn : public QWidget {
    Q_OBJECT
  public:
    RowColumn(QWidget* parent, int spacing);
    // The widget a new row is created in; add() then places it.
    QWidget* nextPage();
    void add(QWidget* row);
    // A page below the first shows once it is full, or when the list is done: rows added
    // below the screen do not repaint the list one by one.
    void finish();
    void relayoutSoon();
    QSize sizeHint() const override { return {0, m_height}; }
    QSize minimumSizeHint() const override { return sizeHint(); }
    static constexpr int RowsPerPage = 16;

  protected:
    bool event(QEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

  private:
    void relayout();
    void setHeight(int h);
    int m_spacing;
    int m_height = 0;
    QWidget* m_page = nullptr;
    int m_pageRows = 0;
    bool m_relayoutPosted = false;
    bool m_adding = false;
};

// One name in a who-read or who-voted list.
QLabel* makeNameRow(QWidget* parent, const QString& name);

} // namespace zuvo
