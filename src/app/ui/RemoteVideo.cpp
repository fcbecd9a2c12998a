#include "app/RemoteVideo.h"
#include "platform/Log.h"
#include "platform/Media.h"
#include "platform/Platform.h"
#include <QPointer>
#include <QUrl>

namespace zuvo {

namespace {
// The file name of a URL's path, as the player's format hint ("clip.mp4").
QString fileNameOf(const QString& url) {
    const QString name = QUrl(url).fileName();
    return name.isEmpty() ? QStringLiteral("video.mp4") : name;
}
} // namespace

void openRemoteVideo(VideoPlayer* player, const QString& url, bool autoPlay, QObject* context,
                     std::function<void(const QString& error)> failed) {
    if (!player) return;
    auto* stream = new MediaStream;
    player->openStream(stream, fileNameOf(url), autoPlay);
    // The fetch lives as long as both its caller's context and the player's stream.
    auto* job = new QObject(context ? context : player);
    QObject::connect(stream, &QObject::destroyed, job, &QObject::deleteLater);
    QPointer<MediaStream> st = stream;
    StreamHandlers h;
    h.started = [st](qint64 expected) {
        if (st) st->setExpectedSize(expected);
    };
    h.data = [st](const QByteArray& piece) {
        if (st) st->append(piece);
    };
    h.done = [st, failed = std::move(failed), job](const Reply& r) {
        job->deleteLater();
        if (!r.failed) {
            if (st) st->finish();
            return;
        }
        if (st) st->fail();
        logWarning(QStringLiteral("Video download failed: ") + r.error);
        if (failed) failed(r.error);
    };
    platform().http->stream(url, kRemoteVideoLimit, job, std::move(h));
}

} // namespace zuvo
