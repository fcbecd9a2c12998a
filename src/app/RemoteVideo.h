#pragma once
// Videos from the server reach a player only through the app's HTTP adapter: validated TLS,
// a size limit, and the caller's context. The player is handed the bytes as they arrive (a
// spooled stream it reads), never the address, so a video the certificate checks refuse never
// plays, and a slow host never holds up the screen.
#include <QObject>
#include <QString>
#include <functional>

namespace zuvo {

class VideoPlayer;

// The largest video fetched (a longer one fails before it is read whole).
inline constexpr qint64 kRemoteVideoLimit = qint64(512) << 20;

// Starts fetching `url` (the caller has checked it with serverUrl) into `player`, playing once
// ready when `autoPlay`. A failed fetch (transport, certificate, HTTP status, size) is logged and
// reported through `failed` with its reason; the player's own decoding errors come through its
// errorOccurred signal. When `context` or the player is destroyed the fetch is aborted and
// nothing is called.
void openRemoteVideo(VideoPlayer* player, const QString& url, bool autoPlay, QObject* context,
                     std::function<void(const QString& error)> failed);

} // namespace zuvo
