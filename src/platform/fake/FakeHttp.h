#pragma once
// Test HTTP: records every request and answers when, and in the order, the test says.
// Routes answer automatically (delivered on the next flush() or event-loop turn); anything
// without a route waits until the test replies to it.
#include "platform/Http.h"
#include <QMap>
#include <QPointer>
#include <QRegularExpression>

namespace zuvo {

struct FakeReply {
    int status = 200;
    QByteArray body;
    bool transportFailure = false;
    QByteArray contentType;
    static FakeReply make(int status, const QByteArray& body, bool transport = false) {
        FakeReply r;
        r.status = status;
        r.body = body;
        r.transportFailure = transport;
        return r;
    }
    static FakeReply json(const QByteArray& b) { return make(200, b); }
    static FakeReply text(const QByteArray& b) { return make(200, b); }
    static FakeReply error(int status) { return make(status, "error"); }
    static FakeReply noConnection() { return make(0, {}, true); }
};

struct SentRequest {
    Request request;
    QByteArray method;
    QString url; // as it went on the wire (escaped)
    QMap<QByteArray, QByteArray> headers;
    QByteArray body; // the encoded body
    QPointer<QObject> context;
    bool hasContext = false;
    ReplyHandler done;
    ProgressHandler progress;
    bool answered = false;
    bool streamed = false; // sent through stream(): the answer arrives in pieces
    qint64 limit = -1;     // stream(): the size limit asked for
    StreamHandlers streamHandlers;
    bool aborted() const { return hasContext && !context; }
    QString field(const QString& name) const; // a form field's value
    QStringList fieldNames() const;
};

class FakeHttp : public QObject, public Http {
  public:
    void send(const Request& request, QObject* context, ReplyHandler done,
              ProgressHandler uploadProgress = {}) override;
    // Recorded like a GET. The answer's body is handed over in pieces of `streamPiece` bytes;
    // a body over the limit fails as the real adapter's does.
    void stream(const QString& url, qint64 limit, QObject* context,
                StreamHandlers handlers) override;
    qint64 streamPiece = 64 * 1024;

    // Automatic answers for URLs matching `pattern` (a regular expression on the escaped URL).
    void route(const QString& pattern, std::function<FakeReply(const SentRequest&)> answer);
    void route(const QString& pattern, const FakeReply& reply);
    void clearRoutes() { m_routes.clear(); }

    QList<SentRequest>& sent() { return m_sent; }
    int count() const { return int(m_sent.size()); }
    // The requests whose URL contains `part`, in the order they were sent.
    QList<int> find(const QString& part) const;
    int last(const QString& part) const; // index of the latest such request, -1 if none
    bool wasSent(const QString& part) const { return last(part) >= 0; }
    QList<int> pending() const;

    // Answers request `index` now (synchronously). False if it was answered or aborted.
    bool reply(int index, const FakeReply& r);
    // Answers the oldest pending request whose URL contains `part`.
    bool replyTo(const QString& part, const FakeReply& r);
    // Delivers every routed answer that is due, until none is left.
    void flush();

  private:
    void enqueue(const SentRequest& s);
    void deliver(int index, const FakeReply& r);
    void deliverStream(int index, const FakeReply& r);
    struct Route {
        QRegularExpression re;
        std::function<FakeReply(const SentRequest&)> answer;
    };
    QList<Route> m_routes;
    QList<SentRequest> m_sent;
    QList<QPair<int, FakeReply>> m_due;
    bool m_flushQueued = false;
};

} // namespace zuvo
