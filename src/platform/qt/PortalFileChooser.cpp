/*
 * Asks the desktop portal over D-Bus to show a file chooser and turns its answer into one
 * callback. open() creates a self-owned request object, subscribes it to the Response signal, and
 * then sends the OpenFile call. The call's direct reply brings just a request path or an error;
 * the chosen file comes later through onResponse(). Both routes end in finish(), which lets the
 * first outcome through, unsubscribes and schedules the object's deletion.
 */
#include "PortalFileChooser.h"
#include "platform/Log.h"
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QRandomGenerator>
#include <QUrl>

namespace {
// The chooser's filters: a(sa(us)), a name and its rules (1 = a MIME type, 0 = a pattern).
struct PortalRule {
    uint type = 1;
    QString pattern;
};
struct PortalFilter {
    QString name;
    QList<PortalRule> rules;
};
using PortalFilters = QList<PortalFilter>;
} // namespace

// These declarations have to stand outside any namespace, and before the types are first used in a
// QVariant or registered with D-Bus.
Q_DECLARE_METATYPE(PortalRule)
Q_DECLARE_METATYPE(PortalFilter)

namespace {
// The order of the fields and the structure around them produce the wire type (us); changing
// either breaks the match with what the portal expects.
QDBusArgument& operator<<(QDBusArgument& a, const PortalRule& r) {
    a.beginStructure();
    a << r.type << r.pattern;
    a.endStructure();
    return a;
}
const QDBusArgument& operator>>(const QDBusArgument& a, PortalRule& r) {
    a.beginStructure();
    a >> r.type >> r.pattern;
    a.endStructure();
    return a;
}
// The rules list is written as an array through the operator for PortalRule, which gives (sa(us))
// for one filter.
QDBusArgument& operator<<(QDBusArgument& a, const PortalFilter& f) {
    a.beginStructure();
    a << f.name << f.rules;
    a.endStructure();
    return a;
}
const QDBusArgument& operator>>(const QDBusArgument& a, PortalFilter& f) {
    a.beginStructure();
    a >> f.name >> f.rules;
    a.endStructure();
    return a;
}

const QString kService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString kPath = QStringLiteral("/org/freedesktop/portal/desktop");

PortalFilters filtersFor(zuvo::GalleryKind kind) {
    // The caller checks the type of what comes back; the chooser only narrows the choice.
    if (kind == zuvo::GalleryKind::Video)
        return {{QStringLiteral("Videos"),
                 {{1, QStringLiteral("video/mp4")}, {1, QStringLiteral("video/quicktime")}}}};
    return {{QStringLiteral("Pictures"), {{1, QStringLiteral("image/*")}}}};
}
} // namespace

namespace zuvo {

// A portal that is not running still counts if the bus can start it on demand, so the activatable
// names are checked second. Without a session bus the answer is false.
bool PortalFileChooser::available() {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected() || !bus.interface()) return false;
    QDBusConnectionInterface* names = bus.interface();
    if (names->isServiceRegistered(kService)) return true;
    const QDBusReply<QStringList> startable = names->activatableServiceNames();
    return startable.isValid() && startable.value().contains(kService);
}

PortalFileChooser::PortalFileChooser(QObject* context, std::function<void(const QString&)> done,
                                     std::function<void()> unavailable)
    : m_context(context), m_done(std::move(done)), m_unavailable(std::move(unavailable)) {}

void PortalFileChooser::open(GalleryKind kind, const QString& title, QObject* context,
                             std::function<void(const QString&)> done,
                             std::function<void()> unavailable) {
    // The static initialiser registers the types once per process. It has to happen before the
    // filters are marshalled, and the rule list needs its own registration because it is nested
    // inside a filter.
    static const bool registered = [] {
        qDBusRegisterMetaType<PortalRule>();
        qDBusRegisterMetaType<QList<PortalRule>>();
        qDBusRegisterMetaType<PortalFilter>();
        qDBusRegisterMetaType<PortalFilters>();
        return true;
    }();
    Q_UNUSED(registered);
    // No parent owns this object; finish() disposes of it.
    auto* request = new PortalFileChooser(context, std::move(done), std::move(unavailable));
    QDBusConnection bus = QDBusConnection::sessionBus();
    // The answer comes as a signal on a request object whose path the token fixes: listen
    // before asking, so that a quick answer is not missed.
    const QString token =
        QStringLiteral("zuvo%1").arg(QRandomGenerator::global()->generate(), 8, 16, QChar('0'));
    // The portal builds the path from the caller's unique bus name without the colon and with dots
    // as underscores. For example, ":1.42" becomes "1_42", and with a random value of 255 the
    // token is "zuvo000000ff", so the path ends in "/request/1_42/zuvo000000ff".
    QString sender = bus.baseService().mid(1);
    sender.replace(QLatin1Char('.'), QLatin1Char('_'));
    request->listen(kPath + QStringLiteral("/request/") + sender + QLatin1Char('/') + token);

    QVariantMap options;
    options.insert(QStringLiteral("handle_token"), token);
    options.insert(QStringLiteral("modal"), true);
    options.insert(QStringLiteral("multiple"), false);
    options.insert(QStringLiteral("filters"), QVariant::fromValue(filtersFor(kind)));
    QDBusMessage call = QDBusMessage::createMethodCall(
        kService, kPath, QStringLiteral("org.freedesktop.portal.FileChooser"),
        QStringLiteral("OpenFile"));
    // The empty first argument is the parent window identifier: the chooser is not tied to a
    // window.
    call << QString() << title << options;
    // As a child of the request, the watcher cannot outlive it.
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call), request);
    connect(watcher, &QDBusPendingCallWatcher::finished, request, [request](auto* w) {
        w->deleteLater();
        const QDBusPendingReply<QDBusObjectPath> reply = *w;
        if (reply.isError()) {
            logWarning(QStringLiteral("The desktop portal shows no file chooser: ") +
                       reply.error().message());
            request->finish(QString(), true);
            return;
        }
        // Older portals make the request object at a path of their own.
        if (reply.value().path() != request->m_handle) request->listen(reply.value().path());
    });
}

// Moves the subscription to a new path. The old one is dropped first, so a request listens on one
// path at a time, and m_handle is kept for finish() to disconnect.
void PortalFileChooser::listen(const QString& handle) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!m_handle.isEmpty())
        bus.disconnect(kService, m_handle, QStringLiteral("org.freedesktop.portal.Request"),
                       QStringLiteral("Response"), this, SLOT(onResponse(uint, QVariantMap)));
    m_handle = handle;
    bus.connect(kService, m_handle, QStringLiteral("org.freedesktop.portal.Request"),
                QStringLiteral("Response"), this, SLOT(onResponse(uint, QVariantMap)));
}

void PortalFileChooser::onResponse(uint code, const QVariantMap& results) {
    // 0: chosen; 1: cancelled by the user; 2: ended otherwise.
    QString path;
    // Any other code, an empty list or an address that is not a local file leaves the path empty,
    // and the caller gets that through the done callback.
    if (code == 0) {
        const QStringList uris = results.value(QStringLiteral("uris")).toStringList();
        const QUrl url = uris.isEmpty() ? QUrl() : QUrl(uris.first());
        if (url.isLocalFile())
            path = url.toLocalFile();
        else if (!uris.isEmpty())
            logWarning(QStringLiteral("The file chooser gave no local file"));
    }
    finish(path, false);
}

// Ends the request once; a second outcome is ignored. The unavailable callback is for a failed
// call, while an empty path still counts as an answer.
void PortalFileChooser::finish(const QString& path, bool failed) {
    if (m_finished) return;
    m_finished = true;
    QDBusConnection::sessionBus().disconnect(
        kService, m_handle, QStringLiteral("org.freedesktop.portal.Request"),
        QStringLiteral("Response"), this, SLOT(onResponse(uint, QVariantMap)));
    // Deletion waits for the event loop, so the members stay valid while the callbacks below run.
    // It comes before the context check so that the object is also freed when the context is gone.
    deleteLater();
    if (!m_context) return;
    if (failed) {
        if (m_unavailable) m_unavailable();
    } else if (m_done) {
        m_done(path);
    }
}

} // namespace zuvo
