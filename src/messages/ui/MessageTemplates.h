#pragma once
// Row and detail-line templates of the messages screen, and its two notices. Layout only:
// the controllers fill and wire them.
#include <QColor>
#include <QLabel>
#include <QPixmap>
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

// messageContainer: a button with the picture "RowPicture" and the children "TitleText",
// "DateText" and "Mark".
QPushButton* makeMessageRow(QWidget* parent);
constexpr int RowHeight = 148;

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
