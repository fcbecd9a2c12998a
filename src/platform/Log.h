#pragma once
#include <QString>

namespace zuvo {

// Developer log lines. Never shown to users; never carries a password.
class Log {
  public:
    enum Level { Info, Warning, Error };
    virtual ~Log() = default;
    virtual void write(Level level, const QString& line) = 0;
};

void logInfo(const QString& line);
void logWarning(const QString& line);
void logError(const QString& line);

} // namespace zuvo
