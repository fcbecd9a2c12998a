#include "QtHttp.h"
#include "platform/HttpRules.h"
#include "platform/Log.h"
#include <QFile>
#include <QHttpMultiPart>
#include <QNetworkReply>
#include <QPointer>
#include <QSslConfiguration>
#include <QTimer>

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

static bool streamsFiles(const QList<FormPart>& parts) {
    for (const auto& p : parts)
        if (p.isFile && !p.filePath.isEmpty()) return true;
    return false;
}

// A multipart body whose file parts read from their files while the request goes out.
static QHttpMultiPart* streamedForm(const QList<FormPart>& parts) {
    auto* multi = new QHttpMultiPart(QHttpMultiPart::FormDataType);
    for (const auto& p : parts) {
        QHttpPart part;
        const FormPartHeaders h = formPartHeaders(p);
        part.setHeader(QNetworkRequest::ContentDispositionHeader, h.disposition);
        if (p.isFile) part.setHeader(QNetworkRequest::ContentTypeHeader, h.contentType);
        if (p.isFile && !p.filePath.isEmpty()) {
            auto* file = new QFile(p.filePath, multi);
            if (!file->open(QIODevice::ReadOnly)) {
                delete multi;
                return nullptr;
            }
            part.setBodyDevice(file);
        } else {
            part.setBody(p.isFile ? p.data : p.value.toUtf8());
        }
        multi->append(part);
    }
    return multi;
}

QNetworkRequest QtHttp::makeRequest(const QString& url) const {
    QNetworkRequest nr(QUrl::fromEncoded(escapeUrl(url).toLatin1()));
    // A transfer that moves no byte for this long is abandoned (reported as timed out).
    nr.setTransferTimeout(m_limits.transferTimeoutMs);
    if (!m_extraCas.isEmpty()) {
        QSslConfiguration ssl = QSslConfiguration::defaultConfiguration();
        ssl.addCaCertificates(m_extraCas);
        nr.setSslConfiguration(ssl);
    }
    return nr;
}

void QtHttp::send(const Request& request, QObject* context, ReplyHandler done,
                  ProgressHandler uploadProgress) {
    QNetworkRequest nr = makeRequest(request.url);
    QNetworkReply* reply = nullptr;
    switch (request.kind) {
    case RequestKind::FormPost: {
        if (streamsFiles(request.form)) {
            QHttpMultiPart* multi = streamedForm(request.form);
            if (!multi) {
                // The chosen file went away or cannot be read: the request fails as a whole.
                const QString path = unreadableFormFile(request.form);
                logWarning(QStringLiteral("Upload file cannot be read: ") + path);
                QPointer<QObject> ctx = context;
                QTimer::singleShot(0, &m_nam,
                                   [ctx, hasContext = context != nullptr, kind = request.kind,
                                    done = std::move(done)] {
                                       if ((hasContext && !ctx) || !done) return;
                                       done(makeReply(kind, true,
                                                      QStringLiteral("Upload file cannot be read"),
                                                      0, {}, {}));
                                   });
                return;
            }
            reply = m_nam.post(nr, multi);
            multi->setParent(reply);
            break;
        }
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
    // A reply over its limit is refused as soon as its size shows, before it is read whole.
    const qint64 limit = m_limits.limitFor(kind);
    auto refused = std::make_shared<QString>();
    auto refuse = [reply, refused](const QString& why) {
        if (!refused->isEmpty()) return;
        *refused = why;
        reply->abort();
    };
    QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, [reply, limit, refuse] {
        bool known = false;
        const qint64 size = reply->header(QNetworkRequest::ContentLengthHeader).toLongLong(&known);
        if (known && size > limit)
            refuse(
                QStringLiteral("Reply too large: %1 bytes, the limit is %2").arg(size).arg(limit));
    });
    QObject::connect(
        reply, &QNetworkReply::downloadProgress, reply, [limit, refuse](qint64 received, qint64) {
            if (received > limit)
                refuse(QStringLiteral("Reply too large: over the limit of %1 bytes").arg(limit));
        });
    if (uploadProgress)
        QObject::connect(reply, &QNetworkReply::uploadProgress, reply,
                         [ctx, uploadProgress](qint64 s, qint64 t) {
                             if (ctx) uploadProgress(s, t);
                         });
    QObject::connect(
        reply, &QNetworkReply::finished, reply,
        [reply, ctx, kind, refused, timeoutMs = m_limits.transferTimeoutMs,
         hasContext = context != nullptr, done = std::move(done)] {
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
            QString why = reply->errorString();
            if (!refused->isEmpty())
                why = *refused;
            else if (err == QNetworkReply::OperationCanceledError)
                // Only the transfer time-out cancels a reply whose context still lives.
                why =
                    QStringLiteral("Transfer timed out: no data for %1 s").arg(timeoutMs / 1000.0);
            const bool failed = transport || !refused->isEmpty();
            const Reply r = makeReply(
                kind, failed, why, status, reason, failed ? QByteArray() : reply->readAll(),
                reply->header(QNetworkRequest::ContentTypeHeader).toByteArray());
            if (done) done(r);
        });
}

void QtHttp::stream(const QString& url, qint64 limit, QObject* context, StreamHandlers h) {
    QNetworkReply* reply = m_nam.get(makeRequest(url));
    QPointer<QObject> ctx = context;
    const bool hasContext = context != nullptr;
    if (context) QObject::connect(context, &QObject::destroyed, reply, [reply] { reply->abort(); });
    // The transfer's state, shared by its handlers; `over` ends it early with its reason.
    struct State {
        StreamHandlers h;
        qint64 received = 0;
        bool accepted = false;
        bool ended = false;
        QString refused;
    };
    auto st = std::make_shared<State>();
    st->h = std::move(h);
    auto live = [ctx, hasContext] { return !hasContext || ctx; };
    auto refuse = [reply, st](const QString& why) {
        st->refused = why;
        reply->abort();
    };
    QObject::connect(
        reply, &QNetworkReply::metaDataChanged, reply, [reply, st, limit, refuse, live] {
            if (st->accepted || !st->refused.isEmpty() || !live()) return;
            const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
            if (status == 0 || (status >= 300 && status < 400))
                return;                // no status yet, or a redirect
            if (status >= 400) return; // judged when finished; no body is handed over
            bool known = false;
            const qint64 expected =
                reply->header(QNetworkRequest::ContentLengthHeader).toLongLong(&known);
            if (known && expected > limit) {
                refuse(QStringLiteral("Reply too large: %1 bytes, the limit is %2")
                           .arg(expected)
                           .arg(limit));
                return;
            }
            st->accepted = true;
            if (st->h.started) st->h.started(known ? expected : -1);
        });
    QObject::connect(reply, &QNetworkReply::readyRead, reply, [reply, st, limit, refuse, live] {
        if (!st->accepted || !st->refused.isEmpty() || !live()) return;
        const QByteArray piece = reply->readAll();
        st->received += piece.size();
        if (st->received > limit) {
            refuse(QStringLiteral("Reply too large: over the limit of %1 bytes").arg(limit));
            return;
        }
        if (st->h.data && !piece.isEmpty()) st->h.data(piece);
    });
    QObject::connect(reply, &QNetworkReply::finished, reply, [reply, st, live] {
        reply->deleteLater();
        if (st->ended || !live()) return;
        st->ended = true;
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        const QString reason =
            reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString();
        if (st->accepted && st->refused.isEmpty() && reply->error() == QNetworkReply::NoError) {
            const QByteArray rest = reply->readAll();
            if (st->h.data && !rest.isEmpty()) st->h.data(rest);
        }
        Reply r;
        if (!st->refused.isEmpty()) {
            r = makeReply(RequestKind::Get, true, st->refused, status, reason, {});
        } else {
            const bool transport = reply->error() != QNetworkReply::NoError && status < 400;
            r = makeReply(RequestKind::Get, transport, reply->errorString(), status, reason, {});
        }
        if (st->h.done) st->h.done(r);
    });
}

} // namespace zuvo
