#include "QtLog.h"

Q_LOGGING_CATEGORY(zuvoLog, "zuvo")

namespace zuvo {

void QtLog::write(Level level, const QString& line) {
    switch (level) {
    case Info:
        qCInfo(zuvoLog).noquote() << line;
        break;
    case Warning:
        qCWarning(zuvoLog).noquote() << line;
        break;
    case Error:
        qCCritical(zuvoLog).noquote() << line;
        break;
    }
}

} // namespace zuvo
