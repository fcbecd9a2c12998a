/*
 * Builds the widget trees for the schedule's lesson buttons, heading cards and rows, without data
 * or click handlers. Each builder makes a styled root, adds children under fixed object names and
 * returns a ProgressPreb that wraps the root together with its Kind. Heading cards also get an
 * event filter on their rows column, which marks the last shown row again whenever that column's
 * layout changes.
 */
#include "ProgressRows.h"
#include "app/ui/Widgets.h"
#include "schedule/ProgressPreb.h"
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace zuvo {

namespace {
// Makes a widget with the two keys used to address it: the object name for lookups and the "role"
// property for style sheet rules. WA_StyledBackground has the background drawn through the style,
// which a bare QWidget may not do by itself.
template <class W> W* part(QWidget* parent, const char* name, const char* role) {
    auto* w = new W(parent);
    w->setObjectName(QString::fromLatin1(name));
    w->setProperty("role", QString::fromLatin1(role));
    w->setAttribute(Qt::WA_StyledBackground);
    return w;
}

// A wrapping label that is transparent to the mouse, so presses and hover reach the button it lies
// on.
QLabel* text(QWidget* parent, const char* name, const char* role) {
    auto* l = part<QLabel>(parent, name, role);
    l->setWordWrap(true);
    l->setAttribute(Qt::WA_TransparentForMouseEvents);
    return l;
}

QLabel* glyph(QWidget* parent, const char* g) {
    auto* l = new QLabel(QString::fromUtf8(g), parent);
    l->setObjectName(QStringLiteral("Arrow"));
    l->setProperty("role", "rowArrow");
    l->setAttribute(Qt::WA_TransparentForMouseEvents);
    return l;
}

// Row buttons grow with their wrapped titles (a button is one line tall by default).
void growWithText(QWidget* b) {
    // The Minimum vertical policy makes the size hint a floor, and height-for-width lets the row
    // ask for more height when a narrow width wraps its title onto further lines.
    QSizePolicy grow(QSizePolicy::Preferred, QSizePolicy::Minimum);
    grow.setHeightForWidth(true);
    b->setSizePolicy(grow);
}

// The divider of a middle row would run into the card's rounded bottom under the card's last
// row: that row's middle-row background is drawn without it.
class CardEnd : public QObject {
  public:
    using QObject::QObject;
    // A LayoutRequest reaches the column when a row is added, removed, shown or hidden, so the
    // marks follow those changes with no call from outside. Returning false lets the column's own
    // layout handle the event too. The cast relies on the filter being installed on widgets only.
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (e->type() == QEvent::LayoutRequest) mark(static_cast<QWidget*>(watched));
        return false;
    }

  private:
    static void mark(QWidget* rows) {
        QList<QWidget*> shown;
        // Children come in creation order, which is taken as the order on screen, so rows must be
        // appended rather than inserted or restacked. isHidden() is asked instead of isVisible()
        // because rows on a page that is not showing yet must still count.
        for (QObject* c : rows->children())
            if (c->isWidgetType() && !static_cast<QWidget*>(c)->isHidden())
                shown << static_cast<QWidget*>(c);
        for (QWidget* r : shown) {
            QWidget* bg =
                r->findChild<QWidget*>(QStringLiteral("NormalBG"), Qt::FindDirectChildrenOnly);
            // With rows A, B and C where C is hidden, B is the end; once C shows, the next pass
            // clears B's mark and sets C's. That is why each shown row is written, not just the
            // last.
            const bool end = r == shown.last();
            if (bg) setStyleProperty(bg, "cardEnd", end);
        }
    }
};

// A heading card: its caption and the column its rows go into.
ProgressPreb* heading(QWidget* parent, ProgressPreb::Kind kind, const char* textName,
                      const char* contentName) {
    auto* card = part<QWidget>(parent, "Heading", "headingCard");
    auto* col = new QVBoxLayout(card);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    col->addWidget(text(card, textName, "headingText"));
    auto* rows = part<QWidget>(card, contentName, "headingRows");
    auto* rowsCol = new QVBoxLayout(rows);
    rowsCol->setContentsMargins(0, 0, 0, 12);
    rowsCol->setSpacing(0);
    // Parented to the column it watches, so the filter is destroyed with it.
    rows->installEventFilter(new CardEnd(rows));
    col->addWidget(rows);
    return new ProgressPreb(card, kind);
}

// Rows of a heading: the middle-row and last-row backgrounds beneath the row's content.
QGridLayout* backgrounds(QWidget* row) {
    // Call this before creating the row's content: everything shares cell 0,0, and widgets created
    // later are stacked on top, so the content must come after both backgrounds.
    auto* grid = new QGridLayout(row);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->addWidget(part<QWidget>(row, "NormalBG", "rowNormalBG"), 0, 0);
    grid->addWidget(part<QWidget>(row, "LastBG", "rowLastBG"), 0, 0);
    return grid;
}
} // namespace

ProgressPreb* buildLessonButton(QWidget* parent) {
    auto* b = part<QPushButton>(parent, "LessonButton", "lessonBtn");
    b->setFocusPolicy(Qt::StrongFocus);
    auto* col = new QVBoxLayout(b);
    // The top margin matches the mark and its spacing below, so the caption sits in the middle
    // whether or not the mark shows (the mark keeps its room while hidden).
    col->setContentsMargins(20, 18, 20, 8);
    col->setSpacing(4);
    auto* label = text(b, "LessonText", "lessonText");
    label->setWordWrap(false);
    label->setAlignment(Qt::AlignCenter);
    col->addWidget(label);
    auto* mark = part<QWidget>(b, "SelectImage", "lessonMark");
    // The mark's 6, the spacing of 4 and the bottom margin of 8 add up to the top margin of 18.
    // Change one and the others must follow, or the caption leaves the middle.
    mark->setFixedHeight(6);
    QSizePolicy keep = mark->sizePolicy();
    keep.setRetainSizeWhenHidden(true);
    mark->setSizePolicy(keep);
    col->addWidget(mark);
    return new ProgressPreb(b, ProgressPreb::Kind::Lesson);
}

ProgressPreb* buildCourseHeading(QWidget* parent) {
    return heading(parent, ProgressPreb::Kind::CourseHeading, "CourseText", "page_Content");
}

ProgressPreb* buildHomeworkHeading(QWidget* parent) {
    return heading(parent, ProgressPreb::Kind::HomeworkHeading, "HomeWordkText",
                   "HomeWordk_page_Content");
}

// The row itself is a plain widget, not a button. Its body stays open to the mouse, unlike the
// review row's, because the sound button inside it has to receive clicks.
ProgressPreb* buildPageRow(QWidget* parent) {
    auto* row = part<QWidget>(parent, "PageRow", "pageRow");
    QGridLayout* grid = backgrounds(row);
    auto* body = new QWidget(row);
    body->setObjectName(QStringLiteral("RowBody"));
    auto* line = new QHBoxLayout(body);
    line->setSpacing(12);
    line->addWidget(text(body, "PageText", "rowText"), 1);
    auto* sound = part<QPushButton>(body, "SelectAudioBtn", "soundBtn");
    sound->setText(QStringLiteral("♪"));
    sound->setFixedSize(88, 88);
    sound->setFocusPolicy(Qt::StrongFocus);
    line->addWidget(sound, 0, Qt::AlignVCenter);
    grid->addWidget(body, 0, 0);
    return new ProgressPreb(row, ProgressPreb::Kind::PageRow);
}

ProgressPreb* buildReviewButton(QWidget* parent) {
    auto* b = part<QPushButton>(parent, "ReviewButton", "reviewRow");
    b->setFocusPolicy(Qt::StrongFocus);
    growWithText(b);
    QGridLayout* grid = backgrounds(b);
    auto* body = new QWidget(b);
    body->setObjectName(QStringLiteral("RowBody"));
    // The body covers the whole button, so it and its children let the pointer through to the
    // button.
    body->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* line = new QHBoxLayout(body);
    line->setContentsMargins(63, 16, 24, 16);
    line->addWidget(text(body, "PageText", "rowText"), 1);
    line->addWidget(glyph(body, "›"));
    grid->addWidget(body, 0, 0);
    return new ProgressPreb(b, ProgressPreb::Kind::ReviewButton);
}

// Has no NormalBG or LastBG, so CardEnd finds nothing to mark on it.
ProgressPreb* buildGameRow(QWidget* parent) {
    auto* b = part<QPushButton>(parent, "GameRow", "gameRow");
    b->setFocusPolicy(Qt::StrongFocus);
    growWithText(b);
    auto* line = new QHBoxLayout(b);
    line->setContentsMargins(32, 16, 24, 16);
    line->addWidget(text(b, "GameText", "rowText"), 1);
    line->addWidget(glyph(b, "›"));
    return new ProgressPreb(b, ProgressPreb::Kind::GameRow);
}

ProgressPreb* buildSelectAudioRow(QWidget* parent) {
    auto* b = part<QPushButton>(parent, "SelectAudioRow", "chooserRow");
    b->setFocusPolicy(Qt::StrongFocus);
    growWithText(b);
    auto* line = new QHBoxLayout(b);
    line->setContentsMargins(24, 12, 24, 12);
    line->addWidget(glyph(b, "▶"));
    line->addWidget(text(b, "AudioNameText", "rowText"), 1);
    return new ProgressPreb(b, ProgressPreb::Kind::SelectAudioRow);
}

} // namespace zuvo
