#pragma once
#include "platform/Credentials.h"

namespace zuvo {

// The device's key chain / key store / secret service. Without one nothing is remembered:
// there is deliberately no plain-text fallback.
class QtCredentials : public Credentials {
  public:
    explicit QtCredentials(const QString& service = QStringLiteral("Zuvo"));
    void read(const QString& key, QObject* context,
              std::function<void(bool, const QString&)> done) override;
    void write(const QString& key, const QString& value) override;
    void remove(const QString& key) override;

  private:
    QString m_service;
};

} // namespace zuvo
