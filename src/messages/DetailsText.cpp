#include "DetailsManager.h"
#include "DetailsShared.h"
#include "app/Texts.h"
#include "app/ui/ZLabel.h"
#include "ui/MessageTemplates.h"
#include <QLabel>
#include <QTextLayout>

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

QString DetailsManager::TopicShorten(const QFont& font, const QRect& box, bool wrap,
                                     const QString& OriTopic) {
    if (OriTopic.isEmpty()) return OriTopic;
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
