// Start-up wiring: platform adapters, the session carrier, the screens, the first screen.
#include "app/AppConfig.h"
#include "app/ControllerSystem.h"
#include "app/apiCalling.h"
#include "app/ui/ScreenRegistry.h"
#include "platform/Platform.h"
#include "platform/qt/QtClock.h"
#include "platform/qt/QtCredentials.h"
#include "platform/qt/QtDevice.h"
#include "platform/qt/QtFiles.h"
#include "platform/qt/QtHttp.h"
#include "platform/qt/QtLog.h"
#include "platform/qt/QtMedia.h"
#include "platform/qt/QtPrefs.h"
#include "platform/qt/ScreenHost.h"
#include <QApplication>
#include <QFile>
#include <QStandardPaths>
#include <cstdio>


using namespace zuvo;

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_MEDIA_BACKEND")) qputenv("QT_MEDIA_BACKEND", "ffmpeg");
    QApplication app(argc, argv);
    Q_INIT_RESOURCE(resources); // the style sheet lives in the static GUI library
    QApplication::setOrganizationName(QStringLiteral("Zuvo"));
    QApplication::setApplicationName(QStringLiteral("Zuvo"));
    QApplication::setApplicationVersion(QStringLiteral(ZUVO_APP_VERSION));

    const AppConfig cfg = AppConfig::fromArgs(QApplication::arguments());
    if (!cfg.error.isEmpty()) {
        std::fprintf(stderr, "%s\n\n%s", qPrintable(cfg.error), qPrintable(AppConfig::helpText()));
        return 2;
    }
    if (cfg.showHelp) {
        std::printf("%s", qPrintable(AppConfig::helpText()));
        return 0;
    }

    QtLog log;
    QtHttp http;
    if (!cfg.caFile.isEmpty() && !http.addTrustedCa(cfg.caFile)) return 2;
    QtClock clock;
    QtPrefs prefs(cfg.prefsFile);
    QtCredentials credentials;
    PlatformKind kind = PlatformKind::Development;
    if (cfg.simulate.compare(QLatin1String("android"), Qt::CaseInsensitive) == 0) kind = PlatformKind::Android;
    if (cfg.simulate.compare(QLatin1String("ios"), Qt::CaseInsensitive) == 0) kind = PlatformKind::IOS;
    QtDevice device(kind, cfg.model.isEmpty() ? QStringLiteral("Desktop") : cfg.model,
                    QStringLiteral(ZUVO_APP_VERSION));
    const QString dataDir = cfg.dataDir.isEmpty()
                                ? QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)
                                : cfg.dataDir;
    QtFiles files(dataDir + QStringLiteral("/device"));
    QtGallery gallery;
    QtMediaFactory media;
    ScreenHost host;
    host.setWindowTitle(QStringLiteral("Zuvo"));

    Platform p;
    p.http = &http;
    p.frames = &clock;
    p.scheduler = &clock;
    p.clock = &clock;
    p.prefs = &prefs;
    p.credentials = &credentials;
    p.log = &log;
    p.device = &device;
    p.files = &files;
    p.gallery = &gallery;
    p.media = &media;
    p.screens = &host;
    installPlatform(p);
    ControllerSystem::SetApiBases(cfg.apiBase, cfg.testApiBase);
    setPortalBases(cfg.portalBase, cfg.testPortalBase);

    QFile qss(QStringLiteral(":/zuvo/zuvo.qss"));
    if (qss.open(QIODevice::ReadOnly)) app.setStyleSheet(QString::fromUtf8(qss.readAll()));

    // The shared requester lives for the whole run; the session is created by the first screen.
    QObject carrier;
    apiCalling api(&carrier);

    registerAllScreens(host);
    host.show();
    host.load(QString::fromLatin1(firstScreenName()));

    const int rc = app.exec();
    installPlatform(Platform{});
    return rc;
}
