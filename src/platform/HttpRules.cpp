#include "HttpRules.h"
#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QRandomGenerator>
#include <QStringDecoder>
#include <QUrl>

namespace zuvo {

namespace {

bool isHex(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// Characters that may stand in a URL as they are: unreserved and reserved ones.
bool allowedInUrl(unsigned char c) {
    if (c >= 'a' && c <= 'z') return true;
    if (c >= 'A' && c <= 'Z') return true;
    if (c >= '0' && c <= '9') return true;
    return QByteArrayView("-._~:/?#[]@!$&'()*+,;=").contains(char(c));
}

void appendPercent(QByteArray& out, unsigned char c) {
    static const char hex[] = "0123456789ABCDEF";
    out += '%';
    out += hex[c >> 4];
    out += hex[c & 15];
}

QByteArray formEscape(const QString& text) {
    // Like HTML forms: unreserved characters stay, space is "+", everything else %XX.
    const QByteArray utf8 = text.toUtf8();
    QByteArray out;
    out.reserve(utf8.size() * 3);
    for (unsigned char c : utf8) {
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
            c == '-' || c == '.' || c == '_' || c == '~')
            out += char(c);
        else if (c == ' ')
            out += '+';
        else
            appendPercent(out, c);
    }
    return out;
}

QByteArray headerQuote(const QString& s) {
    QByteArray b = s.toUtf8();
    b.replace('\\', "\\\\").replace('"', "\\\"").replace('\r', "").replace('\n', "");
    return b;
}

} // namespace

QString escapeUrl(const QString& url) {
    const QByteArray utf8 = url.toUtf8();
    QByteArray out;
    out.reserve(utf8.size());
    for (qsizetype i = 0; i < utf8.size(); ++i) {
        const unsigned char c = utf8[i];
        if (c == '%') {
            if (i + 2 < utf8.size() && isHex(utf8[i + 1]) && isHex(utf8[i + 2]))
                out += '%';
            else
                out += "%25";
        } else if (allowedInUrl(c)) {
            out += char(c);
        } else {
            appendPercent(out, c);
        }
    }
    return QString::fromLatin1(out);
}

bool staysOnHost(const QString& url, const QString& base) {
    const QUrl u(url), b(base);
    return u.isValid() && b.isValid() && u.scheme() == b.scheme() && u.host() == b.host() &&
           u.port() == b.port() && u.userInfo().isEmpty();
}

FormPartHeaders formPartHeaders(const FormPart& p) {
    FormPartHeaders h;
    h.disposition = "form-data; name=\"" + headerQuote(p.name) + '"';
    if (p.isFile) {
        h.disposition += "; filename=\"" + headerQuote(p.fileName) + '"';
        h.contentType = headerQuote(p.mimeType);
    }
    return h;
}

EncodedBody encodeForm(const QList<FormPart>& parts, const QByteArray& boundaryIn) {
    bool hasFile = false;
    for (const auto& p : parts)
        hasFile |= p.isFile;
    EncodedBody out;
    if (!hasFile) {
        out.contentType = "application/x-www-form-urlencoded";
        for (const auto& p : parts) {
            if (!out.body.isEmpty()) out.body += '&';
            out.body += formEscape(p.name) + '=' + formEscape(p.value);
        }
        return out;
    }
    // The boundary may not occur inside any part held in memory, or the server would cut that
    // part short: a given boundary that does (or a random one that happens to) is replaced.
    auto occurs = [&parts](const QByteArray& b) {
        for (const auto& p : parts) {
            const FormPartHeaders h = formPartHeaders(p);
            if (p.data.contains(b) || p.value.toUtf8().contains(b) || h.disposition.contains(b) ||
                h.contentType.contains(b))
                return true;
        }
        return false;
    };
    QByteArray boundary = boundaryIn;
    while (boundary.isEmpty() || occurs(boundary))
        boundary = "zuvo-" + QByteArray::number(QRandomGenerator::global()->generate64(), 16);
    out.contentType = "multipart/form-data; boundary=" + boundary;
    for (const auto& p : parts) {
        const FormPartHeaders h = formPartHeaders(p);
        out.body += "--" + boundary + "\r\n";
        out.body += "Content-Disposition: " + h.disposition + "\r\n";
        if (p.isFile) {
            out.body += "Content-Type: " + h.contentType + "\r\n\r\n";
            if (p.filePath.isEmpty()) {
                out.body += p.data;
            } else {
                QFile f(p.filePath);
                if (f.open(QIODevice::ReadOnly)) out.body += f.readAll();
            }
        } else {
            out.body += "\r\n" + p.value.toUtf8();
        }
        out.body += "\r\n";
    }
    out.body += "--" + boundary + "--\r\n";
    return out;
}

QString unreadableFormFile(const QList<FormPart>& parts) {
    for (const auto& p : parts) {
        if (!p.isFile || p.filePath.isEmpty()) continue;
        QFile f(p.filePath);
        if (!f.open(QIODevice::ReadOnly)) return p.filePath;
    }
    return {};
}

bool looksLikeMpegAudio(const QByteArray& d) {
    if (d.startsWith("ID3")) return true;
    // An MPEG audio frame starts with 11 set sync bits.
    return d.size() >= 2 && uchar(d[0]) == 0xFF && (uchar(d[1]) & 0xE0) == 0xE0;
}

static QByteArray namedCharset(const QByteArray& contentType) {
    const QByteArray lower = contentType.toLower();
    const qsizetype at = lower.indexOf("charset=");
    if (at < 0) return {};
    QByteArray cs = lower.mid(at + 8);
    const qsizetype semi = cs.indexOf(';');
    if (semi >= 0) cs = cs.left(semi);
    cs.replace('"', "");
    return cs.trimmed();
}

static QString decodeText(const QByteArray& body, const QByteArray& charset) {
    if (!charset.isEmpty()) {
        // Stateless: the body is all there is, so a character cut off at its end becomes a
        // replacement character instead of vanishing.
        QStringDecoder dec(charset.constData(), QStringDecoder::Flag::Stateless);
        if (dec.isValid()) return dec.decode(body);
    }
    return QString::fromUtf8(body);
}

Reply makeReply(RequestKind kind, bool transportFailed, const QString& transportError, int status,
                const QString& reason, const QByteArray& body, const QByteArray& contentType) {
    Reply r;
    r.status = transportFailed ? 0 : status;
    r.bytes = body;
    if (transportFailed) {
        r.failed = true;
        r.error = transportError.isEmpty() ? QStringLiteral("Transport failure") : transportError;
    } else if (status >= 400) {
        r.failed = true;
        r.error = QStringLiteral("HTTP/1.1 %1 %2").arg(status).arg(reason).trimmed();
    }
    if (!r.failed && kind == RequestKind::Texture) {
        QBuffer buf(&r.bytes);
        QImageReader reader(&buf);
        // Pictures come as PNG or JPEG; other formats never reach their decoders (the caller
        // sees no picture).
        const QByteArray format = reader.format();
        if (format == "png" || format == "jpeg") {
            // A small file may decode to a huge picture: its size is read from the header
            // first, and a picture no screen needs fails like a download that broke off.
            const QSize size = reader.size();
            if (size.isValid() && qint64(size.width()) * size.height() > kMaxPicturePixels) {
                r.failed = true;
                r.status = 0;
                r.error = QStringLiteral("Picture too large: %1 x %2 pixels, the limit is %3")
                              .arg(size.width())
                              .arg(size.height())
                              .arg(kMaxPicturePixels);
                r.bytes.clear();
                return r;
            }
            reader.setAllocationLimit(int((kMaxPicturePixels * 4) >> 20) + 1);
            r.picture = reader.read();
        }
    } else if (!r.failed && kind == RequestKind::Audio) {
        if (looksLikeMpegAudio(body)) r.sound = std::make_shared<SoundClip>(SoundClip{body, {}});
    }
    // A download is kept once, as its bytes (and what was decoded from them); a reply to read,
    // an error page, or a download that was no picture or sound (a server's "null") gets a text.
    const bool kept = !r.failed && (kind == RequestKind::File || !r.picture.isNull() || r.sound);
    r.hasText = !kept;
    if (!kept) r.charset = namedCharset(contentType);
    return r;
}

QString Reply::text() const {
    return hasText ? decodeText(bytes, charset) : QString();
}

} // namespace zuvo
