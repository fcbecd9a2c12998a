/*
 * Turns raw request bodies and path pieces into checked values, and builds the Response objects
 * that route handlers return. readForm looks at the Content-Type and hands the body to the
 * url-encoded or the multipart parser; both fill the same Form, so handlers need not know which
 * one ran. Decoded text passes through strictUtf8, so malformed bytes fail the parse instead of
 * turning into replacement characters. The body parsers report failure as an empty optional with a
 * reason in `*error`, which must point to a real string. Nothing is kept between calls except the
 * constant table of content types.
 */
#include "Http.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

const char* siteName(Site site) {
    switch (site) {
    case Site::Official:
        return "official";
    case Site::Test:
        return "test";
    case Site::Portal:
        return "portal";
    }
    return "?";
}

// Compares names exactly, so the argument must already be lower case, as the listener stores them.
// With repeated headers the first one wins; an absent header and an empty one look the same.
QByteArray Request::header(const QByteArray& lowerCaseName) const {
    for (const auto& [name, value] : headers)
        if (name == lowerCaseName) return value;
    return {};
}

std::optional<qint64> Request::intParam(const QString& name) const {
    const QString text = params.value(name);
    // Eighteen digits are at most 999999999999999999, below the qint64 limit of about 9.22e18, so
    // the conversion at the end cannot overflow. Leading zeros count towards the 18.
    if (text.isEmpty() || text.size() > 18) return std::nullopt;
    // An explicit range, because QChar::isDigit() would also accept digits of other scripts. "-5"
    // and "1.0" fail here, while "007" passes and gives 7.
    for (QChar c : text)
        if (c < u'0' || c > u'9') return std::nullopt;
    return text.toLongLong();
}

// Supplies both the reason phrase of the status line and the body of reply::error. A code without
// a case gets the neutral "Status", so a new code still makes a well-formed reply.
const char* statusText(int status) {
    switch (status) {
    case 200:
        return "OK";
    case 400:
        return "Bad Request";
    case 404:
        return "Not Found";
    case 405:
        return "Method Not Allowed";
    case 408:
        return "Request Timeout";
    case 411:
        return "Length Required";
    case 413:
        return "Payload Too Large";
    case 414:
        return "URI Too Long";
    case 431:
        return "Request Header Fields Too Large";
    case 500:
        return "Internal Server Error";
    case 501:
        return "Not Implemented";
    case 505:
        return "HTTP Version Not Supported";
    default:
        return "Status";
    }
}

namespace reply {

Response json(const Json& value, int status) {
    Response r;
    r.status = status;
    r.contentType = "application/json; charset=utf-8";
    // dump() writes compact text in key order and throws if a string in `value` is not valid
    // UTF-8.
    r.body = QByteArray::fromStdString(value.dump());
    return r;
}

Response text(const QByteArray& body, const QByteArray& contentType, int status) {
    Response r;
    r.status = status;
    r.contentType = contentType;
    r.body = body;
    return r;
}

Response html(const QByteArray& body) {
    return text(body, "text/html; charset=utf-8");
}

Response file(const QString& path) {
    QFile f(path);
    // isFile() turns directories away; a file that exists but cannot be opened gets the same 404.
    if (!QFileInfo(path).isFile() || !f.open(QIODevice::ReadOnly))
        return error(404, "no such file");
    static const QMap<QString, QByteArray> types = {
        {"png", "image/png"},       {"jpg", "image/jpeg"},        {"jpeg", "image/jpeg"},
        {"mp3", "audio/mpeg"},      {"mp4", "video/mp4"},         {"mov", "video/quicktime"},
        {"pdf", "application/pdf"}, {"json", "application/json"}, {"html", "text/html"},
        {"xml", "text/xml"},        {"txt", "text/plain"},        {"js", "text/javascript"},
        {"css", "text/css"},        {"wav", "audio/wav"},
    };
    // suffix() is the part after the last dot, lower-cased for the lookup: "A.MP4" gives
    // video/mp4, "a.tar.gz" looks up "gz" and falls back to octet-stream.
    const QByteArray type =
        types.value(QFileInfo(path).suffix().toLower(), "application/octet-stream");
    return text(f.readAll(), type);
}

Response error(int status, const QString& note) {
    // A 404 has the body "Not Found" and a newline; the specific reason travels only in `note`.
    Response r = text(QByteArray(statusText(status)) + "\n", "text/plain; charset=utf-8", status);
    r.note = note;
    return r;
}

} // namespace reply

// Returns the first field of that name when there are duplicates. The pointer leads into `fields`,
// so it is valid only while the form lives and the list is unchanged.
const FormField* Form::field(const QString& name) const {
    for (const auto& f : fields)
        if (f.name == name) return &f;
    return nullptr;
}

// A missing field and an empty one both give an empty string; use has() or requireFields() to tell
// them apart.
QString Form::value(const QString& name) const {
    const FormField* f = field(name);
    return f ? f->value : QString();
}

static int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

static std::optional<QString> strictUtf8(const QByteArray& bytes) {
    // Stateless makes a sequence cut off at the end count as an error; otherwise the decoder would
    // hold it back for a next call.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // The decoding runs when the result is converted to QString, so hasError() has meaning only
    // after this line.
    QString out = decoder(bytes);
    if (decoder.hasError()) return std::nullopt;
    return out;
}

std::optional<QString> percentDecode(QByteArrayView encoded, bool plusIsSpace) {
    // Bytes are gathered first and decoded as a whole, because one character may span several
    // escapes: "%C3%A9" becomes C3 A9, then a single "é".
    QByteArray bytes;
    bytes.reserve(encoded.size());
    for (qsizetype i = 0; i < encoded.size(); ++i) {
        const char c = encoded[i];
        if (c == '%') {
            // Both digits must lie inside the input: for "%4", i is 0 and the size 2, so 0 + 2 >=
            // 2 rejects it.
            if (i + 2 >= encoded.size()) return std::nullopt;
            const int hi = hexValue(encoded[i + 1]);
            const int lo = hexValue(encoded[i + 2]);
            if (hi < 0 || lo < 0) return std::nullopt;
            // "%2F" gives 2 * 16 + 15 = 47, a slash. Slashes and "%00" come out as ordinary
            // characters, so callers must check for them where they matter.
            bytes.append(char(hi * 16 + lo));
            i += 2;
        } else if (c == '+' && plusIsSpace) {
            bytes.append(' ');
        } else {
            bytes.append(c);
        }
    }
    return strictUtf8(bytes);
}

std::optional<Form> parseUrlEncoded(const QByteArray& body, QString* error) {
    Form form;
    // No body is a valid form without fields, not an error.
    if (body.isEmpty()) return form;
    for (const QByteArray& pair : body.split('&')) {
        if (pair.isEmpty()) continue;
        // Splits at the first '=' only: "a=b=c" is the name "a" with the value "b=c", and a bare
        // "a" has an empty value.
        const qsizetype eq = pair.indexOf('=');
        const QByteArrayView rawName =
            eq < 0 ? QByteArrayView(pair) : QByteArrayView(pair).first(eq);
        const QByteArrayView rawValue =
            eq < 0 ? QByteArrayView() : QByteArrayView(pair).sliced(eq + 1);
        // Decoding comes after the splitting, so an escaped "%26" or "%3D" stays data and does not
        // separate fields.
        auto name = percentDecode(rawName, true);
        auto value = percentDecode(rawValue, true);
        // One bad field, or one without a name such as "=x", refuses the whole body.
        if (!name || !value || name->isEmpty()) {
            *error = QStringLiteral("malformed form field");
            return std::nullopt;
        }
        FormField f;
        f.name = *name;
        f.value = *value;
        f.data = value->toUtf8();
        form.fields.append(f);
    }
    return form;
}

// The value of `key` in a header such as `multipart/form-data; boundary="x"`.
static QByteArray headerParameter(const QByteArray& header, const QByteArray& key) {
    for (QByteArray part : header.split(';')) {
        part = part.trimmed();
        const qsizetype eq = part.indexOf('=');
        // `key` must be lower case. Pieces without '=', such as the leading "form-data", are
        // passed over.
        if (eq < 0 || part.left(eq).trimmed().toLower() != key) continue;
        QByteArray v = part.mid(eq + 1).trimmed();
        // Quotes go only as a pair; the size check keeps a lone quote from counting as both ends.
        if (v.size() >= 2 && v.startsWith('"') && v.endsWith('"')) v = v.mid(1, v.size() - 2);
        return v;
    }
    return {};
}

std::optional<Form> parseMultipart(const QByteArray& body, const QByteArray& contentType,
                                   QString* error) {
    const QByteArray boundary = headerParameter(contentType, "boundary");
    if (boundary.isEmpty() || boundary.size() > 200) {
        *error = QStringLiteral("multipart body without a usable boundary");
        return std::nullopt;
    }
    const QByteArray delimiter = "--" + boundary;
    // Whatever precedes the first delimiter is skipped.
    qsizetype pos = body.indexOf(delimiter);
    if (pos < 0) {
        *error = QStringLiteral("multipart body without its boundary");
        return std::nullopt;
    }
    Form form;
    while (true) {
        // `pos` stands on a delimiter at the start of each round. Only the closing "--" returns
        // the form; every `break` of this outer loop ends in the malformed-body error, so a
        // truncated upload never yields a partial form.
        pos += delimiter.size();
        if (body.mid(pos, 2) == "--") return form; // closing delimiter
        if (body.mid(pos, 2) != "\r\n") break;
        pos += 2;
        const qsizetype headerEnd = body.indexOf("\r\n\r\n", pos);
        if (headerEnd < 0) break;
        // The line break before a delimiter belongs to the delimiter, not to the data, so file
        // contents keep their exact bytes.
        const qsizetype next = body.indexOf("\r\n" + delimiter, headerEnd + 4);
        if (next < 0) break;
        FormField f;
        for (const QByteArray& line : body.mid(pos, headerEnd - pos).split('\n')) {
            const qsizetype colon = line.indexOf(':');
            if (colon < 0) continue;
            const QByteArray name = line.left(colon).trimmed().toLower();
            const QByteArray value = line.mid(colon + 1).trimmed();
            if (name == "content-disposition") {
                auto n = strictUtf8(headerParameter(value, "name"));
                auto fn = strictUtf8(headerParameter(value, "filename"));
                // Leaves only the header loop; if no name has been set, the check below then
                // refuses the body.
                if (!n || !fn) break;
                f.name = *n;
                f.fileName = *fn;
            } else if (name == "content-type") {
                f.contentType = value;
            }
        }
        if (f.name.isEmpty()) break;
        f.data = body.mid(headerEnd + 4, next - (headerEnd + 4));
        // A part with an empty file name counts as a text field, so its data must be valid UTF-8.
        // Real file parts may hold any bytes.
        if (f.isFile()) {
            f.value = f.fileName;
        } else {
            auto v = strictUtf8(f.data);
            if (!v) break;
            f.value = *v;
        }
        form.fields.append(f);
        // Steps over the line break so that `pos` is on the next delimiter again.
        pos = next + 2;
    }
    *error = QStringLiteral("malformed multipart body");
    return std::nullopt;
}

std::optional<Form> readForm(const Request& request, QString* error) {
    const QByteArray type = request.header("content-type");
    const QByteArray lower = type.toLower();
    // Gets `type` rather than `lower`, because the boundary is case-sensitive.
    if (lower.startsWith("multipart/form-data")) return parseMultipart(request.body, type, error);
    if (lower.startsWith("application/x-www-form-urlencoded"))
        return parseUrlEncoded(request.body, error);
    // The app always names the body type; anything else is a client fault worth seeing.
    *error = QStringLiteral("expected a form body, got Content-Type \"%1\"")
                 .arg(QString::fromLatin1(type.left(60)));
    return std::nullopt;
}

std::optional<Json> readJson(const Request& request, QString* error) {
    // The last two arguments mean no callback and no exceptions: bad input, including an empty
    // body, comes back as a discarded value. The text "null" is valid and returns a null Json.
    Json value = Json::parse(request.body.constBegin(), request.body.constEnd(), nullptr, false);
    if (value.is_discarded()) {
        *error = QStringLiteral("body is not JSON");
        return std::nullopt;
    }
    return value;
}

// Tests presence only, so a field sent with an empty value passes.
bool requireFields(const Form& form, std::initializer_list<const char*> names, QString* error) {
    for (const char* name : names) {
        if (!form.has(QString::fromLatin1(name))) {
            *error = QStringLiteral("missing field %1").arg(QLatin1String(name));
            return false;
        }
    }
    return true;
}
