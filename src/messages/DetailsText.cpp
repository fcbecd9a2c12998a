#include "DetailsManager.h"
#include "DetailsShared.h"
#include "app/Texts.h"
#include "app/ui/ZLabel.h"
#include "ui/MessageTemplates.h"
#include <QLabel>
#include <QFontMetrics>
#include <QTextLayout>
#include <algorithm>

namespace zuvo {

using namespace detail_lines;

// ---- text functions -------------------------------------------------------------------------

QString DetailsManager::SplitDate(const QString& rawDate) {
    return datePart(rawDate);
}

QString DetailsManager::TopicDeleteSpace(const QString& OriTopic, bool addPrefix) {
    qsizetype i = 0;
    while (i < OriTopic.size() && OriTopic.at(i) == QLatin1Char(' '))
        ++i;
    QString topic = OriTopic.mid(i);
    if (addPrefix) {
        const int lang = sessionLanguage();
        const QString mark = lang == 0   ? QStringLiteral("【Survey】")
                             : lang == 1 ? QStringLiteral("【問卷】")
                                         : QStringLiteral("【问卷】");
        topic.prepend(mark);
    }
    return topic;
}

QString DetailsManager::TopicShorten(const QLabel* textComponent, const QString& OriTopic) {
    if (!textComponent) return OriTopic;
    return TopicShorten(textComponent->font(), textComponent->contentsRect(),
                        textComponent->wordWrap(), OriTopic);
}

namespace {
// How much of a one-line title is laid out: far more than the box can show, so the line breaks
// where it would in the whole title, but not the whole of a long title (shaping is most of the
// cost of a list row).
qsizetype oneLinePrefix(const QFont& font, const QRect& box, const QString& text) {
    const int narrowest = std::max(1, QFontMetrics(font).averageCharWidth() / 2);
    qsizetype n = box.width() / narrowest + 16;
    if (n >= text.size()) return text.size();
    if (text.at(n - 1).isHighSurrogate()) ++n;
    return n;
}
} // namespace

QString DetailsManager::TopicShorten(const QFont& font, const QRect& box, bool wrap,
                                     const QString& OriTopic) {
    if (OriTopic.isEmpty()) return OriTopic;
    if (!wrap) {
        const qsizetype n = oneLinePrefix(font, box, OriTopic);
        if (n < OriTopic.size()) {
            const QString shown = TopicShorten(font, box, false, OriTopic.left(n));
            // Cut well inside the prefix: the same cut as in the whole title.
            if (shown.size() - 3 + 8 <= n && shown.endsWith(QLatin1String("...")))
                return OriTopic.left(shown.size() - 3) + QStringLiteral("...");
        }
    }
    QTextLayout layout(OriTopic, font);
    QTextOption option;
    option.setWrapMode(wrap ? QTextOption::WrapAtWordBoundaryOrAnywhere
                            : QTextOption::WrapAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    qsizetype visible = 0;
    qreal y = 0;
    for (int lines = 0;; ++lines) {
        QTextLine line = layout.createLine();
        if (!line.isValid()) break;
        line.setLineWidth(box.width());
        // A one-line label shows its first line whatever its height; a wrapping one the lines
        // that fit.
        if (wrap ? y + line.height() > box.height() : lines >= 1) break;
        y += line.height();
        visible = line.textStart() + line.textLength();
    }
    layout.endLayout();
    if (visible > 0 && visible < OriTopic.size())
        return OriTopic.left(visible) + QStringLiteral("...");
    return OriTopic;
}

QString DetailsManager::AnchorsToLinks(QString content) {
    content.replace(QStringLiteral("<a href="), QStringLiteral("<link="));
    content.replace(QStringLiteral("</a>"), QStringLiteral("</link>"));
    return content;
}

QLabel* DetailsManager::InitDetailContent(QWidget* Container, const QString& text) {
    QLabel* l = msgui::makeContentLine(Container);
    l->setText(QString(text).replace(QStringLiteral("\\n"), QStringLiteral("\n")));
    addLine(Container, l);
    return l;
}

ZLabel* DetailsManager::InitDetailContent_Mesh(QWidget* Container, const QString& text) {
    ZLabel* l = msgui::makeMeshLine(Container);
    l->setStoredText(QString(text).replace(QStringLiteral("\\n"), QStringLiteral("\n")));
    addLine(Container, l);
    return l;
}

QWidget* DetailsManager::InitDetailLine(QWidget* Container) {
    QWidget* line = msgui::makeSeparator(Container);
    addLine(Container, line);
    return line;
}

} // namespace zuvo
