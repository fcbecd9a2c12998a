#include "TransferGuard.h"
#include "platform/Clock.h"
#include "platform/HttpRules.h"
#include <QTimer>

namespace zuvo {

TransferGuard::TransferGuard(QNetworkReply* reply, const QUrl& origin, const TransferRules& rules,
                             Scheduler* scheduler)
    : QObject(reply), m_reply(reply), m_origin(origin), m_rules(rules), m_scheduler(scheduler) {
    reply->setReadBufferSize(kReadBuffer);
    // Qt passes the size on to its network thread only as it is set, and only to a transfer
    // that has started. An upload starts its transfer later, and a followed redirect starts a
    // new one: set it again as each request goes out, or a post's reply is read unthrottled.
    connect(reply, &QNetworkReply::requestSent, this,
            [this] { m_reply->setReadBufferSize(kReadBuffer); });
    // A redirect is one more server path: it may only lead to the host asked (same scheme,
    // host and port), so a post's body and a download's bytes never go anywhere else.
    connect(reply, &QNetworkReply::redirected, this, [this](const QUrl& to) {
        if (staysOnHost(to.toString(), m_origin.toString())) {
            m_body = 0; // the redirect's own body does not count
            if (redirectFollowed) redirectFollowed();
            emit m_reply->redirectAllowed();
        } else {
            refuse(QStringLiteral("Redirect refused: it leads away from %1 to %2")
                       .arg(m_origin.host(), to.host().isEmpty() ? to.scheme() : to.host()));
        }
    });
    connect(reply, &QNetworkReply::downloadProgress, this,
            [this](qint64 received, qint64) { m_received = received; });
    connect(reply, &QNetworkReply::uploadProgress, this,
            [this](qint64 sent, qint64) { m_sent = sent; });
    if (m_rules.deadlineMs > 0)
        after(m_rules.deadlineMs, [this] {
            refuse(QStringLiteral("Transfer took too long: not done after %1 s")
                       .arg(m_rules.deadlineMs / 1000.0));
        });
    if (m_rules.windowMs > 0) after(m_rules.windowMs, [this] { checkRate(); });
}

void TransferGuard::after(int ms, std::function<void()> fn) {
    if (m_scheduler) {
        m_scheduler->after(ms / 1000.0, this, std::move(fn));
        return;
    }
    // The guard's own timer, so it goes with the reply: a timer that only knew the guard would
    // wait out the whole deadline after the transfer had long finished.
    auto* timer = new QTimer(this);
    timer->setSingleShot(true);
    timer->setTimerType(Qt::PreciseTimer);
    connect(timer, &QTimer::timeout, this, [timer, fn = std::move(fn)] {
        timer->deleteLater();
        fn();
    });
    timer->start(ms);
}

void TransferGuard::checkRate() {
    if (!m_refused.isEmpty() || m_reply->isFinished()) return;
    const qint64 moved = m_sent + m_received;
    const qint64 inWindow = moved - m_lastMoved;
    m_lastMoved = moved;
    if (inWindow < m_rules.minBytesPerWindow) {
        refuse(QStringLiteral("Transfer too slow: %1 bytes in %2 s, at least %3 needed")
                   .arg(inWindow)
                   .arg(m_rules.windowMs / 1000.0)
                   .arg(m_rules.minBytesPerWindow));
        return;
    }
    after(m_rules.windowMs, [this] { checkRate(); });
}

void TransferGuard::refuse(const QString& why) {
    if (!m_refused.isEmpty() || m_reply->isFinished()) return;
    m_refused = why;
    m_reply->abort();
}

bool TransferGuard::countBody(qint64 n) {
    m_body += n;
    if (m_rules.limit >= 0 && m_body > m_rules.limit) {
        refuse(QStringLiteral("Reply too large: over the limit of %1 bytes").arg(m_rules.limit));
        return false;
    }
    return m_refused.isEmpty();
}

bool TransferGuard::checkDeclaredLength() {
    bool known = false;
    const qint64 size = m_reply->header(QNetworkRequest::ContentLengthHeader).toLongLong(&known);
    if (known && m_rules.limit >= 0 && size > m_rules.limit) {
        refuse(QStringLiteral("Reply too large: %1 bytes, the limit is %2")
                   .arg(size)
                   .arg(m_rules.limit));
        return false;
    }
    return true;
}

} // namespace zuvo
