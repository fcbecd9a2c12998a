#include "QtHttp.h"
#include "platform/HttpRules.h"
#include "platform/Log.h"
#include <QNetworkReply>
#include <QPointer>
#include <QSslConfiguration>

namespace zuvo {

QtHttp::QtHttp() {
    // Redirects are followed only to the same or a safer scheme.
    m_nam.setRedirectPolicy(QNetworkRequest::NoLessSafeRedirectPolicy);
}

bool QtHttp::addTrustedCa(const QString& pemFile) {
    const auto certs = QSslCertificate::fromPath(pemFile, QSsl::Pem);
    if (certs.isEmpty()) {
        logError(QStringLiteral("No CA certificate could be read from ") + pemFile);
        return false;
    }
    m_extraCas += certs;
    return true;
}

void QtHttp::send(const Request& request, QObject* context, ReplyHandler done,
                  ProgressHandler uploadProgress) {
    const QUrl url = QUrl::fromEncoded(escapeUrl(request.url).toLatin1());
    QNetworkRequest nr(url);
    if (!m_extraCas.isEmpty()) {
        QSslConfiguration ssl = QSslConfiguration::defaultConfiguration();
        ssl.addCaCertificates(m_extraCas);
        nr.setSslConfiguration(ssl);
    }
    QNetworkReply* reply = nullptr;
    switch (request.kind) {
    case RequestKind::FormPost: {
        const EncodedBody enc = encodeForm(request.form);
        nr.setHeader(QNetworkRequest::ContentTypeHeader, enc.contentType);
        reply = m_nam.post(nr, enc.body);
        break;
    }
    case RequestKind::JsonPost:
        nr.setHeader(QNetworkRequest::ContentTypeHeader, QByteArray("application/json"));
        reply = m_nam.post(nr, request.json);
        break;
    default:
        reply = m_nam.get(nr);
        break;
    }
    QPointer<QObject> ctx = context;
    const RequestKind kind = request.kind;
    if (context) {
        // Leaving a screen aborts its requests; the callback below then sees no context.
        QObject::connect(context, &QObject::destroyed, reply, [reply] { reply->abort(); });
    }
    if (uploadProgress)
        QObject::connect(reply, &QNetworkReply::uploadProgress, reply,
                         [ctx, uploadProgress](qint64 s, qint64 t) {
                             if (ctx) uploadProgress(s, t);
                         });
    QObject::connect(
        reply, &QNetworkReply::finished, reply,
        [reply, ctx, kind, hasContext = context != nullptr, done = std::move(done)] {
            reply->deleteLater();
            if (hasContext && !ctx) return;
            const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
            const QString reason =
                reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString();
            const QNetworkReply::NetworkError err = reply->error();
            // HTTP error statuses are judged by status, not as transport; any
            // other error (no answer, or the connection dropped mid-body after a
            // good status line) is a transport failure.
            const bool transport = err != QNetworkReply::NoError && status < 400;
            const Reply r =
                makeReply(kind, transport, reply->errorString(), status, reason, reply->readAll(),
                          reply->header(QNetworkRequest::ContentTypeHeader).toByteArray());
            if (done) done(r);
        });
}

} // namespace zuvo
