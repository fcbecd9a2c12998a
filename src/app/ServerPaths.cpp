/*
 * Joins server paths to the session's API base, refusing results that leave its host, and fills
 * sign-in placeholders in links with encoded values.
 */
#include "ServerPaths.h"
#include "ControllerSystem.h"
#include "platform/Platform.h"
#include <QUrl>

namespace zuvo {

QString apiBase() {
    const ControllerSystem* s = ControllerSystem::instance();
    return s ? s->GetApiPath() : QString();
}

QString serverUrl(const QString& path, const QString& what) {
    const QString base = apiBase();
    const QString url = base + path;
    if (!staysOnHost(url, base)) {
        logWarning(
            QStringLiteral("Refused a server path that leaves the API host") +
            (what.isEmpty() ? QString() : QStringLiteral(" (") + what + QStringLiteral(")")));
        return {};
    }
    return url;
}

QString queryValue(const QString& value) {
    return QString::fromLatin1(QUrl::toPercentEncoding(value));
}

QString fillSignIn(const QString& link, const QString& account, const QString& password) {
    QString url = link;
    url.replace(QStringLiteral("[SID]"), queryValue(account));
    // The account is already encoded here, so one containing "[SPW]" reads "%5BSPW%5D" and is not
    // replaced by the password.
    url.replace(QStringLiteral("[SPW]"), queryValue(password));
    return url;
}

QString fillSignIn(const QString& link) {
    const ControllerSystem* s = ControllerSystem::instance();
    // Without a session both placeholders are still replaced, by empty text.
    return s ? fillSignIn(link, s->Account, s->Password) : fillSignIn(link, {}, {});
}

} // namespace zuvo
