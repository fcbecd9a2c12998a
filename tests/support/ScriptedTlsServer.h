#pragma once
// A TLS server on loopback that answers as a hostile or broken school server would: each path
// gets a script (a whole answer, a redirect, a body that never ends, one byte at a time). It
// presents the stand-in server's certificate (build/certs), so the client's real certificate
// checks pass, and it records every request it was sent.
//
//   ScriptedTlsServer server;             // QVERIFY2(server.listen(), ...)
//   server.answer("/api/x", ScriptedTlsServer::ok("{}"));
//   server.redirect("/api/y", 307, other.base() + "/steal");
#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QSslServer>
#include <QString>
#include <functional>

class QSslSocket;

class ScriptedTlsServer : public QObject {
  public:
    struct Hit {
        QByteArray method;
        QByteArray path; // with its query
        QByteArray head;
        QByteArray body;
    };
    // What a path is answered with: called with the socket once the request has arrived.
    using Script = std::function<void(QSslSocket* socket, const Hit& request)>;

    explicit ScriptedTlsServer(QString certName = QStringLiteral("server"));
    ~ScriptedTlsServer() override;
    bool listen();
    QString errorString() const { return m_error; }
    QString base() const; // https://127.0.0.1:PORT
    quint16 port() const { return m_server.serverPort(); }

    void answer(const QByteArray& path, Script script) { m_scripts[path] = std::move(script); }
    void answer(const QByteArray& path, const QByteArray& whole);
    void redirect(const QByteArray& path, int status, const QString& to);
    // Sends `head`, then `filler` again and again for as long as the client reads.
    void endless(const QByteArray& path, const QByteArray& head, const QByteArray& filler);
    // A chunked body that never ends.
    void endlessChunked(const QByteArray& path, const QByteArray& contentType);
    // Sends `head`, then one byte of `body` every `intervalMs`.
    void trickle(const QByteArray& path, const QByteArray& head, const QByteArray& body,
                 int intervalMs);

    static QByteArray ok(const QByteArray& body, const QByteArray& type = "application/json");
    // A PNG of `width` x `height` in 32-bit colour: blank, it compresses to almost nothing and
    // decodes to 4 bytes a pixel (a decompression bomb when large); noise hardly compresses (a
    // large download).
    static QByteArray png(int width, int height, bool noise = false);

    QList<Hit> hits;
    int count(const QByteArray& pathPrefix) const;
    qint64 bytesWritten = 0; // body and head bytes the scripts handed to sockets

  private:
    void onReadable(QSslSocket* socket);
    QSslServer m_server;
    QString m_certName;
    QString m_error;
    QHash<QByteArray, Script> m_scripts;
    QHash<QSslSocket*, QByteArray> m_buffers;
};
