/*
 * Stands in for the network: every request is recorded in m_sent and is known from then on by its
 * index there. send() and stream() fill in a record and pass it to enqueue(), which queues an
 * answer in m_due when a route matches. flush(), called directly or from a zero timer, delivers
 * what is queued, while reply() and replyTo() answer a waiting request on the spot. Both ways end
 * in deliver(), which calls the handlers synchronously, so a handler can send again before
 * deliver() returns.
 */
#include "FakeHttp.h"
#include "platform/HttpRules.h"
#include <QTimer>

namespace zuvo {

QString SentRequest::field(const QString& name) const {
    for (const auto& p : request.form)
        if (p.name == name) return p.value;
    // A missing field reads as an empty string, just like a field with an empty value;
    // fieldNames() tells the two apart.
    return {};
}

QStringList SentRequest::fieldNames() const {
    QStringList out;
    for (const auto& p : request.form)
        out << p.name;
    return out;
}

void FakeHttp::send(const Request& request, QObject* context, ReplyHandler done,
                    ProgressHandler uploadProgress) {
    SentRequest s;
    s.request = request;
    s.url = escapeUrl(request.url);
    s.context = context;
    // A QPointer turns null when its object is destroyed, so this flag is what tells a request
    // sent without a context from one whose context has died.
    s.hasContext = context != nullptr;
    s.done = std::move(done);
    s.progress = std::move(uploadProgress);
    switch (request.kind) {
    case RequestKind::FormPost: {
        s.method = "POST";
        const EncodedBody enc = encodeForm(request.form, "fake-boundary");
        s.headers.insert("Content-Type", enc.contentType);
        s.body = enc.body;
        break;
    }
    case RequestKind::JsonPost:
        s.method = "POST";
        s.headers.insert("Content-Type", "application/json");
        s.body = request.json;
        break;
    default:
        s.method = "GET";
        break;
    }
    enqueue(s);
}

void FakeHttp::stream(const QString& url, qint64 limit, QObject* context, StreamHandlers handlers) {
    SentRequest s;
    s.request.kind = RequestKind::Get;
    s.request.url = url;
    s.url = escapeUrl(url);
    s.method = "GET";
    s.context = context;
    s.hasContext = context != nullptr;
    s.streamed = true;
    s.limit = limit;
    s.streamHandlers = std::move(handlers);
    enqueue(s);
}

void FakeHttp::enqueue(const SentRequest& s) {
    m_sent.append(s);
    const int index = int(m_sent.size()) - 1;
    // Like the real adapter, a form whose streamed file cannot be read fails without an answer.
    if (s.request.kind == RequestKind::FormPost &&
        !unreadableFormFile(s.request.form).isEmpty()) {
        m_due.append({index, FakeReply::noConnection()});
        if (!m_flushQueued) {
            m_flushQueued = true;
            QTimer::singleShot(0, this, [this] { flush(); });
        }
        // Returning here keeps the routes from answering as well.
        return;
    }
    // The first matching route wins, so an earlier broad pattern hides a later narrow one. The
    // answer is computed now, at send time, and only its delivery waits.
    for (const Route& r : m_routes) {
        if (r.re.match(s.url).hasMatch()) {
            m_due.append({index, r.answer(m_sent[index])});
            if (!m_flushQueued) {
                m_flushQueued = true;
                QTimer::singleShot(0, this, [this] { flush(); });
            }
            break;
        }
    }
}

void FakeHttp::route(const QString& pattern, std::function<FakeReply(const SentRequest&)> answer) {
    m_routes.append({QRegularExpression(pattern), std::move(answer)});
}

void FakeHttp::route(const QString& pattern, const FakeReply& reply) {
    route(pattern, [reply](const SentRequest&) { return reply; });
}

QList<int> FakeHttp::find(const QString& part) const {
    QList<int> out;
    for (int i = 0; i < m_sent.size(); ++i)
        if (m_sent[i].url.contains(part) || m_sent[i].request.url.contains(part)) out << i;
    return out;
}

int FakeHttp::last(const QString& part) const {
    const auto all = find(part);
    return all.isEmpty() ? -1 : all.last();
}

QList<int> FakeHttp::pending() const {
    QList<int> out;
    for (int i = 0; i < m_sent.size(); ++i)
        if (!m_sent[i].answered && !m_sent[i].aborted()) out << i;
    return out;
}

void FakeHttp::deliver(int index, const FakeReply& r) {
    SentRequest& s = m_sent[index];
    // Marked before any handler runs, so a reply() to the same index from inside the handler is
    // refused instead of answering twice.
    s.answered = true;
    if (s.aborted()) return;
    if (s.streamed) {
        deliverStream(index, r);
        return;
    }
    const Reply reply = makeReply(
        s.request.kind, r.transportFailure,
        r.transportFailure ? QStringLiteral("Connection refused") : QString(), r.status,
        r.status >= 400 ? QStringLiteral("Error") : QStringLiteral("OK"), r.body, r.contentType);
    ReplyHandler done = s.done; // the handler may send more requests (and grow m_sent)
    if (done) done(reply);
}

bool FakeHttp::reply(int index, const FakeReply& r) {
    if (index < 0 || index >= m_sent.size()) return false;
    if (m_sent[index].answered || m_sent[index].aborted()) return false;
    deliver(index, r);
    return true;
}

bool FakeHttp::replyTo(const QString& part, const FakeReply& r) {
    for (int i : find(part))
        if (!m_sent[i].answered && !m_sent[i].aborted()) return reply(i, r);
    return false;
}

void FakeHttp::flush() {
    m_flushQueued = false;
    while (!m_due.isEmpty()) {
        // Taken off the list before delivery, because a handler may send a routed request that
        // appends to m_due; the loop then delivers that too.
        const auto [index, r] = m_due.takeFirst();
        // The test may have answered it by hand between the send and this flush.
        if (!m_sent[index].answered) deliver(index, r);
    }
}

void FakeHttp::deliverStream(int index, const FakeReply& r) {
    const StreamHandlers h = m_sent[index].streamHandlers; // copies: handlers may send more
    const qint64 limit = m_sent[index].limit;
    const QPointer<QObject> ctx = m_sent[index].context;
    const bool hasContext = m_sent[index].hasContext;
    auto live = [&] { return !hasContext || ctx; };
    auto finish = [&](const Reply& reply) {
        if (live() && h.done) h.done(reply);
    };
    // A failure ends the stream with done alone; started and data are not called.
    if (r.transportFailure || r.status >= 400) {
        finish(makeReply(RequestKind::Get, r.transportFailure, QStringLiteral("Connection refused"),
                         r.status, QStringLiteral("Error"), {}));
        return;
    }
    // A body exactly as long as the limit still passes.
    if (r.body.size() > limit) {
        finish(makeReply(RequestKind::Get, true, QStringLiteral("Reply too large"), r.status,
                         QStringLiteral("OK"), {}));
        return;
    }
    if (h.started) h.started(r.body.size());
    // With the default piece of 65536 bytes, a body of 150000 arrives as 65536, 65536 and 18928.
    // live() is asked again before each piece since a handler may destroy the context; an empty
    // body goes straight to done.
    for (qint64 at = 0; at < r.body.size() && live(); at += streamPiece)
        if (h.data) h.data(r.body.mid(at, streamPiece));
    finish(makeReply(RequestKind::Get, false, {}, r.status, QStringLiteral("OK"), {}));
}

} // namespace zuvo
