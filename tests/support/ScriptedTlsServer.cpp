/*
 * Runs an HTTPS server on the local machine whose replies are scripted per path. listen() loads
 * the certificate and key and opens the port; only then does base() give a usable address. Each
 * connection collects its bytes in m_buffers until onReadable() has a whole request, which it
 * records in hits before running the path's script or replying 404. Fixed replies, redirects,
 * endless bodies and slow bodies are all handlers passed to answer(), and they add what they queue
 * to bytesWritten.
 */
#include "ScriptedTlsServer.h"
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPointer>
#include <QRandomGenerator>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslSocket>
#include <QTimer>

namespace {
// ZUVO_CERT_DIR wins when set; otherwise the certificates are taken from "certs" under
// ZUVO_BUILD_DIR.
QString certDir() {
    const QString dir = qEnvironmentVariable("ZUVO_CERT_DIR");
    return dir.isEmpty() ? QDir(qEnvironmentVariable("ZUVO_BUILD_DIR")).filePath("certs") : dir;
}
} // namespace

ScriptedTlsServer::ScriptedTlsServer(QString certName) : m_certName(std::move(certName)) {}

ScriptedTlsServer::~ScriptedTlsServer() {
    m_server.close();
    // The connections go first: their handlers use this object's members.
    for (QSslSocket* s : m_server.findChildren<QSslSocket*>()) {
        // Deleting a socket emits destroyed, and the handler for it reaches into m_buffers.
        // Cutting the connection first keeps it from running during teardown.
        s->disconnect(this);
        delete s;
    }
}

// On failure, returns false with the reason in m_error: a missing certificate, an unreadable key
// file or a port that can't be opened.
bool ScriptedTlsServer::listen() {
    const QDir dir(certDir());
    const auto certs = QSslCertificate::fromPath(dir.filePath(m_certName + ".pem"));
    QFile keyFile(dir.filePath(m_certName + ".key"));
    if (certs.isEmpty() || !keyFile.open(QIODevice::ReadOnly)) {
        m_error = QStringLiteral("no certificate %1 in %2").arg(m_certName, dir.path());
        return false;
    }
    QSslConfiguration ssl = QSslConfiguration::defaultConfiguration();
    ssl.setLocalCertificate(certs.first());
    ssl.setPrivateKey(QSslKey(&keyFile, QSsl::Rsa));
    // The client is not asked for a certificate.
    ssl.setPeerVerifyMode(QSslSocket::VerifyNone);
    m_server.setSslConfiguration(ssl);
    connect(&m_server, &QSslServer::pendingConnectionAvailable, this, [this] {
        // Takes every waiting connection; an empty queue gives null and ends the loop.
        while (auto* socket = qobject_cast<QSslSocket*>(m_server.nextPendingConnection())) {
            connect(socket, &QSslSocket::readyRead, this, [this, socket] { onReadable(socket); });
            connect(socket, &QSslSocket::disconnected, socket, &QObject::deleteLater);
            // The buffers are keyed by socket address, which a later socket may reuse. Without
            // this it would start with the old one's bytes.
            connect(socket, &QObject::destroyed, this,
                    [this, socket] { m_buffers.remove(socket); });
        }
    });
    // No port is given, so the system picks a free one and servers can run side by side.
    if (!m_server.listen(QHostAddress::LocalHost)) {
        m_error = m_server.errorString();
        return false;
    }
    return true;
}

QString ScriptedTlsServer::base() const {
    return QStringLiteral("https://127.0.0.1:%1").arg(m_server.serverPort());
}

// The match is on the start of the path with its query: "/a" counts "/a?x=1" and also "/ab".
int ScriptedTlsServer::count(const QByteArray& pathPrefix) const {
    int n = 0;
    for (const Hit& h : hits)
        n += h.path.startsWith(pathPrefix) ? 1 : 0;
    return n;
}

QByteArray ScriptedTlsServer::ok(const QByteArray& body, const QByteArray& type) {
    return "HTTP/1.1 200 OK\r\nConnection: close\r\nContent-Type: " + type +
           "\r\nContent-Length: " + QByteArray::number(body.size()) + "\r\n\r\n" + body;
}

// Random pixels hardly compress, so a 100 by 100 noise image takes about 30 kB, while the plain
// one shrinks to very little.
QByteArray ScriptedTlsServer::png(int width, int height, bool noise) {
    QImage img(width, height, noise ? QImage::Format_RGB32 : QImage::Format_ARGB32);
    img.fill(0);
    if (noise)
        for (int y = 0; y < height; ++y) {
            auto* line = reinterpret_cast<quint32*>(img.scanLine(y));
            for (int x = 0; x < width; ++x)
                line[x] = QRandomGenerator::global()->generate();
        }
    QByteArray out;
    QBuffer buf(&out);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, "PNG");
    return out;
}

void ScriptedTlsServer::answer(const QByteArray& path, const QByteArray& whole) {
    answer(path, [this, whole](QSslSocket* s, const Hit&) {
        // disconnectFromHost() waits until the queued bytes are written, so the reply isn't cut
        // short.
        bytesWritten += s->write(whole);
        s->disconnectFromHost();
    });
}

void ScriptedTlsServer::redirect(const QByteArray& path, int status, const QString& to) {
    answer(path, "HTTP/1.1 " + QByteArray::number(status) +
                     " Moved\r\nConnection: close\r\nLocation: " + to.toUtf8() +
                     "\r\nContent-Length: 0\r\n\r\n");
}

// The reply has no end: it runs until the client closes. The filler must not be empty, or the loop
// below would never reach its limit.
void ScriptedTlsServer::endless(const QByteArray& path, const QByteArray& head,
                                const QByteArray& filler) {
    answer(path, [this, head, filler](QSslSocket* s, const Hit&) {
        bytesWritten += s->write(head);
        // Keeps about a megabyte queued: as fast as the client reads, never faster.
        auto more = [this, s, filler] {
            while (s->state() == QAbstractSocket::ConnectedState &&
                   s->encryptedBytesToWrite() + s->bytesToWrite() < (1 << 20))
                bytesWritten += s->write(filler);
        };
        // Each time bytes go out, the queue is topped up again. With s as context, the refill ends
        // with the socket.
        connect(s, &QSslSocket::encryptedBytesWritten, s, more);
        more();
    });
}

// The head already holds a first chunk of one byte, "[", so the body starts like a JSON array.
// Chunks of 65536 spaces (size line "10000") follow, and the empty chunk that would end the body
// is never sent.
void ScriptedTlsServer::endlessChunked(const QByteArray& path, const QByteArray& contentType) {
    const QByteArray piece(64 << 10, ' ');
    endless(path,
            "HTTP/1.1 200 OK\r\nContent-Type: " + contentType +
                "\r\nTransfer-Encoding: chunked\r\n\r\n1\r\n[\r\n",
            QByteArray::number(piece.size(), 16) + "\r\n" + piece + "\r\n");
}

// Sends the head at once, then one byte per interval: 3 bytes at 100 ms take about 300 ms. The
// connection then stays open without further data.
void ScriptedTlsServer::trickle(const QByteArray& path, const QByteArray& head,
                                const QByteArray& body, int intervalMs) {
    answer(path, [this, head, body, intervalMs](QSslSocket* s, const Hit&) {
        bytesWritten += s->write(head);
        auto* timer = new QTimer(s);
        auto at = std::make_shared<qsizetype>(0);
        connect(timer, &QTimer::timeout, s, [this, s, body, at] {
            if (*at >= body.size()) return;
            bytesWritten += s->write(body.mid((*at)++, 1));
        });
        timer->start(intervalMs);
    });
}

// May run several times per request, as the bytes can arrive in pieces; until the head and body
// are complete it returns and keeps what it has.
void ScriptedTlsServer::onReadable(QSslSocket* socket) {
    QByteArray& buf = m_buffers[socket];
    buf += socket->readAll();
    const qsizetype end = buf.indexOf("\r\n\r\n");
    if (end < 0) return;
    const QByteArray head = buf.left(end);
    qsizetype length = 0;
    for (const QByteArray& line : head.split('\n'))
        if (line.toLower().startsWith("content-length:"))
            length = line.mid(15).trimmed().toLongLong();
    // With the head ending at 40 and a length of 5, it waits for 49 bytes: the blank line takes 4.
    if (buf.size() < end + 4 + length) return;
    Hit hit;
    hit.head = head;
    hit.body = buf.mid(end + 4, length);
    const QList<QByteArray> first = head.left(head.indexOf('\r')).split(' ');
    // value() gives an empty array when the request line is too short, where indexing would fail.
    hit.method = first.value(0);
    hit.path = first.value(1);
    buf.remove(0, end + 4 + length);
    hits << hit;
    // Scripts are looked up without the query, so "/a?x=1" finds "/a"; the recorded hit keeps it.
    const QByteArray path =
        hit.path.left(hit.path.indexOf('?') < 0 ? hit.path.size() : hit.path.indexOf('?'));
    const auto script = m_scripts.find(path);
    if (script != m_scripts.end()) {
        (*script)(socket, hit);
        return;
    }
    bytesWritten +=
        socket->write("HTTP/1.1 404 Not Found\r\nConnection: close\r\nContent-Length: 0\r\n\r\n");
    socket->disconnectFromHost();
}
