// Start-up wiring: platform adapters, the session carrier, the screens, the first screen.
#include "app/AppConfig.h"
#include "app/ControllerSystem.h"
#include "app/apiCalling.h"
#include "app/ui/Accessibility.h"
#include "app/ui/StyleSheet.h"
#include "app/wiring/Automation.h"
#include "app/wiring/ScreenRegistry.h"
#include "platform/Platform.h"
#include "platform/qt/AfterFirstFrame.h"
#include "platform/qt/LazyServices.h"
#include "platform/qt/QtClock.h"
#include "platform/qt/QtDevice.h"
#include "platform/qt/QtFiles.h"
#include "platform/qt/QtGallery.h"
#include "platform/qt/QtLog.h"
#include "platform/qt/QtPrefs.h"
#include "platform/qt/ScreenHost.h"
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <cstdio>
#include <memory>

using namespace zuvo;

namespace {
// Qt's X11 windows draw nothing sensible below a scale of 1 (a magnified corner, no text);
// the window is fitted to the screen instead.
void dropScaleBelowOne() {
    bool ok = false;
    const double f = qEnvironmentVariable("QT_SCALE_FACTOR").toDouble(&ok);
    const QByteArray qpa = qgetenv("QT_QPA_PLATFORM");
    const bool x11 =
        qpa.startsWith("xcb") || (qpa.isEmpty() && qEnvironmentVariableIsSet("DISPLAY") &&
                                  !qEnvironmentVariableIsSet("WAYLAND_DISPLAY"));
    if (!ok || f >= 1 || !x11) return;
    std::fprintf(stderr,
                 "Zuvo: QT_SCALE_FACTOR=%s is below 1, which X11 windows cannot draw; using 1 "
                 "(the window is fitted to the screen).\n",
                 qgetenv("QT_SCALE_FACTOR").constData());
    qunsetenv("QT_SCALE_FACTOR");
}

bool looksLikePemCertificate(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) && f.read(1 << 20).contains("-----BEGIN CERTIFICATE-----");
}

// The log file (and Qt's own messages) go where the options say, before Qt starts talking.
void installLog(const AppConfig& cfg, const QString& dataDir) {
    QtLog::Output logOut;
    QDir().mkpath(dataDir);
    logOut.file = cfg.logFile.isEmpty() ? dataDir + QStringLiteral("/zuvo.log") : cfg.logFile;
    logOut.verbose = cfg.verbose;
    logOut.qtRulesSet = qEnvironmentVariableIsSet("QT_LOGGING_RULES");
    QtLog::install(logOut);
}

// Reply limits and the transfer time-out: the build settings unless the options change them.
HttpLimits limitsFrom(const AppConfig& cfg) {
    HttpLimits limits;
    // A setting that is not a positive number keeps the build setting (and says so).
    auto positive = [](const QString& text, const char* name, auto apply) {
        if (text.isEmpty()) return;
        bool ok = false;
        const double v = text.toDouble(&ok);
        if (ok && v > 0)
            apply(v);
        else
            std::fprintf(stderr, "Ignoring %s=%s: not a positive number\n", name, qPrintable(text));
    };
    positive(cfg.replyLimitMb, "reply-limit-mb",
             [&](double v) { limits.replyBytes = qint64(v * (1 << 20)); });
    positive(cfg.downloadLimitMb, "download-limit-mb",
             [&](double v) { limits.downloadBytes = qint64(v * (1 << 20)); });
    positive(cfg.transferTimeout, "transfer-timeout",
             [&](double v) { limits.transferTimeoutMs = int(std::min(v, 86400.0) * 1000); });
    positive(cfg.replyDeadline, "reply-deadline", [&](double v) {
        limits.replyDeadlineMs = limits.rateWindowMs = int(std::min(v, 86400.0) * 1000);
    });
    return limits;
}

PlatformKind simulatedKind(const AppConfig& cfg) {
    if (cfg.simulate.compare(QLatin1String("android"), Qt::CaseInsensitive) == 0)
        return PlatformKind::Android;
    if (cfg.simulate.compare(QLatin1String("ios"), Qt::CaseInsensitive) == 0)
        return PlatformKind::IOS;
    return PlatformKind::Development;
}

// What screen readers are told, the one style, its sheet and the colours a sheet cannot set.
void installLook(ScreenHost& host) {
    installAccessibility();
    QFile qss(QStringLiteral(":/zuvo/zuvo.qss"));
    installAppLook(qss.open(QIODevice::ReadOnly) ? QString::fromUtf8(qss.readAll()) : QString());
    host.setScreenBuilt(styleScreen);
}
} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_MEDIA_BACKEND")) qputenv("QT_MEDIA_BACKEND", "ffmpeg");
    // Options first: --help and bad options must work without a display.
    QStringList args;
    for (int i = 0; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    const AppConfig cfg = AppConfig::fromArgs(args);
    if (!cfg.error.isEmpty()) {
        std::fprintf(stderr, "%s\n\n%s", qPrintable(cfg.error), qPrintable(AppConfig::helpText()));
        return 2;
    }
    if (cfg.showHelp) {
        std::printf("%s", qPrintable(AppConfig::helpText()));
        return 0;
    }

    dropScaleBelowOne();
    QApplication::setOrganizationName(QStringLiteral("Zuvo"));
    QApplication::setApplicationName(QStringLiteral("Zuvo"));
    // The installed desktop entry's name: Wayland shells match the window to it (icon, task list).
    QGuiApplication::setDesktopFileName(QStringLiteral("com.zuvo.school"));
    const QString dataDir = cfg.dataDir.isEmpty()
                                ? QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)
                                : cfg.dataDir;
    // Before the application object: Qt speaks while it starts.
    installLog(cfg, dataDir);

    QApplication app(argc, argv);
    // The resources live in a static library; nothing else would pull them into the binary.
    Q_INIT_RESOURCE(resources);
    QApplication::setApplicationVersion(QStringLiteral(ZUVO_APP_VERSION));

    QtLog log;
    // The CA file is read with the services module after the first frame; a file that is not
    // a PEM certificate at all stops the start here, as it always has.
    if (!cfg.caFile.isEmpty() && !looksLikePemCertificate(cfg.caFile)) {
        std::fprintf(stderr, "No CA certificate could be read from %s\n", qPrintable(cfg.caFile));
        return 2;
    }
    LazyServices services(QCoreApplication::applicationDirPath() + QStringLiteral("/zuvo-services"),
                          QCoreApplication::applicationDirPath() + QStringLiteral("/zuvo-media"),
                          ServiceConfig{cfg.caFile, limitsFrom(cfg)});
    // Loaded as soon as the first frame is on screen: the first requests follow right after.
    afterFirstFrame(nullptr, [&services] { services.load(); });
    QtClock clock;
    QtPrefs prefs(cfg.prefsFile);
    const PlatformKind kind = simulatedKind(cfg);
    QtDevice device(kind, cfg.model.isEmpty() ? QStringLiteral("Desktop") : cfg.model,
                    QStringLiteral(ZUVO_APP_VERSION));
    if (!cfg.randomSeed.isEmpty()) device.seedRandom(cfg.randomSeed.toUInt());
    // A Linux phone offers the user's folders to the attachment picker and keeps opened
    // documents in the app's folder of the user's documents; Android (simulated here) has its
    // storage root and app folder below the device root.
    const bool android = kind == PlatformKind::Android;
    QStringList roots;
    if (!cfg.storageDir.isEmpty())
        roots << cfg.storageDir;
    else
        roots = android ? QStringList{QDir::homePath()} : QtFiles::userFolders();
    QtFiles files(dataDir + QStringLiteral("/device"), roots);
    if (!android) {
        files.setRootFilesOffered(cfg.storageDir.isEmpty());
        files.setDocumentFolder(QtFiles::userDocumentFolder());
    }
    QtGallery gallery;
    ScreenHost host;
    host.setWindowTitle(QStringLiteral("Zuvo"));

    Platform p;
    p.http = services.http();
    p.frames = &clock;
    p.scheduler = &clock;
    p.clock = &clock;
    p.prefs = &prefs;
    p.credentials = services.credentials();
    p.log = &log;
    p.device = &device;
    p.files = &files;
    p.gallery = &gallery;
    p.media = services.media();
    p.screens = &host;
    installPlatform(p);
    ControllerSystem::SetApiBases(cfg.apiBase, cfg.testApiBase);
    setPortalBases(cfg.portalBase, cfg.testPortalBase);

    installLook(host);

    // The shared requester lives for the whole run; the session is created by the first screen.
    QObject carrier;
    apiCalling api(&carrier);

    registerAllScreens(host);
    // A phone's screen is filled; a desktop screen with room for the canvas shows it as it is,
    // a smaller one (most desktops are less than 1,334 pixels tall) shows it whole, scaled down.
    const std::unique_ptr<ScaledWindow> scaled = showOnScreen(host);
    host.load(QString::fromLatin1(firstScreenName()));
#ifdef ZUVO_DEVELOPER_BUILD
    // The cold-start benchmark's end mark: the first frame of the login screen.
    if (qEnvironmentVariableIsSet("ZUVO_MARK_FIRST_PAINT")) markFirstPaint(QStringLiteral("Login"));
    if (!cfg.automationScript.isEmpty()) {
        QString why;
        if (!Automation::start(cfg.automationScript, &host, &why)) {
            std::fprintf(stderr, "%s\n", qPrintable(why));
            return 2;
        }
    }
#endif

    const int rc = app.exec();
    installPlatform(Platform{});
    return rc;
}
