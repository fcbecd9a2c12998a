#include "StyleSheet.h"
#include <QApplication>
#include <QRegularExpression>
#include <QWidget>

namespace zuvo {

namespace {
QHash<QString, QString> g_scoped;

// "#Name" at the start of a selector, followed by the end, a space, ">" or a pseudo-state.
QString scopeOf(const QString& selector) {
    static const QRegularExpression re(QStringLiteral("^#([A-Za-z_][A-Za-z0-9_]*)(?=$|[\\s>:])"));
    const auto m = re.match(selector);
    return m.hasMatch() ? m.captured(1) : QString();
}
} // namespace

ScopedStyleSheet splitStyleSheet(const QString& qss) {
    static const QRegularExpression comments(QStringLiteral("/\\*.*?\\*/"),
                                             QRegularExpression::DotMatchesEverythingOption);
    QString text = qss;
    text.remove(comments);
    ScopedStyleSheet out;
    qsizetype at = 0;
    for (;;) {
        const qsizetype open = text.indexOf(QLatin1Char('{'), at);
        if (open < 0) break;
        const qsizetype close = text.indexOf(QLatin1Char('}'), open);
        if (close < 0) break;
        const QString body = text.mid(open, close - open + 1);
        // Each selector of a group goes where it can match; its declarations go with it.
        for (const QString& part : text.mid(at, open - at).split(QLatin1Char(','))) {
            const QString selector = part.trimmed();
            if (selector.isEmpty()) continue;
            const QString scope = scopeOf(selector);
            QString& sheet = scope.isEmpty() ? out.global : out.scoped[scope];
            sheet += selector + QLatin1Char(' ') + body + QLatin1Char('\n');
        }
        at = close + 1;
    }
    return out;
}

void installStyleSheet(const QString& qss) {
    const ScopedStyleSheet s = splitStyleSheet(qss);
    g_scoped = s.scoped;
    qApp->setStyleSheet(s.global);
}

void styleScreen(QWidget* root) {
    if (!root || g_scoped.isEmpty()) return;
    for (auto it = g_scoped.cbegin(); it != g_scoped.cend(); ++it) {
        QList<QWidget*> targets = root->findChildren<QWidget*>(it.key());
        if (root->objectName() == it.key()) targets.prepend(root);
        for (QWidget* w : targets)
            w->setStyleSheet(it.value() + w->styleSheet());
    }
}

} // namespace zuvo
