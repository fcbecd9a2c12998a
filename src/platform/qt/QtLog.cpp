/*
 * Sends log lines, the app's and Qt's own, to a log file and, when the settings ask for it, to a
 * terminal. write() passes a line into Qt's logging; after install(), Qt calls handler(), which
 * redacts the text and writes it under the mutex. notice() bypasses Qt's logging and its filters.
 * The settings, the file and the mutex are shared by the whole process.
 */
#include "QtLog.h"
#include <QDateTime>
#include <QFile>
#include <QMutex>
#include <QRegularExpression>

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
QtLog::Output g_out;
QFile g_file;
QMutex g_mutex; // Qt's own threads (media, network) log too

void toFile(const QString& line) {
    if (!g_file.isOpen()) return;
    g_file.write(QDateTime::currentDateTime().toString(QStringLiteral("hh:mm:ss.zzz ")).toUtf8() +
                 line.toUtf8() + '\n');
    // Flushed after each line, so that the last lines before a crash are in the file.
    g_file.flush();
}

void toTerminal(const QString& line) {
    if (!g_out.terminal) return;
    std::fprintf(g_out.terminal, "%s\n", line.toLocal8Bit().constData());
    std::fflush(g_out.terminal);
}

void handler(QtMsgType type, const QMessageLogContext& context, const QString& msg) {
    const QString category = QString::fromLatin1(context.category ? context.category : "default");
    const QString line = category + QStringLiteral(": ") + QtLog::redact(msg);
    QMutexLocker lock(&g_mutex);
    toFile(line);
    // With only the Qt rules set, lines of the zuvo category still go to the file alone; fatal
    // messages reach the terminal in any case.
    if (g_out.verbose || type == QtFatalMsg || (g_out.qtRulesSet && category != "zuvo"))
        toTerminal(line);
}
} // namespace

void QtLog::install(const Output& out) {
    {
        QMutexLocker lock(&g_mutex);
        g_out = out;
        if (g_file.isOpen()) g_file.close();
        if (!out.file.isEmpty()) {
            g_file.setFileName(out.file);
            // Truncate starts the log afresh on each install. A failure is printed with fprintf
            // because a Qt log call could enter handler(), which would wait for the mutex held
            // here.
            if (!g_file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text))
                std::fprintf(stderr, "zuvo: cannot write the log file %s\n", qPrintable(out.file));
        }
    }
    if (!out.verbose && !out.qtRulesSet)
        QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false\nqt.*.info=false"));
    qInstallMessageHandler(handler);
}

void QtLog::notice(const QString& text) {
    QMutexLocker lock(&g_mutex);
    toFile(QStringLiteral("notice: ") + text);
    toTerminal(QStringLiteral("Zuvo: ") + text);
}

QString QtLog::redact(const QString& message) {
    // Most lines hold no address; they skip the expression (and its compilation at start-up).
    if (!message.contains(QLatin1String("://"))) return message;
    static const QRegularExpression address(
        QStringLiteral(R"re(([A-Za-z][A-Za-z0-9+.-]*://[^\s?#"'<>]*)[?#][^\s"'<>]*)re"));
    QString out = message;
    // An address ending in page?a=1#top comes out ending in page?…, and so does page#top; one with
    // neither part stays as it is.
    out.replace(address, QStringLiteral("\\1?…"));
    return out;
}

} // namespace zuvo
