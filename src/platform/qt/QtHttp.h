#pragma once
#include "platform/Http.h"
#include <QNetworkAccessManager>
#include <QSslCertificate>

namespace zuvo {

class Scheduler;
struct TransferRules;

// HTTPS over one QNetworkAccessManager with Qt's standard certificate validation. The only
// addition is an optional extra trusted CA (a development setting, never taken from a server).
class QtHttp : public Http {
  public:
    QtHttp();
    // Adds the CA certificates in `pemFile` to the trusted roots; false if none could be read.
    bool addTrustedCa(const QString& pemFile);
    void setLimits(const HttpLimits& limits) { m_limits = limits; }
    const HttpLimits& limits() const { return m_limits; }
    // Where deadlines and rate checks are timed; none (the default) is the real clock.
    void setScheduler(Scheduler* scheduler) { m_scheduler = scheduler; }
    void send(const Request& request, QObject* context, ReplyHandler done,
              ProgressHandler uploadProgress = {}) override;
    void stream(const QString& url, qint64 limit, QObject* context,
                StreamHandlers handlers) override;

  private:
    QNetworkRequest makeRequest(const QString& url) const;
    TransferRules rulesFor(RequestKind kind, bool sendsFiles) const;

    QNetworkAccessManager m_nam;
    QList<QSslCertificate> m_extraCas;
    HttpLimits m_limits;
    Scheduler* m_scheduler = nullptr;
};

} // namespace zuvo
