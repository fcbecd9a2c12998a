#include "QtLog.h"
#include <QRegularExpression>
#include <cstdio>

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

namespace {
QtMessageHandler g_previous = nullptr;

void redactingHandler(QtMsgType type, const QMessageLogContext& context, const QString& msg) {
    const QString safe = QtLog::redact(msg);
    if (g_previous)
        g_previous(type, context, safe);
    else
        std::fprintf(stderr, "%s\n", qPrintable(safe));
}
} // namespace

QString QtLog::redact(const QString& message) {
    static const QRegularExpression address(
        QStringLiteral(R"re(([A-Za-z][A-Za-z0-9+.-]*://[^\s?#"'<>]*)[?#][^\s"'<>]*)re"));
    QString out = message;
    out.replace(address, QStringLiteral("\\1?…"));
    return out;
}

void QtLog::installRedaction() {
    g_previous = qInstallMessageHandler(redactingHandler);
}

} // namespace zuvo
