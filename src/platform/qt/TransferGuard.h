#pragma once
// What one transfer may cost, watched from the side of its QNetworkReply: where a redirect may
// lead, how many bytes the body may bring, how long the whole transfer may take and how slowly
// it may move. A transfer that breaks a rule is aborted with the rule as its reason.
#include <QNetworkReply>
#include <QObject>
#include <QString>
#include <QUrl>
#include <functional>

namespace zuvo {

class Scheduler;

struct TransferRules {
    qint64 limit = -1;            // body bytes; -1 for no limit
    int deadlineMs = 0;           // the whole transfer; 0 for none
    qint64 minBytesPerWindow = 0; // the rate rule: bytes moved either way per window
    int windowMs = 0;             // 0 for no rate rule
};

class TransferGuard : public QObject {
  public:
    // Lives as `reply`'s child. Timers run on `scheduler` when given (tests), else on QTimer.
    TransferGuard(QNetworkReply* reply, const QUrl& origin, const TransferRules& rules,
                  Scheduler* scheduler);

    // Ends the transfer with `why` (the first reason given stays).
    void refuse(const QString& why);
    const QString& refused() const { return m_refused; }
    // Counts `n` body bytes against the limit; false (and the transfer refused) when over it.
    bool countBody(qint64 n);
    // Refuses a body whose declared length is over the limit; true when it is within.
    bool checkDeclaredLength();

    // Runs when a redirect is followed, before the next answer arrives.
    std::function<void()> redirectFollowed;

    // The read buffer kept inside the reply: the network thread stops reading ahead of us
    // once it holds this much, so a fast endless body never piles up in memory.
    static constexpr qint64 kReadBuffer = 256 << 10;

  private:
    void after(int ms, std::function<void()> fn);
    void checkRate();

    QNetworkReply* m_reply;
    QUrl m_origin;
    TransferRules m_rules;
    Scheduler* m_scheduler;
    QString m_refused;
    qint64 m_body = 0;
    qint64 m_lastMoved = 0; // bytes sent and received at the last rate check
    qint64 m_sent = 0, m_received = 0;
};

} // namespace zuvo
