#pragma once
#include <QObject>
#include <QString>
#include <functional>

namespace zuvo {

// The device's protected credential store. Reads complete asynchronously; a store that
// does not exist on this device simply remembers nothing.
class Credentials {
  public:
    virtual ~Credentials() = default;
    virtual void read(const QString& key, QObject* context,
                      std::function<void(bool found, const QString& value)> done) = 0;
    virtual void write(const QString& key, const QString& value) = 0;
    virtual void remove(const QString& key) = 0;
};

} // namespace zuvo
