#pragma once
#include "platform/Log.h"
#include <QLoggingCategory>
#include <cstdio>

Q_DECLARE_LOGGING_CATEGORY(zuvoLog)

namespace zuvo {

class QtLog : public Log {
  public:
    void write(Level level, const QString& line) override;

    // Where log lines go. Every line (the app's own and Qt's warnings) goes to the log file;
    // the terminal stays quiet unless `verbose` (or the developer set QT_LOGGING_RULES, which
    // then decides what Qt says). Qt's debug chatter is off unless one of the two asks for it.
    struct Output {
        QString file;            // "" : no file
        bool verbose = false;    // --verbose
        bool qtRulesSet = false; // QT_LOGGING_RULES given
        FILE* terminal = stderr;
    };
    static void install(const Output& out);
    // One plain line for the person at the terminal (and the log file), whatever the settings.
    static void notice(const QString& text);
    // Qt's own warnings may quote an address it failed to open; test links carry the password
    // in their query, so every address in any log message loses its query and fragment.
    static QString redact(const QString& message);
};

} // namespace zuvo
