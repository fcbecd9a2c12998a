/*
 * Holds the program's one set of service pointers and sends log lines to its log, or to Qt's
 * message output while none is installed.
 */
#include "Platform.h"
#include <QDebug>

namespace zuvo {

namespace {
Platform g_platform;
}

Platform& platform() {
    return g_platform;
}
void installPlatform(const Platform& p) {
    // Replaces every pointer, null ones too; nothing here deletes the old adapters.
    g_platform = p;
}

static void writeLog(Log::Level level, const QString& line) {
    if (g_platform.log)
        g_platform.log->write(level, line);
    else
        qInfo().noquote() << line;
}

void logInfo(const QString& line) {
    writeLog(Log::Info, line);
}
void logWarning(const QString& line) {
    writeLog(Log::Warning, line);
}
void logError(const QString& line) {
    writeLog(Log::Error, line);
}

} // namespace zuvo
