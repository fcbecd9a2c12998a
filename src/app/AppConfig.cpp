/*
 * Collects the run's settings from one table of options and keeps the two portal bases in force.
 * fromArgs and helpText both walk kOptions, so a new entry there is at once read from the
 * environment, accepted on the command line and listed in the help. The portal bases live apart
 * from AppConfig: fromArgs does not touch them, and setPortalBases has to be called with the
 * values read.
 */
#include "AppConfig.h"
#include <QCommandLineParser>
#include <QProcessEnvironment>

namespace zuvo {

namespace {
QString g_portal = QStringLiteral(ZUVO_PORTAL_BASE);
QString g_testPortal = QStringLiteral(ZUVO_TEST_PORTAL_BASE);

// One text setting: its command-line name without dashes, its environment variable, its help line
// and the AppConfig member that receives the value. The text is stored unchecked, even where a
// number is meant.
struct Opt {
    const char* name;
    const char* env;
    const char* help;
    QString AppConfig::*field;
};
// Without ZUVO_DEVELOPER_BUILD the later entries are not compiled in, so --api-base is an unknown
// option that makes parsing fail, and the ZUVO_API_BASE variable is ignored.
const Opt kOptions[] = {
    {"prefs", "ZUVO_PREFS_FILE", "Preferences file to use instead of the standard one.",
     &AppConfig::prefsFile},
    {"data-dir", "ZUVO_DATA_DIR", "Folder that stands for the device storage.",
     &AppConfig::dataDir},
    {"storage-dir", "ZUVO_STORAGE_DIR",
     "Folder the attachment picker searches for sound files and documents (default: home).",
     &AppConfig::storageDir},
    {"log-file", "ZUVO_LOG_FILE", "Log file (default: zuvo.log in the app's data folder).",
     &AppConfig::logFile},
    {"reply-limit-mb", "ZUVO_REPLY_LIMIT_MB", "Largest JSON or text reply read, in MiB.",
     &AppConfig::replyLimitMb},
    {"download-limit-mb", "ZUVO_DOWNLOAD_LIMIT_MB",
     "Largest picture, sound or document download, in MiB.", &AppConfig::downloadLimitMb},
    {"transfer-timeout", "ZUVO_TRANSFER_TIMEOUT", "Seconds without data before a transfer fails.",
     &AppConfig::transferTimeout},
    {"reply-deadline", "ZUVO_REPLY_DEADLINE",
     "Seconds a reply or picture may take in all; sounds, videos and documents must move at "
     "least 16 KiB in each such time.",
     &AppConfig::replyDeadline},
#ifdef ZUVO_DEVELOPER_BUILD
    // Development settings: a release build talks only to the servers it was built for and
    // trusts only the device's roots.
    {"api-base", "ZUVO_API_BASE", "Official API base, no trailing slash.", &AppConfig::apiBase},
    {"test-api-base", "ZUVO_TEST_API_BASE", "Test API base, ending in /.", &AppConfig::testApiBase},
    {"portal-base", "ZUVO_PORTAL_BASE", "Portal site base (reachability test, FAQ).",
     &AppConfig::portalBase},
    {"test-portal-base", "ZUVO_TEST_PORTAL_BASE", "Online-test portal base.",
     &AppConfig::testPortalBase},
    {"ca", "ZUVO_CA_FILE", "Extra trusted CA certificate (PEM) for a development server.",
     &AppConfig::caFile},
    {"simulate", "ZUVO_SIMULATE", "Act as an 'android' or 'ios' device.", &AppConfig::simulate},
    {"model", "ZUVO_DEVICE_MODEL", "Device model text while simulating (e.g. iPhone13,2).",
     &AppConfig::model},
    {"random-seed", "ZUVO_RANDOM_SEED", "Fixed seed for the question and option order.",
     &AppConfig::randomSeed},
    {"automation", "ZUVO_AUTOMATION", "Run an automation script against the live app.",
     &AppConfig::automationScript},
#endif
};
} // namespace

QString portalBase() {
    return g_portal;
}
QString testPortalBase() {
    return g_testPortal;
}
// An empty argument keeps the base already set, so one can be changed without the other.
void setPortalBases(const QString& portal, const QString& testPortal) {
    if (!portal.isEmpty()) g_portal = portal;
    if (!testPortal.isEmpty()) g_testPortal = testPortal;
}

// args must start with the program name, which Qt's parser skips. With ZUVO_REPLY_LIMIT_MB=8 and
// --reply-limit-mb 16, the first loop stores 8 and the last one replaces it with 16.
AppConfig AppConfig::fromArgs(const QStringList& args) {
    AppConfig c;
    const auto env = QProcessEnvironment::systemEnvironment();
    QCommandLineParser parser;
    parser.addHelpOption();
    const QCommandLineOption verbose(QStringLiteral("verbose"),
                                     QStringLiteral("Log lines on the terminal too."));
    parser.addOption(verbose);
    for (const Opt& o : kOptions) {
        if (env.contains(QString::fromLatin1(o.env)))
            c.*(o.field) = env.value(QString::fromLatin1(o.env));
        parser.addOption(QCommandLineOption(QString::fromLatin1(o.name),
                                            QString::fromLatin1(o.help) + " [env " + o.env + "]",
                                            QStringLiteral("value")));
    }
    // parse() reports a bad option instead of ending the program as process() would. Callers
    // should look at error first: showHelp and verbose are not filled in on this path.
    if (!parser.parse(args)) {
        c.error = parser.errorText();
        return c;
    }
    c.showHelp = parser.isSet(QStringLiteral("help"));
    c.verbose = parser.isSet(verbose) || env.value(QStringLiteral("ZUVO_VERBOSE")) == "1";
    for (const Opt& o : kOptions)
        if (parser.isSet(QString::fromLatin1(o.name)))
            c.*(o.field) = parser.value(QString::fromLatin1(o.name));
    return c;
}

QString AppConfig::helpText() {
    QString out = QStringLiteral("Usage: zuvo [options]\n\nOptions:\n");
    // Passing all three texts to one arg() call fills them in a single pass, so a percent sign in
    // a help text is not taken for a placeholder.
    for (const Opt& o : kOptions)
        out += QStringLiteral("  --%1 VALUE\n      %2 [env %3]\n")
                   .arg(QString::fromLatin1(o.name), QString::fromLatin1(o.help),
                        QString::fromLatin1(o.env));
    out += QStringLiteral("  --verbose\n      Log lines (and Qt's own messages) on the terminal "
                          "too. [env ZUVO_VERBOSE=1; QT_LOGGING_RULES also shows Qt's]\n");
    out += QStringLiteral("  --help\n      Show this text.\n");
    return out;
}

} // namespace zuvo
