#include "StyleSheet.h"
#include "PhoneStyle.h"
#include <QApplication>
#include <QEvent>
#include <QFont>
#include <QLineEdit>
#include <QPalette>
#include <QPlainTextEdit>
#include <QStringList>
#include <QTextEdit>
#include <QVariant>
#include <QWidget>

namespace zuvo {

namespace {
QHash<QString, QString> g_scoped;
constexpr char kScopedStyled[] = "zuvoScopedStyled";

bool isNameStart(QChar c) {
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || c == u'_';
}
bool isNameChar(QChar c) {
    return isNameStart(c) || (c >= u'0' && c <= u'9');
}

// "#Name" at the start of a selector, followed by the end, a space, ">" or a pseudo-state.
// Scanned by hand: the first screen is styled before anything else needs a regular
// expression, and compiling one costs the start-up time and memory.
QString scopeOf(QStringView selector) {
    if (selector.size() < 2 || selector[0] != u'#' || !isNameStart(selector[1])) return {};
    qsizetype end = 2;
    while (end < selector.size() && isNameChar(selector[end]))
        ++end;
    if (end < selector.size()) {
        const QChar next = selector[end];
        if (!next.isSpace() && next != u'>' && next != u':') return {};
    }
    return selector.mid(1, end - 1).toString();
}

QString withoutComments(const QString& qss) {
    QString out;
    out.reserve(qss.size());
    qsizetype at = 0;
    for (;;) {
        const qsizetype open = qss.indexOf(QLatin1String("/*"), at);
        if (open < 0) break;
        out += QStringView(qss).mid(at, open - at);
        const qsizetype close = qss.indexOf(QLatin1String("*/"), open + 2);
        if (close < 0) return out; // an unclosed comment runs to the end
        at = close + 2;
    }
    out += QStringView(qss).mid(at);
    return out;
}
} // namespace

ScopedStyleSheet splitStyleSheet(const QString& qss) {
    const QString text = withoutComments(qss);
    ScopedStyleSheet out;
    qsizetype at = 0;
    for (;;) {
        const qsizetype open = text.indexOf(QLatin1Char('{'), at);
        if (open < 0) break;
        const qsizetype close = text.indexOf(QLatin1Char('}'), open);
        if (close < 0) break;
        const QStringView body = QStringView(text).mid(open, close - open + 1);
        // Each selector of a group goes where it can match; its declarations go with it.
        for (QStringView part : QStringView(text).mid(at, open - at).split(QLatin1Char(','))) {
            const QStringView selector = part.trimmed();
            if (selector.isEmpty()) continue;
            const QString scope = scopeOf(selector);
            QString& sheet = scope.isEmpty() ? out.global : out.scoped[scope];
            sheet += selector;
            sheet += QLatin1Char(' ');
            sheet += body;
            sheet += QLatin1Char('\n');
        }
        at = close + 1;
    }
    return out;
}

QFont baseFont(const QString& globalSheet) {
    QFont font = QApplication::font();
    // splitStyleSheet writes one rule a line.
    static const QLatin1String head("QWidget {");
    for (QStringView rule : QStringView(globalSheet).split(QLatin1Char('\n'))) {
        if (!rule.startsWith(head) || !rule.endsWith(QLatin1Char('}'))) continue;
        for (QStringView declaration : rule.mid(head.size()).chopped(1).split(QLatin1Char(';'))) {
            const qsizetype colon = declaration.indexOf(QLatin1Char(':'));
            if (colon < 0) continue;
            const QStringView name = declaration.left(colon).trimmed();
            const QStringView value = declaration.mid(colon + 1).trimmed();
            if (name == QLatin1String("font-family")) {
                QStringList families;
                for (QStringView f : value.split(QLatin1Char(',')))
                    families << f.trimmed().toString().remove(QLatin1Char('"'));
                font.setFamilies(families);
            } else if (name == QLatin1String("font-size") && value.endsWith(QLatin1String("px"))) {
                if (const int px = value.chopped(2).toInt(); px > 0) font.setPixelSize(px);
            }
        }
        break;
    }
    return font;
}

void installStyleSheet(const QString& qss) {
    const ScopedStyleSheet s = splitStyleSheet(qss);
    g_scoped = s.scoped;
    // The application font follows the sheet's "QWidget" rule: a widget that lays out text
    // before it is polished (a line edit does, as it is made) then measures with the face
    // the sheet will give it, instead of opening the system's default face as well.
    QApplication::setFont(baseFont(s.global));
    qApp->setStyleSheet(s.global);
}

void styleScreen(QWidget* root) {
    if (!root || g_scoped.isEmpty()) return;
    for (auto it = g_scoped.cbegin(); it != g_scoped.cend(); ++it) {
        QList<QWidget*> targets = root->findChildren<QWidget*>(it.key());
        if (root->objectName() == it.key()) targets.prepend(root);
        for (QWidget* w : targets) {
            // A part built on its own (a picker made on first use) may be styled before its
            // screen is: its rules are given once.
            if (w->property(kScopedStyled).toBool()) continue;
            w->setProperty(kScopedStyled, true);
            w->setStyleSheet(it.value() + w->styleSheet());
        }
    }
}

namespace {
// Text inputs show their placeholder in a grey that reads (4.5:1 on white). The style sheet's
// text colour sets every input's palette, placeholder included (that colour at half strength,
// 2.8:1), and a sheet cannot name the placeholder's own colour: it is set again after it.
class PlaceholderGrey : public QObject {
  public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::PaletteChange && event->type() != QEvent::Polish) return false;
        auto* w = qobject_cast<QWidget*>(watched);
        if (!w || (!qobject_cast<QLineEdit*>(w) && !qobject_cast<QPlainTextEdit*>(w) &&
                   !qobject_cast<QTextEdit*>(w)))
            return false;
        const QColor grey(0x6E, 0x6E, 0x6E);
        QPalette p = w->palette();
        if (p.color(QPalette::PlaceholderText) != grey) {
            p.setColor(QPalette::PlaceholderText, grey);
            w->setPalette(p);
        }
        return false;
    }
};
} // namespace

void installAppLook(const QString& qss) {
    static PlaceholderGrey* placeholders = nullptr;
    if (!placeholders) {
        placeholders = new PlaceholderGrey(qApp);
        qApp->installEventFilter(placeholders);
    }
    QApplication::setStyle(new PhoneStyle);
    installStyleSheet(qss);
    // The deep blue of the palette.
    QPalette palette = QApplication::palette();
    palette.setColor(QPalette::Link, QColor(0x00, 0x64, 0xAB));
    QApplication::setPalette(palette);
}

} // namespace zuvo
