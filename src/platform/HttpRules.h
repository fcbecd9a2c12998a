#pragma once
// Wire rules every Http adapter shares: URL escaping, form bodies, and what a completed
// request hands back.
#include "Http.h"
#include <QByteArray>
#include <QString>

namespace zuvo {

// Percent-encodes from UTF-8 every character that may not stand in a URL (spaces, non-ASCII,
// quotes, braces...). Reserved characters ("/", "?", "&", "=", ":"...) and existing %XX
// sequences are left alone; a lone "%" becomes "%25".
QString escapeUrl(const QString& url);

// True when `url` has the scheme, host and port of `base` and no user part: the rule for every
// address built from a server path and for every redirect the server answers with.
bool staysOnHost(const QString& url, const QString& base);

// The most pixels a downloaded picture may decode to (width x height, read from its header
// before decoding): 16 MiB as 32-bit pixels, about what a tablet's screen shows (2048 x 2048).
inline constexpr qint64 kMaxPicturePixels = qint64(1) << 22;

struct EncodedBody {
    QByteArray contentType;
    QByteArray body;
};
// application/x-www-form-urlencoded without file parts, multipart/form-data with them. File
// parts named by path are read here whole: only for adapters that keep the body anyway.
EncodedBody encodeForm(const QList<FormPart>& parts, const QByteArray& boundary = {});
// The header values of one multipart part, for every adapter that writes the part itself:
// name and file name quoted, quotes and backslashes escaped, line breaks dropped.
struct FormPartHeaders {
    QByteArray disposition; // form-data; name="..."[; filename="..."]
    QByteArray contentType; // a file part's MIME type; empty for a text part
};
FormPartHeaders formPartHeaders(const FormPart& part);
// The first streamed file part that cannot be opened for reading; empty when all can.
QString unreadableFormFile(const QList<FormPart>& parts);

// Builds the outcome of a request: failed on transport failure or status >= 400; pictures and
// sounds decoded for the two download kinds. A picture larger than kMaxPicturePixels fails
// without being decoded.
Reply makeReply(RequestKind kind, bool transportFailed, const QString& transportError, int status,
                const QString& reason, const QByteArray& body, const QByteArray& contentType = {});

bool looksLikeMpegAudio(const QByteArray& data);

} // namespace zuvo
