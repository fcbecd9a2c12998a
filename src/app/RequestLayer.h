#pragma once
// The request calls of the app: one per request kind, all through the platform's Http.
#include "platform/HttpRules.h"
#include <QByteArray>
#include <QString>

namespace zuvo {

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
// The largest document fetched (a larger one fails as soon as its size shows).
inline constexpr qint64 kDocumentLimit = qint64(ZUVO_DOWNLOAD_LIMIT_MB) << 20;
// Streams `url` into the file `path` as it arrives, so a document is never held whole in
// memory; the file appears only once every byte is there. `done` gets the outcome (without a
// body): failed too when the file could not be written.
void downloadToFile(const QString& url, const QString& path, QObject* context, ReplyHandler done);

} // namespace zuvo
