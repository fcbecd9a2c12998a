#pragma once
#include "platform/Log.h"
#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(zuvoLog)

namespace zuvo {

class QtLog : public Log {
  public:
    void write(Level level, const QString& line) override;
};

} // namespace zuvo
