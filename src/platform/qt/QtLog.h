#pragma once
#include "platform/Log.h"
#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(zuvoLog)

namespace zuvo {

class QtLog : public Log {
  public:
    void write(Level level, const QString& line) override;
    // Qt's own warnings may quote an address it failed to open; test links carry the password
    // in their query, so every address in any log message loses its query and fragment.
    static void installRedaction();
    static QString redact(const QString& message);
};

} // namespace zuvo
