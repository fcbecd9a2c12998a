/*
 * Turns the byte stream of each accepted TLS connection into requests, has the router answer them
 * and writes the answers back. acceptPending() gives a socket its own Connection, which is the
 * socket's child and is deleted with it. Bytes go from onReadyRead() into buffer_; processOne()
 * cuts off a head, then its body, and answer() dispatches, logs and writes. Between reads, head_
 * keeps a parsed head whose body is still arriving, closing_ stops further parsing and draining_
 * counts refused body bytes to discard. The router is held by reference and must outlive the
 * listener and its connections.
 */
#include "HttpListener.h"
#include "Routes.h"

#include "Router.h"

#include <QElapsedTimer>
#include <QSslServer>
#include <QSslSocket>
#include <QTimer>
#include <algorithm>
#include <cstdio>

namespace {

constexpr qsizetype kMaxHead = 32 * 1024;      // request line and headers
constexpr qsizetype kMaxTarget = 8 * 1024;     // the request target alone
// A Content-Length of exactly 104857600 still passes; one more gets 413. Bodies are collected
// whole in buffer_ before dispatch, so raising this also raises the memory one connection can
// take.
constexpr qint64 kMaxBody = 100 * 1024 * 1024; // uploads of video attachments fit
constexpr int kIdleMs = 30'000;
constexpr int kSliceMs = 20; // how often a slowed connection reads its next slice

// Reads requests off one connection, in order, and answers each before reading the next.
class Connection : public QObject {
  public:
    Connection(QSslSocket* socket, Site site, const Router& router, qint64 readRate)
        : QObject(socket), socket_(socket), site_(site), router_(router) {
        idle_.setSingleShot(true);
        idle_.setInterval(kIdleMs);
        // abort() also emits disconnected, so a timed-out client is cleaned up through the same
        // deleteLater() as one that leaves by itself.
        connect(&idle_, &QTimer::timeout, socket_, &QSslSocket::abort);
        connect(socket_, &QSslSocket::disconnected, socket_, &QObject::deleteLater);
        // At 50000 bytes per second a slice is 50000 * 20 / 1000 = 1000 bytes. The division rounds
        // down, so a rate below 50 would give 0, which onReadyRead() takes as "read everything";
        // the floor of 1 prevents that.
        if (readRate > 0) {
            // A slow link: a small read buffer stops the socket taking more than we read, so
            // the client's bytes wait in its own send queue, and we read one slice a tick.
            slice_ = std::max<qint64>(1, readRate * kSliceMs / 1000);
            socket_->setReadBufferSize(slice_);
            socket_->setSocketOption(QAbstractSocket::ReceiveBufferSizeSocketOption, 64 * 1024);
            connect(&pace_, &QTimer::timeout, this, &Connection::onReadyRead);
            pace_.start(kSliceMs);
        } else {
            connect(socket_, &QSslSocket::readyRead, this, &Connection::onReadyRead);
        }
        idle_.start();
        // Bytes may have arrived before the signal was connected, and nothing would announce them
        // again, so look once now.
        onReadyRead();
    }

  private:
    struct Head {
        Request request;
        qint64 contentLength = 0;
        bool keepAlive = true;
    };

    void onReadyRead() {
        // The pace timer also calls this with nothing to read. Returning before the restart below
        // keeps empty ticks from holding an idle client open.
        if (socket_->bytesAvailable() <= 0) return;
        idle_.start();
        if (draining_ > 0) {
            drain();
            return;
        }
        buffer_ += slice_ > 0 ? socket_->read(slice_) : socket_->readAll();
        // One read can hold several requests sent back to back, so go on until one is incomplete
        // or the connection is closing.
        while (!closing_ && processOne()) {
        }
    }

    // Handles one complete request from the buffer; false when more bytes are needed.
    bool processOne() {
        if (!head_) {
            const qsizetype end = buffer_.indexOf("\r\n\r\n");
            if (end < 0) {
                // Both limits are tested on the unfinished head, so a client that never sends the
                // blank line cannot grow the buffer without end.
                if (buffer_.size() > kMaxHead)
                    refuse(431, "request head too large");
                else if (buffer_.size() > kMaxTarget && !buffer_.left(kMaxTarget).contains('\n'))
                    refuse(414, "request line too long");
                return false;
            }
            // The blank line can arrive in the same read that passes the limit, in which case the
            // test above never saw the oversized head.
            if (end > kMaxHead) {
                refuse(431, "request head too large");
                return false;
            }
            const QByteArray headText = buffer_.left(end);
            // The 4 is the length of the blank-line separator. What remains starts with the body,
            // which parseHead() relies on when it computes draining_.
            buffer_.remove(0, end + 4);
            if (!parseHead(headText)) return false;
        }
        if (buffer_.size() < head_->contentLength) return false;
        Head head = std::move(*head_);
        head_.reset();
        head.request.body = buffer_.left(head.contentLength);
        buffer_.remove(0, head.contentLength);
        answer(head);
        return !closing_;
    }

    // Sets head_ and returns true, or answers through refuse(), whose false result is passed on.
    // head_ is assigned last, so a refused head leaves nothing half-filled behind.
    bool parseHead(const QByteArray& text) {
        const QList<QByteArray> lines = text.split('\n');
        // The last line lost its '\r' together with the blank line, so the '\r' is tested for
        // instead of always chopped.
        const QByteArray requestLine = lines.first().chopped(lines.first().endsWith('\r') ? 1 : 0);
        const QList<QByteArray> parts = requestLine.split(' ');
        if (parts.size() != 3) return refuse(400, "malformed request line");
        const QByteArray& method = parts[0];
        const QByteArray& target = parts[1];
        const QByteArray& version = parts[2];
        if (method.isEmpty() || method.size() > 16 ||
            std::any_of(method.begin(), method.end(), [](char c) { return c < 'A' || c > 'Z'; }))
            return refuse(400, "malformed method");
        if (target.size() > kMaxTarget) return refuse(414, "request target too long");
        if (!target.startsWith('/')) return refuse(400, "request target is not a path");
        if (version != "HTTP/1.1" && version != "HTTP/1.0")
            return refuse(version.startsWith("HTTP/") ? 505 : 400, "unsupported HTTP version");

        Head head;
        Request& r = head.request;
        r.site = site_;
        r.method = method;
        // Only the first '?' separates: "/a?b=1?c" gives the path "/a" and the query "b=1?c".
        const qsizetype q = target.indexOf('?');
        r.rawPath = q < 0 ? target : target.left(q);
        r.rawQuery = q < 0 ? QByteArray() : target.mid(q + 1);
        head.keepAlive = version == "HTTP/1.1";

        bool haveLength = false;
        for (qsizetype i = 1; i < lines.size(); ++i) {
            QByteArray line = lines[i];
            if (line.endsWith('\r')) line.chop(1);
            const qsizetype colon = line.indexOf(':');
            // A colon at 0 means an empty name, -1 no colon at all. A leading blank would continue
            // the previous header, which is not supported.
            if (colon <= 0 || line.startsWith(' ') || line.startsWith('\t'))
                return refuse(400, "malformed header line");
            const QByteArray name = line.left(colon).toLower();
            const QByteArray value = line.mid(colon + 1).trimmed();
            if (name.contains(' ')) return refuse(400, "malformed header name");
            r.headers.append({name, value});
            if (name == "content-length") {
                bool ok = false;
                const qint64 n = value.toLongLong(&ok);
                // toLongLong() accepts a leading '+', so that is refused separately. A repeated
                // header must agree: 5 and 5 passes, 5 and 7 does not, as the end of the body
                // would be unclear.
                if (!ok || n < 0 || value.startsWith('+') ||
                    (haveLength && n != head.contentLength))
                    return refuse(400, "bad Content-Length");
                if (n > kMaxBody) {
                    // The body is still on its way: a client that is still sending when the
                    // connection closes sees a reset, not our answer. Answer, then read the
                    // body away before closing.
                    draining_ = n - buffer_.size();
                    // draining_ has to be set before this call: close() empties buffer_ and
                    // disconnects at once unless draining_ is positive. With a length of 200000000
                    // and 3000 bytes buffered, 199997000 are left to discard.
                    refuse(413, "body too large");
                    if (draining_ > 0) drain();
                    return false;
                }
                head.contentLength = n;
                haveLength = true;
            } else if (name == "transfer-encoding") {
                return refuse(501, "chunked bodies are not supported");
            } else if (name == "connection") {
                const QByteArray v = value.toLower();
                if (v.contains("close"))
                    head.keepAlive = false;
                else if (v.contains("keep-alive"))
                    head.keepAlive = true;
            }
        }
        auto segments = pathSegments(site_, r.rawPath);
        if (!segments) return refuse(400, "path is not valid percent-encoded UTF-8");
        r.segments = *segments;
        head_ = std::move(head);
        return true;
    }

    void answer(Head& head) {
        QElapsedTimer clock;
        clock.start();
        rememberRequestLine(head.request);
        Response response = router_.dispatch(head.request);
        log(head.request.method, head.request.rawPath, response, clock.elapsed());
        write(response, head.keepAlive);
        if (!head.keepAlive) close();
    }

    // Answers a request we could not read and drops the connection: after a broken request
    // we cannot tell where the next one would start.
    bool refuse(int status, const char* why) {
        Response response = reply::error(status, QString::fromLatin1(why));
        log("-", "-", response, 0);
        write(response, false);
        close();
        return false;
    }

    void write(const Response& response, bool keepAlive) {
        QByteArray out = "HTTP/1.1 " + QByteArray::number(response.status) + ' ' +
                         statusText(response.status) + "\r\n";
        out += "Content-Type: " + response.contentType + "\r\n";
        out += "Content-Length: " + QByteArray::number(response.body.size()) + "\r\n";
        out += keepAlive ? "Connection: keep-alive\r\n" : "Connection: close\r\n";
        for (const auto& [name, value] : response.headers)
            out += name + ": " + value + "\r\n";
        out += "\r\n";
        out += response.body;
        socket_->write(out);
    }

    // disconnectFromHost() still sends what was written, so the last answer gets out. While
    // draining_ is positive, drain() does the disconnecting instead.
    void close() {
        closing_ = true;
        buffer_.clear();
        if (draining_ <= 0) socket_->disconnectFromHost();
    }

    // Discards the rest of a refused body; the idle time-out still ends a client that stops.
    void drain() {
        // skip() takes no more than has arrived, so a large body needs many calls, and the one
        // that reaches 0 disconnects.
        draining_ -= socket_->skip(draining_);
        if (draining_ <= 0) socket_->disconnectFromHost();
    }

    void log(const QByteArray& method, const QByteArray& rawPath, const Response& response,
             qint64 ms) {
        // Only the path: queries may carry credentials (portal links), bodies carry passwords.
        QString path = QString::fromLatin1(rawPath.left(200));
        if (rawPath.size() > 200) path += QStringLiteral("...(%1 bytes)").arg(rawPath.size());
        // Concatenated, not arg()-formatted: the path may hold "%1"-like text.
        QString line = u'[' + QLatin1String(siteName(site_)) + QStringLiteral("] ") +
                       QString::fromLatin1(method) + u' ' + path + QStringLiteral(" -> ") +
                       QString::number(response.status) + QStringLiteral(" (") +
                       QString::number(ms) + QStringLiteral(" ms)");
        if (!response.note.isEmpty()) line += QStringLiteral(": ") + response.note;
        logLine(line);
    }

    QSslSocket* socket_;
    Site site_;
    const Router& router_;
    QByteArray buffer_;
    std::optional<Head> head_;
    QTimer idle_;
    QTimer pace_;
    qint64 slice_ = 0; // bytes read per tick on a slowed link; 0 reads all there is
    bool closing_ = false;
    qint64 draining_ = 0; // bytes of a refused body still to read away
};

} // namespace

void logLine(const QString& line) {
    std::fprintf(stderr, "%s\n", line.toUtf8().constData());
    std::fflush(stderr);
}

// Splits before decoding, so an encoded slash ("%2F") stays inside its segment instead of making a
// new one.
std::optional<QStringList> pathSegments(Site site, const QByteArray& rawPath) {
    QByteArray path = rawPath;
    // Removes a single slash: "//api/x" becomes "/api/x", while "///x" still yields an empty first
    // segment.
    if (site == Site::Test && path.startsWith("//")) path.remove(0, 1);
    QStringList segments;
    const QList<QByteArray> parts = path.mid(1).split('/');
    for (const QByteArray& part : parts) {
        auto decoded = percentDecode(part, false);
        if (!decoded) return std::nullopt;
        segments.append(*decoded);
    }
    return segments;
}

HttpListener::HttpListener(Site site, const Router& router, const QSslConfiguration& tls,
                           qint64 readRate, QObject* parent)
    : QObject(parent), site_(site), router_(router), readRate_(readRate),
      server_(new QSslServer(this)) {
    server_->setSslConfiguration(tls);
    server_->setHandshakeTimeout(10'000);
    connect(server_, &QTcpServer::pendingConnectionAvailable, this, &HttpListener::acceptPending);
}

quint16 HttpListener::listen(quint16 port, QString* error) {
    if (!server_->listen(QHostAddress::LocalHost, port)) {
        *error = server_->errorString();
        return 0;
    }
    return server_->serverPort();
}

void HttpListener::acceptPending() {
    // Several connections may be queued by the time this runs, so empty the queue.
    while (server_->hasPendingConnections()) {
        auto* socket = qobject_cast<QSslSocket*>(server_->nextPendingConnection());
        if (socket) new Connection(socket, site_, router_, readRate_);
    }
}
