#include "QtDevice.h"
#include "ScreenHost.h"
#include "platform/Platform.h"
#include <QDesktopServices>
#include <QUrl>

namespace zuvo {

QtDevice::QtDevice(PlatformKind kind, const QString& model, const QString& version)
    : m_kind(kind), m_model(model), m_version(version) {}

void QtDevice::setOrientation(Orientation o) {
    m_orientation = o;
    // The window is the one holding the screens, not the current screen: a screen turns the
    // window while it is being built, when the screen before it has already left the window.
    if (auto* host = dynamic_cast<ScreenHost*>(platform().screens)) host->turnWindow(o);
}

void QtDevice::openUrl(const QString& url) {
    // Never log the address itself: test links carry the password.
    logInfo(QStringLiteral("Opening a link in the browser"));
    QDesktopServices::openUrl(QUrl(url));
}

void QtDevice::openStorePage() {
    switch (m_kind) {
    case PlatformKind::Android:
        QDesktopServices::openUrl(
            QUrl(QStringLiteral("market://details?id=" ZUVO_ANDROID_STORE_ID)));
        break;
    case PlatformKind::IOS:
        QDesktopServices::openUrl(
            QUrl(QStringLiteral("itms-apps://itunes.apple.com/app/" ZUVO_IOS_STORE_ID)));
        break;
    case PlatformKind::Development:
        break;
    }
}

int QtDevice::randomInt(int lo, int hi) {
    return hi <= lo ? lo : m_random.bounded(lo, hi);
}

} // namespace zuvo
