#pragma once
// Shared request rules: URL escaping, form bodies, and what a completed request hands back.
#include "platform/Http.h"
#include <QByteArray>
#include <QString>

namespace zuvo {

// Percent-encodes from UTF-8 every character that may not stand in a URL (spaces, non-ASCII,
// quotes, braces...). Reserved characters ("/", "?", "&", "=", ":"...) and existing %XX
// sequences are left alone; a lone "%" becomes "%25".
QString escapeUrl(const QString& url);

struct EncodedBody {
    QByteArray contentType;
    QByteArray body;
};
// application/x-www-form-urlencoded without file parts, multipart/form-data with them. File
// parts named by path are read here whole: only for adapters that keep the body anyway.
EncodedBody encodeForm(const QList<FormPart>& parts, const QByteArray& boundary = {});
// The first streamed file part that cannot be opened for reading; empty when all can.
QString unreadableFormFile(const QList<FormPart>& parts);

// Builds the outcome of a request: failed on transport failure or status >= 400; pictures and
// sounds decoded for the two download kinds.
Reply makeReply(RequestKind kind, bool transportFailed, const QString& transportError, int status,
                const QString& reason, const QByteArray& body, const QByteArray& contentType = {});

bool looksLikeMpegAudio(const QByteArray& data);

// A form under construction: fields keep the order they are added in.
class Form {
  public:
    Form& add(const QString& name, const QString& value) {
        FormPart p;
        p.name = name;
        p.value = value;
        m_parts.append(p);
        return *this;
    }
    Form& addFile(const QString& name, const QString& fileName, const QString& mime,
                  const QByteArray& data) {
        FormPart p;
        p.name = name;
        p.isFile = true;
        p.fileName = fileName;
        p.mimeType = mime;
        p.data = data;
        m_parts.append(p);
        return *this;
    }
    // A file part whose content streams from `path` when the request is sent.
    Form& addFileFromPath(const QString& name, const QString& fileName, const QString& mime,
                          const QString& path) {
        FormPart p;
        p.name = name;
        p.isFile = true;
        p.fileName = fileName;
        p.mimeType = mime;
        p.filePath = path;
        m_parts.append(p);
        return *this;
    }
    const QList<FormPart>& parts() const { return m_parts; }

  private:
    QList<FormPart> m_parts;
};

// One call per request kind, all through the platform's Http.
void httpGet(const QString& url, QObject* context, ReplyHandler done);
void formPost(const QString& url, const Form& form, QObject* context, ReplyHandler done,
              ProgressHandler progress = {});
void jsonPost(const QString& url, const QByteArray& body, QObject* context, ReplyHandler done);
void downloadTexture(const QString& url, QObject* context, ReplyHandler done);
void downloadAudio(const QString& url, QObject* context, ReplyHandler done);

} // namespace zuvo
