#pragma once
// Run-time settings for development and tests: the server bases and one extra trusted CA,
// from the command line or the environment. Release builds use the build settings.
#include <QString>
#include <QStringList>

namespace zuvo {

struct AppConfig {
    QString apiBase = QStringLiteral(ZUVO_API_BASE);
    QString testApiBase = QStringLiteral(ZUVO_TEST_API_BASE);
    QString portalBase = QStringLiteral(ZUVO_PORTAL_BASE);
    QString testPortalBase = QStringLiteral(ZUVO_TEST_PORTAL_BASE);
    QString caFile;
    QString automationScript;
    QString simulate;     // "android" or "ios" to act as a phone on desktop
    QString model;        // device model text while simulating
    QString prefsFile;    // preferences file (tests and demos keep theirs apart)
    QString dataDir;      // where the device storage root lives on desktop
    QString logFile;      // the log; "" : zuvo.log in the app's data folder
    bool verbose = false; // log lines (and Qt's own messages) on the terminal too
    QString randomSeed;   // a fixed seed for the app's random source (repeatable demos)
    // Reply limits and the transfer time-out; empty keeps the build settings.
    QString replyLimitMb;
    QString downloadLimitMb;
    QString transferTimeout; // seconds
    QString replyDeadline;   // seconds
    QString storageDir;      // what the attachment picker walks on desktop (never the whole disk)
    bool showHelp = false;
    QString error;

    // Environment first (ZUVO_API_BASE, ...), then the command line.
    static AppConfig fromArgs(const QStringList& args);
    static QString helpText();
};

// The portal site base and the online-test portal base in force for this run.
QString portalBase();
QString testPortalBase();
void setPortalBases(const QString& portal, const QString& testPortal);

} // namespace zuvo
