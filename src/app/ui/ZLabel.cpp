/*
 * Turns stored text with colour and link tags into the HTML that QLabel draws, and screens links
 * before they are opened. setStoredText keeps the source beside the rendered form, and links()
 * runs the same converter again to collect addresses. A tapped link comes back through
 * linkActivated to activateLink, which hands web addresses to the platform's device.
 */
#include "ZLabel.h"
#include "platform/Platform.h"
#include <QRegularExpression>
#include <QUrl>

namespace zuvo {

ZLabel::ZLabel(QWidget* parent) : QLabel(parent) {
    // Set explicitly because automatic detection could take escaped text without tags for plain
    // text and show the escapes themselves.
    setTextFormat(Qt::RichText);
    // While this is off, QLabel emits linkActivated instead of opening the address, so the check
    // in activateLink comes first.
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
    // Both scheme and host are required: a mailto address fails on the scheme, and a bare host
    // name fails because it has no scheme.
    return u.isValid() && (scheme == "http" || scheme == "https") && !u.host().isEmpty();
}

void ZLabel::activateLink(const QString& url) {
    if (!isWebAddress(url)) {
        logWarning(QStringLiteral("Link is not a web address; not opened"));
        return;
    }
    if (platform().device) platform().device->openUrl(url.trimmed());
}

QString ZLabel::toHtml(const QString& stored, QStringList* links) {
    // Group 1 is the colour, with six or eight hex digits; groups 2 to 4 are the link address in
    // double quotes, single quotes or bare. A colour given as a word such as red does not match
    // and is shown as ordinary text.
    static const QRegularExpression tag(
        QStringLiteral(R"re(<color=(#[0-9A-Fa-f]{6}(?:[0-9A-Fa-f]{2})?)>|</color>|)re"
                       R"re(<link=(?:"([^"]*)"|'([^']*)'|([^>\s]*))[^>]*>|</link>)re"));
    QString html;
    int openSpans = 0, openLinks = 0;
    qsizetype pos = 0;
    auto plain = [&](QStringView s) {
        // Escaping comes first; the other way round would escape the line breaks just inserted.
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
            QString css = hex.left(7);
            // Nine characters are the # and eight digits, the last two being alpha: #F5651180
            // becomes rgba(245,101,17,0.502).
            if (hex.size() == 9) {
                bool ok = false;
                const int a = hex.mid(7, 2).toInt(&ok, 16);
                css = QStringLiteral("rgba(%1,%2,%3,%4)")
                          .arg(hex.mid(1, 2).toInt(nullptr, 16))
                          .arg(hex.mid(3, 2).toInt(nullptr, 16))
                          .arg(hex.mid(5, 2).toInt(nullptr, 16))
                          .arg(ok ? a / 255.0 : 1.0, 0, 'f', 3);
            }
            html += QStringLiteral("<span style=\"color:%1\">").arg(css);
            ++openSpans;
        } else if (t == QLatin1String("</color>")) {
            // A closing tag with nothing open is dropped.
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
    // Tags the text left open are closed here.
    while (openLinks-- > 0)
        html += QStringLiteral("</a>");
    while (openSpans-- > 0)
        html += QStringLiteral("</span>");
    return html;
}

} // namespace zuvo
