/*
 * Builds the rows of the two activity lists from one shared frame. buildRow lays out a title bar,
 * content and divider in a grid, and calls the function it is given for the leading widget: a
 * narrow stripe for the day list, a date badge for the month list. Texts other than the expand
 * arrow are left empty, to be set through the object names or child order.
 */
#include "ActivityRows.h"
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace zuvo {

namespace {
// The role property is for style sheet rules to match, and the attribute lets a plain QWidget
// paint the background they give it.
QWidget* styled(QWidget* w, const char* name, const char* role) {
    w->setObjectName(QString::fromLatin1(name));
    w->setProperty("role", QString::fromLatin1(role));
    w->setAttribute(Qt::WA_StyledBackground);
    return w;
}

// The shared part of both rows: the title bar and the content below it.
QWidget* buildRow(QWidget* parent, const char* name, QWidget* (*lead)(QWidget*)) {
    auto* row = styled(new QWidget(parent), name, "activityRow");
    auto* grid = new QGridLayout(row);
    grid->setContentsMargins(0, 0, 24, 0);
    grid->setHorizontalSpacing(20);
    grid->setVerticalSpacing(0);
    // Creation order fixes the order of the row's children, whatever their grid position: the
    // leading widget, then divider, title bar and content. Moving these lines would change what a
    // lookup by position finds.
    QWidget* first = lead(row);
    auto* divider = styled(new QWidget(row), "Divider", "divider");
    divider->setFixedHeight(2);
    auto* bar = static_cast<QPushButton*>(styled(new QPushButton(row), "TitleBar", "rowTitle"));
    bar->setFocusPolicy(Qt::StrongFocus);
    // A button is one line tall by default; this one grows with its wrapped title.
    QSizePolicy grow(QSizePolicy::Preferred, QSizePolicy::Minimum);
    grow.setHeightForWidth(true);
    bar->setSizePolicy(grow);
    auto* barRow = new QHBoxLayout(bar);
    barRow->setContentsMargins(0, 16, 0, 16);
    auto* title = new QLabel(bar);
    title->setObjectName(QStringLiteral("Title"));
    title->setProperty("role", "rowTitleText");
    title->setWordWrap(true);
    auto* expand = new QLabel(QStringLiteral("▼"), bar);
    expand->setObjectName(QStringLiteral("Expand"));
    expand->setProperty("role", "expand");
    // Lets clicks on the title or arrow fall through to the button beneath, so the whole bar can
    // be pressed.
    for (QWidget* w : {static_cast<QWidget*>(title), static_cast<QWidget*>(expand)})
        w->setAttribute(Qt::WA_TransparentForMouseEvents);
    barRow->addWidget(title, 1);
    barRow->addWidget(expand, 0, Qt::AlignVCenter);
    auto* content = new QLabel(row);
    content->setObjectName(QStringLiteral("Content"));
    content->setProperty("role", "rowContent");
    content->setWordWrap(true);
    // Shows the text literally; the default format would render text that looks like HTML as
    // markup.
    content->setTextFormat(Qt::PlainText);
    content->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // Spans the title, content and divider rows, so the stripe or badge runs the full height of
    // the row.
    grid->addWidget(first, 0, 0, 3, 1);
    grid->addWidget(bar, 0, 1);
    grid->addWidget(content, 1, 1);
    grid->addWidget(divider, 2, 1);
    // Spare width goes to the text column; the leading widget keeps its fixed width.
    grid->setColumnStretch(1, 1);
    return row;
}

QWidget* accent(QWidget* row) {
    auto* w = styled(new QWidget(row), "Accent", "accent");
    w->setFixedWidth(10);
    return w;
}

QWidget* dateBadge(QWidget* row) {
    auto* badge = styled(new QWidget(row), "DateBadge", "dateBadge");
    badge->setFixedWidth(110);
    auto* col = new QVBoxLayout(badge);
    col->setContentsMargins(0, 12, 0, 12);
    col->setSpacing(0);
    auto* day = new QLabel(badge);
    day->setObjectName(QStringLiteral("DayNumber"));
    day->setProperty("role", "badgeDay");
    day->setAlignment(Qt::AlignCenter);
    auto* weekday = new QLabel(badge);
    weekday->setObjectName(QStringLiteral("Weekday"));
    weekday->setProperty("role", "badgeWeekday");
    weekday->setAlignment(Qt::AlignCenter);
    col->addWidget(day);
    col->addWidget(weekday);
    // Takes up the extra height of a tall row, which keeps the day number and weekday at the top.
    col->addStretch();
    return badge;
}
} // namespace

QWidget* buildActivityBox(QWidget* parent) {
    return buildRow(parent, "ActivityBox", accent);
}
QWidget* buildMonthBox(QWidget* parent) {
    return buildRow(parent, "MonthBox", dateBadge);
}

} // namespace zuvo
