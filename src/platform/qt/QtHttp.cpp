#include "QtHttp.h"
#include "TransferGuard.h"
#include "platform/HttpRules.h"
#include "platform/Log.h"
#include <QFile>
#include <QHttpMultiPart>
#include <QNetworkReply>
#include <QPointer>
#include <QSslConfiguration>
#include <QTimer>
#include <memory>

namespace zuvo {

QtHttp::QtHttp() {
    // Each redirect is judged by the transfer's guard: followed only to the host asked.
    m_nam.setRedirectPolicy(QNetworkRequest::UserVerifiedRedirectPolicy);
}

bool QtHttp::addTrustedCa(const QString& pemFile) {
    const auto certs = QSslCertificate::fromPath(pemFile, QSsl::Pem);
    if (certs.isEmpty()) {
        logError(QStringLiteral("No CA certificate could be read from ") + pemFile);
        return false;
    }
    // Certificates add up over several calls, and requests made from now on get the whole list.
    m_extraCas += certs;
    return true;
}

// Only a file part with a path needs streaming; one that carries its bytes in data can be encoded
// in memory.
static bool streamsFiles(const QList<FormPart>& parts) {
    for (const auto& p : parts)
        if (p.isFile && !p.filePath.isEmpty()) return true;
    return false;
}

namespace {
// How far an upload's files have been read. Qt reads a streamed body as the connection takes
// it, so this follows the bytes sent; Qt's own upload signal does not (over TLS it reports the
// first block and then nothing until the end).
struct UploadCount {
    qint64 read = 0;
    qint64 total = 0;
    std::function<void()> moved;
};

class CountedFile : public QFile {
  public:
    CountedFile(const QString& path, std::shared_ptr<UploadCount> count, QObject* parent)
        : QFile(path, parent), m_count(std::move(count)) {}

  protected:
    qint64 readData(char* data, qint64 maxSize) override {
        const qint64 n = QFile::readData(data, maxSize);
        if (n > 0) {
            m_count->read += n;
            if (m_count->moved) m_count->moved();
        }
        return n;
    }

  private:
    std::shared_ptr<UploadCount> m_count;
};
} // namespace

// A multipart body whose file parts read from their files while the request goes out.
static QHttpMultiPart* streamedForm(const QList<FormPart>& parts,
                                    const std::shared_ptr<UploadCount>& count) {
    auto* multi = new QHttpMultiPart(QHttpMultiPart::FormDataType);
    for (const auto& p : parts) {
        QHttpPart part;
        const FormPartHeaders h = formPartHeaders(p);
        part.setHeader(QNetworkRequest::ContentDispositionHeader, h.disposition);
        if (p.isFile) part.setHeader(QNetworkRequest::ContentTypeHeader, h.contentType);
        if (p.isFile && !p.filePath.isEmpty()) {
            auto* file = new CountedFile(p.filePath, count, multi);
            if (!file->open(QIODevice::ReadOnly)) {
                delete multi;
                return nullptr;
            }
            count->total += file->size();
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
    nr.setMaximumRedirectsAllowed(5);
    if (!m_extraCas.isEmpty()) {
        QSslConfiguration ssl = QSslConfiguration::defaultConfiguration();
        ssl.addCaCertificates(m_extraCas);
        nr.setSslConfiguration(ssl);
    }
    return nr;
}

TransferRules QtHttp::rulesFor(RequestKind kind, bool sendsFiles) const {
    TransferRules rules;
    rules.limit = m_limits.limitFor(kind);
    if (kind == RequestKind::Audio || kind == RequestKind::File || sendsFiles) {
        rules.minBytesPerWindow = m_limits.minBytesPerWindow;
        rules.windowMs = m_limits.rateWindowMs;
    } else {
        rules.deadlineMs = m_limits.replyDeadlineMs;
    }
    return rules;
}

void QtHttp::send(const Request& request, QObject* context, ReplyHandler done,
                  ProgressHandler uploadProgress) {
    QNetworkRequest nr = makeRequest(request.url);
    QNetworkReply* reply = nullptr;
    std::shared_ptr<UploadCount> count;
    switch (request.kind) {
    case RequestKind::FormPost: {
        if (streamsFiles(request.form)) {
            count = std::make_shared<UploadCount>();
            QHttpMultiPart* multi = streamedForm(request.form, count);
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
    // A reply over its limit is refused as soon as its size shows, before it is read whole;
    // the body is taken out of the reply piece by piece as it arrives.
    bool sendsFiles = false;
    for (const auto& p : request.form)
        sendsFiles |= p.isFile;
    auto* guard = new TransferGuard(reply, nr.url(), rulesFor(kind, sendsFiles), m_scheduler);
    auto body = std::make_shared<QByteArray>();
    guard->redirectFollowed = [body] { body->clear(); };
    QObject::connect(reply, &QNetworkReply::metaDataChanged, guard,
                     [guard] { guard->checkDeclaredLength(); });
    QObject::connect(reply, &QNetworkReply::readyRead, guard, [reply, guard, body] {
        const QByteArray piece = reply->readAll();
        if (guard->countBody(piece.size())) body->append(piece);
    });
    if (uploadProgress && count) {
        // Reported as the files are read, at most once per percent moved.
        count->moved = [ctx, uploadProgress, count = count.get(), last = qint64(-1)]() mutable {
            const qint64 step = count->total > 0 ? count->read * 100 / count->total : 100;
            if (step == last || !ctx) return;
            last = step;
            uploadProgress(count->read, count->total);
        };
    } else if (uploadProgress) {
        QObject::connect(reply, &QNetworkReply::uploadProgress, reply,
                         [ctx, uploadProgress](qint64 s, qint64 t) {
                             if (ctx) uploadProgress(s, t);
                         });
    }
    QObject::connect(
        reply, &QNetworkReply::finished, reply,
        [reply, ctx, kind, guard, body, timeoutMs = m_limits.transferTimeoutMs,
         hasContext = context != nullptr, done = std::move(done)] {
            reply->deleteLater();
            if (hasContext && !ctx) return;
            if (guard->refused().isEmpty()) {
                const QByteArray rest = reply->readAll();
                if (guard->countBody(rest.size())) body->append(rest);
            }
            const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
            const QString reason =
                reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString();
            const QNetworkReply::NetworkError err = reply->error();
            const QString refused = guard->refused();
            // HTTP error statuses are judged by status, not as transport; any
            // other error (no answer, or the connection dropped mid-body after a
            // good status line) is a transport failure.
            // A status line without a status code is no answer either.
            const bool noStatus = err == QNetworkReply::NoError && (status < 100 || status > 599);
            const bool transport = (err != QNetworkReply::NoError && status < 400) || noStatus;
            QString why = reply->errorString();
            if (!refused.isEmpty())
                why = refused;
            else if (noStatus)
                why = QStringLiteral("The reply has no valid HTTP status (%1)").arg(status);
            else if (err == QNetworkReply::OperationCanceledError)
                // Only the transfer time-out cancels a reply whose context still lives.
                why =
                    QStringLiteral("Transfer timed out: no data for %1 s").arg(timeoutMs / 1000.0);
            const bool failed = transport || !refused.isEmpty();
            QByteArray bytes;
            if (!failed) bytes.swap(*body);
            body->clear();
            const Reply r =
                makeReply(kind, failed, why, status, reason, bytes,
                          reply->header(QNetworkRequest::ContentTypeHeader).toByteArray());
            if (done) done(r);
        });
}

void QtHttp::stream(const QString& url, qint64 limit, QObject* context, StreamHandlers h) {
    const QNetworkRequest nr = makeRequest(url);
    QNetworkReply* reply = m_nam.get(nr);
    QPointer<QObject> ctx = context;
    const bool hasContext = context != nullptr;
    if (context) QObject::connect(context, &QObject::destroyed, reply, [reply] { reply->abort(); });
    // Videos and documents may be long: no deadline, but they must keep moving.
    TransferRules rules = rulesFor(RequestKind::File, false);
    rules.limit = limit;
    auto* guard = new TransferGuard(reply, nr.url(), rules, m_scheduler);
    // The transfer's state, shared by its handlers.
    struct State {
        StreamHandlers h;
        bool accepted = false;
        bool ended = false;
    };
    auto st = std::make_shared<State>();
    st->h = std::move(h);
    auto live = [ctx, hasContext] { return !hasContext || ctx; };
    QObject::connect(reply, &QNetworkReply::metaDataChanged, guard, [reply, st, guard, live] {
        if (st->accepted || !guard->refused().isEmpty() || !live()) return;
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        if (status == 0 || (status >= 300 && status < 400)) return; // no status yet, or a redirect
        if (status >= 400) return; // judged when finished; no body is handed over
        if (!guard->checkDeclaredLength()) return;
        bool known = false;
        const qint64 expected =
            reply->header(QNetworkRequest::ContentLengthHeader).toLongLong(&known);
        st->accepted = true;
        if (st->h.started) st->h.started(known ? expected : -1);
    });
    QObject::connect(reply, &QNetworkReply::readyRead, guard, [reply, st, guard, live] {
        if (!st->accepted || !guard->refused().isEmpty() || !live()) return;
        const QByteArray piece = reply->readAll();
        if (!guard->countBody(piece.size())) return;
        if (st->h.data && !piece.isEmpty()) st->h.data(piece);
    });
    QObject::connect(reply, &QNetworkReply::finished, reply, [reply, st, guard, live] {
        reply->deleteLater();
        if (st->ended || !live()) return;
        st->ended = true;
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        const QString reason =
            reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString();
        if (st->accepted && guard->refused().isEmpty() &&
            reply->error() == QNetworkReply::NoError) {
            const QByteArray rest = reply->readAll();
            if (guard->countBody(rest.size()) && st->h.data && !rest.isEmpty()) st->h.data(rest);
        }
        Reply r;
        if (!guard->refused().isEmpty()) {
            r = makeReply(RequestKind::Get, true, guard->refused(), status, reason, {});
        } else if (reply->error() == QNetworkReply::NoError && (status < 100 || status > 599)) {
            r = makeReply(RequestKind::Get, true,
                          QStringLiteral("The reply has no valid HTTP status (%1)").arg(status),
                          status, reason, {});
        } else {
            const bool transport = reply->error() != QNetworkReply::NoError && status < 400;
            r = makeReply(RequestKind::Get, transport, reply->errorString(), status, reason, {});
        }
        if (st->h.done) st->h.done(r);
    });
}

} // namespace zuvo
