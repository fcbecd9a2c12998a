/*
 * Builds the widgets of the messages screen: self-painted rows, the lines of an opened message,
 * and two overlay notices. The row classes hold only display state, and their setters store a
 * value and schedule a repaint that draws from it. The make functions create child widgets under
 * the given parent, which owns them through Qt, and hand back raw pointers, grouped in a struct
 * where a line has several parts. Object names and the "role" property set here are what outside
 * style rules and lookups can select on. Pictures are built once on first use, so the GUI
 * application must already exist.
 */
#include "MessageTemplates.h"
#include "app/Texts.h"
#include "app/ui/Icons.h"
#include "app/ui/SetLanguage.h"
#include "app/ui/Widgets.h"
#include "app/ui/ZLabel.h"
#include "platform/Media.h"
#include "platform/Platform.h"
#include <QCheckBox>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScrollArea>
#include <QSlider>
#include <QStyle>
#include <QStyleOption>
#include <QVBoxLayout>
#include <algorithm>

namespace zuvo {

MarkDot::MarkDot(QWidget* parent) : QWidget(parent) {
    setFixedSize(28, 28);
    // Clicks pass through the dot to the widget beneath it, so it can sit on something clickable
    // without leaving a dead spot.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

// Insets the circle by 4 px on each side, giving a 20 px dot in the 28 px widget; the spare border
// leaves room for smoothed edges.
void MarkDot::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(m_color);
    p.drawEllipse(rect().adjusted(4, 4, -4, -4));
}

// Replaces QLabel's painting altogether, because QLabel would clip at its contents rectangle.
// TextDontClip lets the end of the text run into the right margin. The label's own alignment, word
// wrap and pixmap have no effect here: the text is one line, left-aligned and vertically centred.
void TitleLabel::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setPen(palette().color(QPalette::WindowText));
    p.setFont(font());
    p.drawText(contentsRect(),
               int(Qt::AlignLeft | Qt::AlignVCenter | Qt::TextDontClip | Qt::TextSingleLine),
               text());
}

namespace {
// A message row's boxes: margins 24 / 16, a picture of 80 and a mark of 28, 24 apart; the
// title's last 44 px are room for a shortened title's "...".
constexpr int RowMargin = 24, RowPictureSize = 80, RowMarkSize = 28, RowGap = 24,
              RowTitleEnd = 44, RowLineGap = 6;
} // namespace

MessageRow::MessageRow(QWidget* parent) : QAbstractButton(parent) {}

// The least width that holds the fixed boxes with no room for text: 48 + 80 + 48 + 28 = 204 px.
// The layout is expected to stretch the row well beyond that.
QSize MessageRow::sizeHint() const {
    return {RowMargin * 2 + RowPictureSize + RowGap * 2 + RowMarkSize, msgui::RowHeight};
}

// Stores the text as given and does not shorten it. A caller with a long title must cut it to
// titleRect() first, since painting does not clip the title.
void MessageRow::setTitle(const QString& t) {
    m_title = t;
    update();
}
void MessageRow::setDate(const QString& d) {
    m_date = d;
    update();
}
void MessageRow::setPicture(const QPixmap& pm) {
    m_picture = pm;
    update();
}
void MessageRow::setMarkColor(const QColor& c) {
    m_mark = c;
    update();
}

// Starts from the row's own font, so the date follows its family and weight and differs only in
// pixel size.
QFont MessageRow::dateFont() const {
    QFont f = font();
    f.setPixelSize(m_datePixelSize);
    return f;
}

// Static, so a caller can work out the space for a title without having a row. At width 720, x is
// 24 + 80 + 24 = 128 and right is 720 - 24 - 28 - 24 - 44 = 600, leaving 472 px. Title and date
// are centred as one block: with heights 40 and 30 the block is 76 tall and starts at (148 - 76) /
// 2 = 36. The vertical position uses RowHeight, not the real height, so it matches only rows kept
// at that height.
QRect MessageRow::titleRect(int width, const QFont& titleFont, const QFont& dateFont) {
    const int x = RowMargin + RowPictureSize + RowGap;
    const int right = width - RowMargin - RowMarkSize - RowGap - RowTitleEnd;
    const int titleH = QFontMetrics(titleFont).height();
    const int textsH = titleH + RowLineGap + QFontMetrics(dateFont).height();
    // Below a row width of 258 the remaining space falls under 10 px or goes negative; the floor
    // of 10 keeps the rectangle valid.
    return QRect(x, (msgui::RowHeight - textsH) / 2, std::max(10, right - x), titleH);
}

// Paints back to front: the panel comes first because it would cover anything drawn before it. The
// title's place comes from the same titleRect() that callers can query, so text shortened to that
// rectangle matches what is drawn.
void MessageRow::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // The panel as the style sheet gives it, pressed or not.
    QStyleOption panel;
    panel.initFrom(this);
    // initFrom() fills in general widget state such as enabled and focus but knows nothing of a
    // button being held down, so that is added here; without it the style could not show a pressed
    // look.
    panel.state |= isDown() ? QStyle::State_Sunken : QStyle::State_Raised;
    style()->drawPrimitive(QStyle::PE_Widget, &panel, &p, this);
    p.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    const int h = height();
    // Scales whatever picture was set to 80 x 80, without keeping its proportions, so pictures
    // should be square. A null pixmap simply draws nothing.
    p.drawPixmap(QRect(RowMargin, (h - RowPictureSize) / 2, RowPictureSize, RowPictureSize),
                 m_picture);
    const QFont df = dateFont();
    const QRect title = titleRect(width(), font(), df);
    p.setFont(font());
    p.setPen(palette().color(QPalette::ButtonText));
    p.drawText(title,
               int(Qt::AlignLeft | Qt::AlignVCenter | Qt::TextDontClip | Qt::TextSingleLine),
               m_title);
    // QRect::bottom() is the last row inside the rectangle, hence the + 1 before the gap: a title
    // from 36 to 75 puts the date at 82. The date gets the 44 px kept free after the title, as it
    // is clipped to its rectangle and has no "..." to leave room for. At width 720 it ends at 128
    // + 516 = 644, 24 px before the mark's box.
    const QRect date(title.x(), title.bottom() + 1 + RowLineGap, title.width() + RowTitleEnd,
                     QFontMetrics(df).height());
    p.setFont(df);
    p.setPen(m_dateColor);
    p.drawText(date, int(Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine), m_date);
    p.setPen(Qt::NoPen);
    p.setBrush(m_mark);
    const QRect mark(width() - RowMargin - RowMarkSize, (h - RowMarkSize) / 2, RowMarkSize,
                     RowMarkSize);
    // The same 4 px inset as in MarkDot, so both draw a dot of equal size.
    p.drawEllipse(mark.adjusted(4, 4, -4, -4));
}

namespace msgui {

namespace {
// Draws a 96 px rounded tile with a 60 px icon centred on it: 18 + 60 + 18 = 96. The tile is
// larger than the 80 px at which a row shows it, so it is scaled down rather than up.
QPixmap roundIcon(const QColor& fill, const QColor& ink, Icon icon) {
    QPixmap pm(96, 96);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawRoundedRect(QRectF(0, 0, 96, 96), 28, 28);
    p.drawPixmap(QRectF(18, 18, 60, 60), drawIcon(icon, ink, 60, 1.0), QRectF(0, 0, 60, 60));
    return pm;
}

// Without a role the property stays unset, and only the object name distinguishes the label for
// style rules. The name is read as Latin-1, so it must be plain ASCII or Latin-1 text.
QLabel* label(QWidget* parent, const char* name, const char* role = nullptr) {
    auto* l = new QLabel(parent);
    l->setObjectName(QString::fromLatin1(name));
    if (role) l->setProperty("role", role);
    return l;
}

// The caption is not set directly: the button and its English, Traditional and Simplified Chinese
// texts go to a SetLanguage object. Nothing is connected to the click; that is left to the caller.
QPushButton* localisedButton(QWidget* parent, const char* name, const QString& en,
                             const QString& tw, const QString& cn, const char* role = nullptr) {
    auto* b = new QPushButton(parent);
    b->setObjectName(QString::fromLatin1(name));
    if (role) b->setProperty("role", role);
    new SetLanguage(b, en, tw, cn);
    return b;
}

QWidget* card(QWidget* parent, const char* name, const char* role = "card") {
    auto* w = new QWidget(parent);
    w->setObjectName(QString::fromLatin1(name));
    w->setProperty("role", role);
    // Asks Qt to draw the background from the style, so a bare container can show the panel that
    // its role is given.
    w->setAttribute(Qt::WA_StyledBackground);
    return w;
}

// Builds the part both notices share: a hidden panel with one card centred vertically by the equal
// stretches above and below it. Only panel and text are filled in; the callers add buttons to the
// card and set those pointers. The panel gets no geometry here, so whoever shows it must also size
// it over the screen.
Notice overlay(QWidget* screen, const char* name, const QString& en, const QString& tw,
               const QString& cn) {
    Notice n;
    n.panel = new QWidget(screen);
    n.panel->setObjectName(QString::fromLatin1(name));
    n.panel->setProperty("role", "wait");
    n.panel->setAttribute(Qt::WA_StyledBackground);
    auto* outer = new QVBoxLayout(n.panel);
    outer->setContentsMargins(60, 0, 60, 0);
    QWidget* c = card(n.panel, "NoticeCard");
    auto* col = new QVBoxLayout(c);
    col->setContentsMargins(40, 48, 40, 40);
    col->setSpacing(32);
    n.text = label(c, "NoticeText");
    n.text->setWordWrap(true);
    n.text->setAlignment(Qt::AlignCenter);
    new SetLanguage(n.text, en, tw, cn);
    col->addWidget(n.text);
    outer->addStretch();
    outer->addWidget(c);
    outer->addStretch();
    n.panel->hide();
    return n;
}
} // namespace

// The static pixmap is drawn on the first call and then returned as an implicitly shared copy, so
// a long list of rows holds one set of pixels. The other picture functions work the same way.
QPixmap messagePicture() {
    static const QPixmap pm =
        roundIcon(QColor(0xFF, 0xE4, 0xCC), QColor(0xF5, 0x65, 0x11), Icon::Messages);
    return pm;
}

QPixmap schoolPicture() {
    static const QPixmap pm =
        roundIcon(QColor(0xE0, 0xF0, 0xFC), QColor(0x00, 0x86, 0xE5), Icon::School);
    return pm;
}

// The behaviour's red marks a pinned row: a red pin on a light tile.
QPixmap pinnedPicture() {
    static const QPixmap pm =
        roundIcon(QColor(0xFF, 0xE8, 0xE8), QColor(0xFF, 0x00, 0x00), Icon::Pin);
    return pm;
}

QPixmap pullPicture() {
    static const QPixmap pm = [] {
        QPixmap p(100, 100);
        p.fill(Qt::transparent);
        QPainter g(&p);
        g.setRenderHint(QPainter::Antialiasing);
        g.setPen(QPen(QColor(0xF5, 0x65, 0x11), 10, Qt::SolidLine, Qt::RoundCap));
        // Qt measures arcs in sixteenths of a degree, counterclockwise from three o'clock. This
        // one starts at the top (90°) and runs 300° to 390°, that is 30°, leaving a 60° gap at the
        // upper right.
        g.drawArc(QRectF(15, 15, 70, 70), 90 * 16, 300 * 16);
        g.setBrush(QColor(0xF5, 0x65, 0x11));
        g.setPen(Qt::NoPen);
        // The arrowhead stands on the arc's start at the top, about (50, 15), and points right
        // into the gap, so the ring reads as turning clockwise.
        g.drawPolygon(QPolygonF({QPointF(50, 2), QPointF(68, 16), QPointF(50, 30)}));
        return p;
    }();
    return pm;
}

MessageRow* makeMessageRow(QWidget* parent) {
    auto* row = new MessageRow(parent);
    row->setObjectName(QStringLiteral("messageContainer"));
    row->setProperty("role", "row");
    row->setFixedHeight(RowHeight);
    row->setPicture(messagePicture());
    return row;
}

// The label is a child of the list's parent, not of the list, so it does not scroll with the
// content. The list must therefore already have a parent, or the label would become a separate
// window. Being created after the list, it stacks above it. It starts hidden, and the caller sets
// its place and size, to which the picture scales.
QLabel* makePullIndicator(QScrollArea* list) {
    QLabel* l = label(list->parentWidget(), "PullIndicator");
    l->setPixmap(pullPicture());
    l->setScaledContents(true);
    l->setAttribute(Qt::WA_TransparentForMouseEvents);
    l->hide();
    return l;
}

QLabel* makeContentLine(QWidget* parent) {
    QLabel* l = label(parent, "DetailContent", "detailText");
    // Plain text keeps message content literal: "<b>" appears as typed, where QLabel's automatic
    // detection could take it for markup.
    l->setTextFormat(Qt::PlainText);
    l->setWordWrap(true);
    l->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return l;
}

ZLabel* makeMeshLine(QWidget* parent) {
    auto* l = new ZLabel(parent);
    l->setObjectName(QStringLiteral("DetailContent_Mesh"));
    l->setProperty("role", "detailText");
    l->setWordWrap(true);
    return l;
}

QLabel* makeImageLine(QWidget* parent) {
    QLabel* l = label(parent, "DetailImage", "detailImage");
    l->setAlignment(Qt::AlignCenter);
    l->setScaledContents(true);
    // The height stays 0, so the line takes no space until the caller has an image and sets one.
    // Contents are stretched to the box, so the height must follow the image's proportions: a 980
    // x 700 image needs 490 * 700 / 980 = 350.
    l->setFixedSize(490, 0);
    return l;
}

QPushButton* makeAudioLine(QWidget* parent) {
    return localisedButton(parent, "DetailAudio", QStringLiteral("▶  Play the sound"),
                           QStringLiteral("▶  播放聲音"), QStringLiteral("▶  播放声音"),
                           "attachment");
}

// The caption is the same for every document; the file name travels only as the "fileName"
// property, which a click handler can read back from the button. The page icon is drawn once and
// shared by all these buttons.
QPushButton* makeDocumentLine(QWidget* parent, const QString& fileName) {
    auto* b = new QPushButton(parent);
    b->setObjectName(QStringLiteral("DetailWord"));
    b->setProperty("role", "attachment");
    b->setProperty("fileName", fileName);
    static const QPixmap icon = [] {
        QPixmap pm(48, 48);
        pm.fill(Qt::transparent);
        QPainter p(&pm);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(QColor(0x00, 0x86, 0xE5), 4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPolygon(QPolygonF(
            {QPointF(10, 4), QPointF(30, 4), QPointF(40, 14), QPointF(40, 44), QPointF(10, 44)}));
        for (int y : {20, 28, 36})
            p.drawLine(QPointF(17, y), QPointF(33, y));
        return pm;
    }();
    b->setIcon(QIcon(icon));
    b->setIconSize(QSize(40, 40));
    new SetLanguage(b, QStringLiteral("Open the document"), QStringLiteral("開啟文件"),
                    QStringLiteral("打开文件"));
    return b;
}

QWidget* makeSeparator(QWidget* parent) {
    QWidget* w = card(parent, "DetailLine", "separator");
    w->setFixedHeight(2);
    return w;
}

QPushButton* makeSendButton(QWidget* parent) {
    return localisedButton(parent, "DetailSendBtn", QStringLiteral("Send my answer"),
                           QStringLiteral("送出投票"), QStringLiteral("送出投票"));
}

QPushButton* makeVoteButton(QWidget* parent) {
    return localisedButton(parent, "DetailVoteBtn", QStringLiteral("Who voted"),
                           QStringLiteral("投票名單"), QStringLiteral("投票名单"), "flat");
}

ZLabel* makeDateLine(QWidget* parent) {
    auto* l = new ZLabel(parent);
    l->setObjectName(QStringLiteral("DetailVoteExpiredDate"));
    l->setProperty("role", "surveyDate");
    l->setWordWrap(true);
    return l;
}

QLabel* makeNameTag(QWidget* parent) {
    QLabel* l = label(parent, "NameTag", "nameTag");
    l->setTextFormat(Qt::PlainText);
    l->setAlignment(Qt::AlignCenter);
    return l;
}

// Stacks the parts by fixed geometry instead of a layout, because they overlap: player at the
// bottom, then the two signs, then a button over the whole area that takes the taps. Needs the
// platform's media service to be in place, as the player is created and used at once. The line
// starts with the play sign visible, the loading sign hidden and the button disabled, so the
// caller must enable it once a tap can do something.
VideoLine makeVideoLine(QWidget* parent) {
    VideoLine v;
    v.line = card(parent, "DetailVideo", "video");
    v.line->setFixedSize(VideoWidth, VideoHeight);
    v.player = platform().media->createVideoPlayer(v.line);
    v.player->setObjectName(QStringLiteral("VideoPlayer"));
    v.player->setGeometry(0, 0, VideoWidth, VideoHeight);
    v.loadingSign = label(v.line, "LoadingSign", "videoSign");
    new SetLanguage(v.loadingSign, QStringLiteral("Loading…"), QStringLiteral("載入中…"),
                    QStringLiteral("载入中…"));
    v.loadingSign->setAlignment(Qt::AlignCenter);
    v.loadingSign->setGeometry(0, 0, VideoWidth, VideoHeight);
    v.loadingSign->hide();
    v.playSign = label(v.line, "PlaySign", "playSign");
    v.playSign->setText(QStringLiteral("▶"));
    v.playSign->setAlignment(Qt::AlignCenter);
    // Centres the 120 px sign in the 640 x 360 area, at (260, 120).
    v.playSign->setGeometry((VideoWidth - 120) / 2, (VideoHeight - 120) / 2, 120, 120);
    v.button = new QPushButton(v.line);
    v.button->setObjectName(QStringLiteral("VideoButton"));
    v.button->setProperty("role", "overlay");
    v.button->setGeometry(0, 0, VideoWidth, VideoHeight);
    new SetLanguage(v.button, {}, {}, {});
    v.button->setAccessibleName(
        tr3(QStringLiteral("Video"), QStringLiteral("影片"), QStringLiteral("视频")));
    v.button->setEnabled(false);
    for (QWidget* w : {static_cast<QWidget*>(v.loadingSign), static_cast<QWidget*>(v.playSign)})
        w->setAttribute(Qt::WA_TransparentForMouseEvents);
    v.button->raise();
    return v;
}

ReplyField makeReplyField(QWidget* parent) {
    ReplyField f;
    f.line = card(parent, "DetailField", "replyField");
    auto* lay = new QHBoxLayout(f.line);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(16);
    f.input = new QLineEdit(f.line);
    f.input->setObjectName(QStringLiteral("ReplyInput"));
    f.input->setPlaceholderText(tr3(QStringLiteral("Write a reply…"), QStringLiteral("寫下回覆…"),
                                    QStringLiteral("写下回复…")));
    f.send = localisedButton(f.line, "ReplySend", QStringLiteral("Reply"), QStringLiteral("回覆"),
                             QStringLiteral("回复"));
    // Stretch 1 gives all spare width to the input, while the send button keeps its natural width.
    lay->addWidget(f.input, 1);
    lay->addWidget(f.send);
    return f;
}

// One template for two uses. With input it has a 24 px left margin and a reply line; without, the
// margin is 72, indenting the box by 48 px, and the input pointer stays null, so callers must
// check it or know which kind they asked for.
ReplyBox makeReplyBox(QWidget* parent, bool withInput) {
    ReplyBox r;
    r.box = card(parent, withInput ? "DetailMessage" : "DetailReplied",
                 withInput ? "replyBox" : "answerBox");
    auto* grid = new QGridLayout(r.box);
    grid->setContentsMargins(withInput ? 24 : 72, 20, 24, 20);
    grid->setHorizontalSpacing(20);
    grid->setVerticalSpacing(8);
    r.photo = label(r.box, "Photo");
    r.photo->setFixedSize(PhotoSize, PhotoSize);
    r.photo->setScaledContents(true);
    r.name = label(r.box, "NameText", "replyName");
    r.name->setTextFormat(Qt::PlainText);
    r.date = label(r.box, "DateText", "secondary");
    r.date->setTextFormat(Qt::PlainText);
    r.text = label(r.box, "ContentText", "detailText");
    r.text->setTextFormat(Qt::PlainText);
    r.text->setWordWrap(true);
    auto* head = new QHBoxLayout;
    head->addWidget(r.name);
    head->addStretch();
    head->addWidget(r.date);
    // The photo spans both text rows and is held at the top, so a long text grows downwards beside
    // it without moving it.
    grid->addWidget(r.photo, 0, 0, 2, 1, Qt::AlignTop);
    grid->addLayout(head, 0, 1);
    grid->addWidget(r.text, 1, 1);
    if (withInput) {
        r.input = new QLineEdit(r.box);
        r.input->setObjectName(QStringLiteral("ReplyInput"));
        grid->addWidget(r.input, 2, 1);
        // The input starts hidden and takes no space in the grid until the caller shows it.
        r.input->hide();
    }
    grid->setColumnStretch(1, 1);
    return r;
}

// The "single" property only records on the checkbox whether one choice is allowed, for styling or
// lookup. Nothing here makes the options exclude each other; that is up to the caller.
OptionLine makeOptionLine(QWidget* parent, bool single) {
    OptionLine o;
    o.line = card(parent, "DetailCheckBox", "option");
    o.toggle = new QCheckBox(o.line); // first child: renamed after the option's id
    o.toggle->setProperty("single", single);
    o.title = label(o.line, "OptionText", "optionText");
    o.title->setTextFormat(Qt::PlainText);
    o.title->setWordWrap(true);
    // A tap on the text goes to the line widget behind it, not to the checkbox, so the caller has
    // to handle taps on the line for the text to toggle the option.
    o.title->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* lay = new QHBoxLayout(o.line);
    lay->setContentsMargins(24, 12, 24, 12);
    lay->setSpacing(20);
    lay->addWidget(o.toggle);
    lay->addWidget(o.title, 1);
    o.line->setMinimumHeight(96);
    return o;
}

// Builds a header button showing a title, counts and a bar, with a names panel below it. The panel
// is left visible and its grid empty: the caller adds the name tags, sets the initial open or
// closed state and connects the header's click.
VotedClass makeVoteBox(QWidget* parent) {
    VotedClass v;
    v.box = card(parent, "DetailVoteBox", "option");
    auto* col = new QVBoxLayout(v.box);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    v.header = new QPushButton(v.box);
    v.header->setObjectName(QStringLiteral("VoteHeader"));
    v.header->setProperty("role", "voteHeader");
    auto* grid = new QGridLayout(v.header);
    grid->setContentsMargins(24, 16, 24, 16);
    v.TitleText = label(v.header, "TitleText", "optionText");
    v.TitleText->setTextFormat(Qt::PlainText);
    v.TotalVoteText = label(v.header, "TotalVoteText", "voteCount");
    v.VoteSlider = new QSlider(Qt::Horizontal, v.header);
    v.VoteSlider->setObjectName(QStringLiteral("VoteSlider"));
    // The slider serves as a read-only bar for the share of votes, so the user must not be able to
    // drag it.
    v.VoteSlider->setEnabled(false);
    v.SliderVoteText = label(v.header, "SliderVoteText", "secondary");
    v.Mark = label(v.header, "Mark", "secondary");
    v.Mark->setText(QStringLiteral("▾"));
    grid->addWidget(v.TitleText, 0, 0);
    grid->addWidget(v.TotalVoteText, 0, 1, Qt::AlignRight);
    grid->addWidget(v.VoteSlider, 1, 0);
    grid->addWidget(v.SliderVoteText, 1, 1, Qt::AlignRight);
    grid->addWidget(v.Mark, 0, 2, 2, 1, Qt::AlignVCenter);
    // Lets taps anywhere on the header reach the button itself. This has to come after all the
    // header's children exist, since findChildren() sees only those present; a child added later
    // would need the attribute set separately.
    for (QWidget* w : v.header->findChildren<QWidget*>())
        w->setAttribute(Qt::WA_TransparentForMouseEvents);
    // A push button takes its size hint from its own text and icon, not from a layout placed
    // inside it, so without this minimum the two rows would be squeezed.
    v.header->setMinimumHeight(120);
    v.NameDisplay = new QWidget(v.box);
    v.NameDisplay->setObjectName(QStringLiteral("NameDisplay"));
    auto* nd = new QVBoxLayout(v.NameDisplay);
    nd->setContentsMargins(24, 0, 24, 16);
    v.NameDisplayContent = new QWidget(v.NameDisplay);
    v.NameDisplayContent->setObjectName(QStringLiteral("NameDisplayContent"));
    auto* tags = new QGridLayout(v.NameDisplayContent);
    tags->setContentsMargins(0, 0, 0, 0);
    tags->setSpacing(12);
    nd->addWidget(v.NameDisplayContent);
    col->addWidget(v.header);
    col->addWidget(v.NameDisplay);
    return v;
}

// Adds two equally wide buttons below the question. Neither is connected, not even to close the
// notice, so the caller must hide the panel on both paths.
Notice makeMultiPopOut(QWidget* screen) {
    Notice n = overlay(screen, "MultiPopOut", QStringLiteral("Send this reply?"),
                       QStringLiteral("確定送出這則回覆？"), QStringLiteral("确定发送这则回复？"));
    auto* c = n.text->parentWidget();
    auto* row = new QHBoxLayout;
    row->setSpacing(24);
    n.cancel = localisedButton(c, "CancelButton", QStringLiteral("Cancel"), QStringLiteral("取消"),
                               QStringLiteral("取消"), "secondaryButton");
    n.confirm = localisedButton(c, "ConfirmButton", QStringLiteral("Send"), QStringLiteral("送出"),
                                QStringLiteral("发送"));
    row->addWidget(n.cancel, 1);
    row->addWidget(n.confirm, 1);
    // The cast relies on overlay() giving the card a QVBoxLayout; changing the layout type there
    // would make it invalid.
    static_cast<QVBoxLayout*>(c->layout())->addLayout(row);
    return n;
}

Notice makeDownloadPopOut(QWidget* screen) {
    Notice n = overlay(screen, "DownloadPopOut", {}, {}, {});
    n.confirm = localisedButton(n.text->parentWidget(), "DownloadOk", QStringLiteral("OK"),
                                QStringLiteral("確定"), QStringLiteral("确定"));
    n.text->parentWidget()->layout()->addWidget(n.confirm);
    // OK closes the notice by itself, so callers only need to set the text and show the panel. The
    // cancel pointer stays null for this notice.
    QObject::connect(n.confirm, &QPushButton::clicked, n.panel, &QWidget::hide);
    return n;
}

// For changing a property on a widget already styled: style sheet rules that test properties are
// not matched again when a value changes. The make functions can use plain setProperty() because
// their widgets are new and not yet styled.
void setStyleRole(QWidget* w, const char* property, const QVariant& value) {
    setStyleProperty(w, property, value);
}

MemberRow makeMemberRow(QWidget* parent) {
    MemberRow m;
    m.row = new QWidget(parent);
    m.row->setProperty("role", "chooserRow");
    m.row->setMinimumHeight(88);
    auto* lay = new QHBoxLayout(m.row);
    lay->setContentsMargins(16, 0, 16, 0);
    lay->setSpacing(20);
    // The toggle is created before the name so that it is child 0 and the name child 1; code that
    // finds them by position depends on this order.
    m.toggle = new QCheckBox(m.row);
    m.toggle->setObjectName(QStringLiteral("MemberToggle"));
    m.toggle->setProperty("role", "toggle");
    m.name = label(m.row, "MemberName", "rowText");
    m.name->setTextFormat(Qt::PlainText);
    lay->addWidget(m.toggle);
    lay->addWidget(m.name, 1);
    return m;
}

} // namespace msgui
} // namespace zuvo
