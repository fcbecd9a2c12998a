/*
 * Turns stored text with colour and link tags into the HTML a QLabel draws, and opens the links
 * tapped in it. setStoredText() keeps the source and passes it through toHtml(), which darkens tag
 * colours with shownColour(); links() runs the same conversion again just to collect the
 * addresses. A tap reaches activateLink() through QLabel's signal, and isWebAddress() decides
 * there whether the platform's device opens it.
 */
#include "ZLabel.h"
#include "platform/Platform.h"
#include <QRegularExpression>
#include <QUrl>
#include <cmath>

namespace zuvo {

ZLabel::ZLabel(QWidget* parent) : QLabel(parent) {
    setTextFormat(Qt::RichText);
    // With this off QLabel opens nothing itself and emits linkActivated instead, so a tap passes
    // the address check in activateLink().
    setOpenExternalLinks(false);
    setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    connect(this, &QLabel::linkActivated, this, &ZLabel::activateLink);
}

ZLabel::ZLabel(const QString& text, QWidget* parent) : ZLabel(parent) {
    setStoredText(text);
}

void ZLabel::setStoredText(const QString& text) {
    m_stored = text;
    setText(toHtml(text));
}

QStringList ZLabel::links() const {
    QStringList out;
    toHtml(m_stored, &out);
    return out;
}

bool ZLabel::isWebAddress(const QString& url) {
    const QUrl u(url.trimmed());
    const QString scheme = u.scheme().toLower();
    // "mailto:a" fails on the scheme, "https:" on the missing host.
    return u.isValid() && (scheme == "http" || scheme == "https") && !u.host().isEmpty();
}

void ZLabel::activateLink(const QString& url) {
    if (!isWebAddress(url)) {
        logWarning(QStringLiteral("Link is not a web address; not opened"));
        return;
    }
    if (platform().device) platform().device->openUrl(url.trimmed());
}

namespace {
// Relative luminance, from 0 for black to 1 for white: the sRGB channels are made linear, then
// weighted.
double luminance(const QColor& c) {
    auto lin = [](double v) {
        return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * lin(c.redF()) + 0.7152 * lin(c.greenF()) + 0.0722 * lin(c.blueF());
}
} // namespace

QColor ZLabel::shownColour(const QColor& tag) {
    // Texts come with the bright palette colours (an orange of 3.1:1 on white); they are drawn
    // in a deeper shade of the same hue, dark enough to read on the app's white and light
    // warm backgrounds (5:1 on white). The stored text keeps the tag as given.
    constexpr double onWhite = 5.0;
    QColor c = tag.toHsl();
    // White has luminance 1, so its contrast with x is (1 + 0.05) / (luminance + 0.05); 5:1 is
    // reached at a luminance of 0.16, as 1.05 / 0.21 = 5.
    const auto ratio = [](const QColor& x) { return 1.05 / (luminance(x) + 0.05); };
    // Only the lightness drops, two steps at a time, until the contrast is met or it reaches 0; a
    // colour already dark enough is not darkened.
    for (int l = c.lightness(); l > 0 && ratio(c) < onWhite; l -= 2)
        c.setHsl(c.hslHue(), c.hslSaturation(), std::max(l - 2, 0), c.alpha());
    return c.toRgb();
}

QString ZLabel::toHtml(const QString& stored, QStringList* links) {
    static const QRegularExpression tag(
        QStringLiteral(R"re(<color=(#[0-9A-Fa-f]{6}(?:[0-9A-Fa-f]{2})?)>|</color>|)re"
                       R"re(<link=(?:"([^"]*)"|'([^']*)'|([^>\s]*))[^>]*>|</link>)re"));
    QString html;
    int openSpans = 0, openLinks = 0;
    qsizetype pos = 0;
    auto plain = [&](QStringView s) {
        // Escaping comes before the line breaks are put in, or the break tags themselves would be
        // shown as text.
        html += s.toString().toHtmlEscaped().replace(QLatin1Char('\n'), QStringLiteral("<br/>"));
    };
    auto it = tag.globalMatch(stored);
    while (it.hasNext()) {
        const auto m = it.next();
        plain(QStringView(stored).mid(pos, m.capturedStart() - pos));
        pos = m.capturedEnd();
        const QString t = m.captured(0);
        if (t.startsWith(QLatin1String("<color="))) {
            const QString hex = m.captured(1);
            QColor tagColour(hex.left(7));
            // Nine characters mean an alpha pair follows: "#F5651180" gives the colour "#F56511"
            // and alpha 0x80 = 128, written as 0.502.
            if (hex.size() == 9) {
                bool ok = false;
                const int a = hex.mid(7, 2).toInt(&ok, 16);
                tagColour.setAlpha(ok ? a : 255);
            }
            const QColor shown = shownColour(tagColour);
            const QString css = QStringLiteral("rgba(%1,%2,%3,%4)")
                                    .arg(shown.red())
                                    .arg(shown.green())
                                    .arg(shown.blue())
                                    .arg(shown.alphaF(), 0, 'f', 3);
            html += QStringLiteral("<span style=\"color:%1\">").arg(css);
            ++openSpans;
        } else if (t == QLatin1String("</color>")) {
            // A closing tag with nothing open is dropped, so the HTML never closes a span it did
            // not open.
            if (openSpans > 0) {
                html += QStringLiteral("</span>");
                --openSpans;
            }
        } else if (t.startsWith(QLatin1String("<link="))) {
            QString url = m.captured(2);
            if (url.isEmpty()) url = m.captured(3);
            if (url.isEmpty()) url = m.captured(4);
            if (links) links->append(url);
            html += QStringLiteral("<a href=\"%1\">").arg(url.toHtmlEscaped());
            ++openLinks;
        } else if (openLinks > 0) {
            html += QStringLiteral("</a>");
            --openLinks;
        }
    }
    plain(QStringView(stored).mid(pos));
    while (openLinks-- > 0)
        html += QStringLiteral("</a>");
    while (openSpans-- > 0)
        html += QStringLiteral("</span>");
    return html;
}

} // namespace zuvo
