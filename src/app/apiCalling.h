#pragma once
// The shared requester for plain GETs. The first one to come into being serves as `instance`
// until it is gone; then the next one created takes over.
#include "platform/Http.h"
#include <QObject>
#include <QPointer>

namespace zuvo {

class apiCalling : public QObject {
    Q_OBJECT
  public:
    explicit apiCalling(QObject* parent = nullptr);
    ~apiCalling() override;
    static apiCalling* instance();

    // GET of `url` (escaped). On success calls `callback`; on failure only logs the error.
    // The callback never runs once this requester or `context` (when given) is gone.
    void Get(const QString& url, std::function<void(const Reply&)> callback,
             QObject* context = nullptr);

  private:
    static QPointer<apiCalling> s_instance;
};

} // namespace zuvo
