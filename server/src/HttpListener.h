#pragma once
// One HTTPS port: accepts TLS connections, reads HTTP/1.1 requests and hands them to a router.
//
// We parse requests ourselves instead of using QHttpServer: Qt 6.4's QHttpServer reads the
// request target as a URL, so "//api/x" (what clients send on the test base, which ends with
// "/") arrives as host "api" and path "/x", and the "/api" is lost.

#include "Http.h"

#include <QObject>
#include <QSslConfiguration>

class QSslServer;
class Router;

class HttpListener : public QObject {
    Q_OBJECT
  public:
    // readRate: bytes per second each connection reads (a slowed link); 0 reads at once.
    HttpListener(Site site, const Router& router, const QSslConfiguration& tls, qint64 readRate = 0,
                 QObject* parent = nullptr);

    // Listens on 127.0.0.1; port 0 picks a free one. Returns the port, or 0 on failure.
    quint16 listen(quint16 port, QString* error);

  private:
    void acceptPending();

    Site site_;
    const Router& router_;
    qint64 readRate_;
    QSslServer* server_;
};

// Splits a request into path segments as the router sees them; nothing when the path is not
// valid percent-encoded UTF-8. On the test site a leading "//" counts as "/".
std::optional<QStringList> pathSegments(Site site, const QByteArray& rawPath);

void logLine(const QString& line);
