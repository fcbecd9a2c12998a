/*
 * Passes the app's request calls on to the platform's Http, which must be installed first. Plain
 * calls go through sendKind, which packs kind, address and any form or JSON body into one Request.
 * A download to a file takes the streaming route instead: pieces reach a writer as they arrive,
 * and the end handler settles whether the file is committed.
 */
#include "RequestLayer.h"
#include "platform/Platform.h"

namespace zuvo {

static void sendKind(RequestKind kind, const QString& url, QObject* ctx, ReplyHandler done,
                     const QList<FormPart>& form = {}, const QByteArray& json = {},
                     ProgressHandler progress = {}) {
    Request req;
    req.kind = kind;
    req.url = url;
    req.form = form;
    req.json = json;
    platform().http->send(req, ctx, std::move(done), std::move(progress));
}

void httpGet(const QString& url, QObject* context, ReplyHandler done) {
    sendKind(RequestKind::Get, url, context, std::move(done));
}
void formPost(const QString& url, const Form& form, QObject* context, ReplyHandler done,
              ProgressHandler progress) {
    sendKind(RequestKind::FormPost, url, context, std::move(done), form.parts(), {},
             std::move(progress));
}
void jsonPost(const QString& url, const QByteArray& body, QObject* context, ReplyHandler done) {
    sendKind(RequestKind::JsonPost, url, context, std::move(done), {}, body);
}
void downloadTexture(const QString& url, QObject* context, ReplyHandler done) {
    sendKind(RequestKind::Texture, url, context, std::move(done));
}
void downloadAudio(const QString& url, QObject* context, ReplyHandler done) {
    sendKind(RequestKind::Audio, url, context, std::move(done));
}

void downloadToFile(const QString& url, const QString& path, QObject* context, ReplyHandler done) {
    std::shared_ptr<FileWriter> writer = platform().files->writeInPieces(path);
    // Without a writer no request is sent, and `done` runs before this call returns.
    if (!writer) {
        Reply r;
        r.failed = true;
        r.error = QStringLiteral("The file cannot be created: ") + path;
        if (done) done(r);
        return;
    }
    // Shared by both handlers: after one failed write the later pieces are dropped, and the end
    // handler reports a failure even if the transfer succeeded.
    auto writeFailed = std::make_shared<bool>(false);
    StreamHandlers h;
    h.data = [writer, writeFailed](const QByteArray& piece) {
        if (!*writeFailed && !writer->write(piece)) *writeFailed = true;
    };
    h.done = [writer, writeFailed, path, done = std::move(done)](const Reply& r) {
        Reply out = r;
        // commit() runs only after a successful transfer with no failed write; a failed transfer
        // keeps its own error.
        if (!r.failed && (*writeFailed || !writer->commit())) {
            out.failed = true;
            out.error = QStringLiteral("The file could not be written: ") + path;
        }
        if (done) done(out);
    };
    platform().http->stream(url, kDocumentLimit, context, std::move(h));
}

} // namespace zuvo
