#pragma once
// The one HTTP service: five request kinds, one outcome shape, completion on the UI thread.
#include <QByteArray>
#include <QImage>
#include <QList>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>

namespace zuvo {

enum class RequestKind { Get, FormPost, JsonPost, Texture, Audio };

// One form field: a text field, or a file part (multipart) when isFile is set.
struct FormPart {
    QString name;
    QString value;
    bool isFile = false;
    QString fileName;
    QString mimeType;
    QByteArray data;
};

struct Request {
    RequestKind kind = RequestKind::Get;
    QString url;          // as the caller built it; escaped by the layer before sending
    QList<FormPart> form; // FormPost: fields in the order they were added
    QByteArray json;      // JsonPost: the serialized record
};

// A decoded MPEG sound: the bytes stay whole so a player can stream them.
struct SoundClip {
    QByteArray data;
    QString name;
};

struct Reply {
    bool failed = false;
    QString error;  // transport message or HTTP status line; empty on success
    int status = 0; // HTTP status, 0 when the transport failed
    QString text;
    QByteArray bytes;
    QImage picture;                         // Texture: decoded picture (null if not a picture)
    std::shared_ptr<const SoundClip> sound; // Audio: decoded sound (null if not MPEG audio)
};

using ReplyHandler = std::function<void(const Reply&)>;
using ProgressHandler = std::function<void(qint64 sent, qint64 total)>;

// A GET whose body is handed over piece by piece as it arrives (videos), never held whole.
struct StreamHandlers {
    std::function<void(qint64 expectedBytes)> started; // status accepted; -1 when unknown
    std::function<void(const QByteArray& piece)> data;
    ReplyHandler done; // once, last; its text and bytes are empty
};

class Http {
  public:
    virtual ~Http() = default;
    // Sends `request`. `done` runs once on the UI thread unless `context` is destroyed first,
    // in which case the request is aborted and nothing is called.
    virtual void send(const Request& request, QObject* context, ReplyHandler done,
                      ProgressHandler uploadProgress = {}) = 0;
    // GETs `url` for a body of at most `limit` bytes; a larger one fails as soon as its size
    // shows (before it is read whole). An HTTP error status delivers no data. Same context
    // rule as send(): a destroyed context aborts the transfer and no handler runs again.
    virtual void stream(const QString& url, qint64 limit, QObject* context,
                        StreamHandlers handlers) = 0;
};

} // namespace zuvo
