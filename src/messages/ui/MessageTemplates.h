#pragma once
// Row and detail-line templates of the messages screen, and its two notices. Layout only:
// the controllers fill and wire them.
#include <QAbstractButton>
#include <QColor>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;
class QCheckBox;
class QSlider;
class QScrollArea;

namespace zuvo {

class ZLabel;
class VideoPlayer;

// The read/unread mark of a row: a small dot in one colour.
class MarkDot : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QColor color READ color WRITE setColor)
  public:
    static QColor unreadColor() { return QColor(0xFF, 0x3B, 0x30); }
    explicit MarkDot(QWidget* parent = nullptr);
    QColor color() const { return m_color; }
    void setColor(const QColor& c) {
        m_color = c;
        update();
    }
    QSize sizeHint() const override { return {28, 28}; }

  protected:
    void paintEvent(QPaintEvent*) override;

  private:
    QColor m_color = unreadColor();
};

// A one-line title whose text may run past its text rectangle into its right margin: a title
// shortened to the rectangle keeps its "..." visible there.
class TitleLabel : public QLabel {
    Q_OBJECT
  public:
    using QLabel::QLabel;

  protected:
    void paintEvent(QPaintEvent*) override;
};

namespace msgui {

QPixmap messagePicture(); // the row picture of an ordinary entry
QPixmap pinnedPicture();  // the row picture of a pinned entry
QPixmap schoolPicture();  // the school entry's mark
QPixmap pullPicture();    // the pull-to-refresh indicator

constexpr int RowHeight = 148;

} // namespace msgui

// A message row ("messageContainer"): one button that paints its panel, picture, title, date
// and read mark itself. A list builds a thousand of these; one widget per row keeps that to one
// style-sheet polish and no child layouts. It is a plain abstract button rather than a push
// button: a push button asks its style for sizes while it is made (a whole style-sheet match,
// redone when polished), and every push-button rule of the style sheet would be tried on it.
// The title's font and colour are the button's own, the date's come from the style sheet
// through `dateColor` / `datePixelSize`.
class MessageRow : public QAbstractButton {
    Q_OBJECT
    Q_PROPERTY(QColor dateColor READ dateColor WRITE setDateColor)
    Q_PROPERTY(int datePixelSize READ datePixelSize WRITE setDatePixelSize)
  public:
    explicit MessageRow(QWidget* parent = nullptr);
    QString title() const { return m_title; }
    void setTitle(const QString& t);
    QString date() const { return m_date; }
    void setDate(const QString& d);
    QPixmap picture() const { return m_picture; }
    void setPicture(const QPixmap& pm);
    QColor markColor() const { return m_mark; }
    void setMarkColor(const QColor& c);
    QColor dateColor() const { return m_dateColor; }
    void setDateColor(const QColor& c) { m_dateColor = c; }
    int datePixelSize() const { return m_datePixelSize; }
    void setDatePixelSize(int px) { m_datePixelSize = px; }
    // Where the title is drawn in a row `width` wide; a shortened title's "..." may run past
    // it into the margin on its right.
    static QRect titleRect(int width, const QFont& titleFont, const QFont& dateFont);
    QRect titleRect() const { return titleRect(width(), font(), dateFont()); }
    QFont dateFont() const;
    QSize sizeHint() const override;

  protected:
    void paintEvent(QPaintEvent*) override;

  private:
    QString m_title, m_date;
    QPixmap m_picture;
    QColor m_mark = MarkDot::unreadColor();
    QColor m_dateColor = QColor(0x65, 0x65, 0x65);
    int m_datePixelSize = 26;
};

namespace msgui {

MessageRow* makeMessageRow(QWidget* parent);

// The pull indicator of a list, placed over the top of `list`.
QLabel* makePullIndicator(QScrollArea* list);

QLabel* makeContentLine(QWidget* parent);                                // DetailContent
ZLabel* makeMeshLine(QWidget* parent);                                   // DetailContent_Mesh
QLabel* makeImageLine(QWidget* parent);                                  // DetailImage
QPushButton* makeAudioLine(QWidget* parent);                             // DetailAudio
QPushButton* makeDocumentLine(QWidget* parent, const QString& fileName); // DetailWord
QWidget* makeSeparator(QWidget* parent);                                 // DetailLine
QPushButton* makeSendButton(QWidget* parent);                            // DetailSendBtn
QPushButton* makeVoteButton(QWidget* parent);                            // DetailVoteBtn
ZLabel* makeDateLine(QWidget* parent);                                   // DetailVoteExpiredDate
QLabel* makeNameTag(QWidget* parent);                                    // a voter's name tag

struct VideoLine { // DetailVideo
    QWidget* line = nullptr;
    VideoPlayer* player = nullptr; // also the preview
    QLabel* playSign = nullptr;
    QLabel* loadingSign = nullptr;
    QPushButton* button = nullptr;
};
VideoLine makeVideoLine(QWidget* parent);
constexpr int VideoWidth = 640;
constexpr int VideoHeight = 360;

struct ReplyField { // DetailField
    QWidget* line = nullptr;
    QLineEdit* input = nullptr;
    QPushButton* send = nullptr;
};
ReplyField makeReplyField(QWidget* parent);

struct ReplyBox { // DetailMessage / DetailReplied
    QWidget* box = nullptr;
    QLabel* photo = nullptr;
    QLabel* name = nullptr;
    QLabel* date = nullptr;
    QLabel* text = nullptr;
    QLineEdit* input = nullptr; // only in DetailMessage
};
ReplyBox makeReplyBox(QWidget* parent, bool withInput);
constexpr int PhotoSize = 80;

struct OptionLine { // DetailCheckBox
    QWidget* line = nullptr;
    QCheckBox* toggle = nullptr; // the line's first child
    QLabel* title = nullptr;
};
OptionLine makeOptionLine(QWidget* parent, bool single);

struct MemberRow { // CheckMemeberBox: a toggle (child 0) and a name label (child 1)
    QWidget* row = nullptr;
    QCheckBox* toggle = nullptr;
    QLabel* name = nullptr;
};
MemberRow makeMemberRow(QWidget* parent);

struct VotedClass { // DetailVoteBox
    QWidget* box = nullptr;
    QPushButton* header = nullptr; // a tap toggles the names panel
    QLabel* TitleText = nullptr;
    QLabel* TotalVoteText = nullptr;
    QSlider* VoteSlider = nullptr;
    QLabel* SliderVoteText = nullptr;
    QWidget* NameDisplay = nullptr;
    QWidget* NameDisplayContent = nullptr;
    QLabel* Mark = nullptr;
};
VotedClass makeVoteBox(QWidget* parent);

struct Notice { // MultiPopOut / DownloadPopOut
    QWidget* panel = nullptr;
    QLabel* text = nullptr;
    QPushButton* confirm = nullptr;
    QPushButton* cancel = nullptr; // only in MultiPopOut
};
Notice makeMultiPopOut(QWidget* screen);
Notice makeDownloadPopOut(QWidget* screen);

// Marks a widget for a style rule and re-applies the style sheet to it.
void setStyleRole(QWidget* w, const char* property, const QVariant& value);

} // namespace msgui
} // namespace zuvo
