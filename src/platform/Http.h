#pragma once
// The one HTTP service: five request kinds, one outcome shape, completion on the UI thread.
#include <QByteArray>
#include <QImage>
#include <QList>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>

// Build settings (CMake cache variables); these defaults only serve code built without them.
#ifndef ZUVO_REPLY_LIMIT_MB
#define ZUVO_REPLY_LIMIT_MB 16
#endif
#ifndef ZUVO_DOWNLOAD_LIMIT_MB
#define ZUVO_DOWNLOAD_LIMIT_MB 256
#endif
#ifndef ZUVO_TRANSFER_TIMEOUT_S
#define ZUVO_TRANSFER_TIMEOUT_S 60
#endif

namespace zuvo {

// Get, FormPost and JsonPost bring JSON or text replies; Texture, Audio and File are downloads
// (a picture, a sound, a document kept as bytes).
enum class RequestKind { Get, FormPost, JsonPost, Texture, Audio, File };

// What a reply may cost. A reply over its limit fails before it is read whole; a transfer that
// moves no byte for the time-out fails too (well above the wait indicator's 10 seconds).
// Replies and pictures are small: the whole transfer has a deadline. Sounds, documents, videos
// and uploads of files may take long on a slow line: they must keep moving at a minimum rate.
struct HttpLimits {
    qint64 replyBytes = qint64(ZUVO_REPLY_LIMIT_MB) << 20;
    // A picture is shown on a phone screen: 16 MiB of PNG or JPEG is far more than one needs.
    qint64 pictureBytes = qint64(16) << 20;
    // A sound is held whole while it plays; 32 MiB is over half an hour of MP3.
    qint64 soundBytes = qint64(32) << 20;
    qint64 downloadBytes = qint64(ZUVO_DOWNLOAD_LIMIT_MB) << 20;
    int transferTimeoutMs = ZUVO_TRANSFER_TIMEOUT_S * 1000;
    int replyDeadlineMs = ZUVO_TRANSFER_TIMEOUT_S * 1000;
    // The rate rule: fewer than this many bytes moved (either way) in one window ends it.
    qint64 minBytesPerWindow = 16 << 10;
    int rateWindowMs = ZUVO_TRANSFER_TIMEOUT_S * 1000;
    qint64 limitFor(RequestKind kind) const {
        switch (kind) {
        case RequestKind::Texture:
            return pictureBytes;
        case RequestKind::Audio:
            return soundBytes;
        case RequestKind::File:
            return downloadBytes;
        default:
            return replyBytes;
        }
    }
};

// One form field: a text field, or a file part (multipart) when isFile is set. A file part
// carries its bytes in `data`, or names the file they stream from in `filePath`, so a large
// attachment is never held in memory whole; a file that cannot be read fails the request.
struct FormPart {
    QString name;
    QString value;
    bool isFile = false;
    QString fileName;
    QString mimeType;
    QByteArray data;
    QString filePath;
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
    QByteArray bytes;
    QByteArray charset; // the character set the reply named, lower case; empty when none
    // False for a download kept as its bytes (a picture, a sound, a file): it has no text.
    bool hasText = true;
    // The body as text: UTF-8 unless the reply named another character set. Decoded each time
    // it is asked for, so a reply read from its bytes (JSON) never holds a decoded copy.
    QString text() const;
    // The bytes are the text's own UTF-8 (readers may skip the decoded text).
    bool bytesAreUtf8() const {
        return charset.isEmpty() || charset == "utf-8" || charset == "utf8";
    }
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
