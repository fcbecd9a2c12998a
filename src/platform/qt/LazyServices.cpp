#include "LazyServices.h"
#include "AfterFirstFrame.h"
#include "platform/Log.h"
#include <QLibrary>
#include <cstdio>
#include <cstdlib>

namespace zuvo {

namespace {
// Loads a module of the app's own and finds its entry point; a part of the app itself that is
// missing or broken ends the app, since nothing can work without it. Kept loaded for the whole
// run: what it makes lives until the process ends.
QFunctionPointer entryOf(const QString& path, const char* symbol, const char* what) {
    QLibrary module(path);
    // Must be set before load(). The local QLibrary goes away on return, but the module stays
    // mapped, so the returned entry point remains callable.
    module.setLoadHints(QLibrary::PreventUnloadHint);
    QFunctionPointer entry = module.load() ? module.resolve(symbol) : nullptr;
    if (!entry) {
        const QString why = QStringLiteral("Zuvo: cannot load its %1 module %2: %3")
                                .arg(QLatin1String(what), path, module.errorString());
        logError(why);
        std::fprintf(stderr, "%s\n", qPrintable(why));
        // Ends the process without running static destructors; callers therefore need no null
        // check on the result.
        std::quick_exit(2);
    }
    return entry;
}
} // namespace

LazyServices::LazyServices(QString modulePath, QString mediaModulePath, ServiceConfig config)
    : m_modulePath(std::move(modulePath)), m_mediaModulePath(std::move(mediaModulePath)),
      m_config(std::move(config)) {}

LazyServices::~LazyServices() {
    // The modules stay loaded; what they made goes with the app's other adapters.
    delete m_mediaFactory;
    // Null when load() never ran. The set is deleted last because it holds the other two pointers.
    if (!m_set) return;
    delete m_set->credentials;
    delete m_set->http;
    delete m_set;
}

const ServiceSet* LazyServices::load() {
    if (m_tried) return m_set;
    m_tried = true;
    auto create =
        reinterpret_cast<CreateServices>(entryOf(m_modulePath, kCreateServicesSymbol, "services"));
    m_set = create(m_config);
    // A set that reports an error is still kept and used.
    if (!m_set->error.isEmpty()) logError(m_set->error);
    return m_set;
}

void LazyServices::LazyHttp::send(const Request& request, QObject* context, ReplyHandler done,
                                  ProgressHandler uploadProgress) {
    // The context guards the wait here and is then handed on to the real adapter. The lambda is
    // mutable so that the handlers can be moved out.
    afterFirstFrame(context, [this, request, context, done = std::move(done),
                              uploadProgress = std::move(uploadProgress)]() mutable {
        m_s.load()->http->send(request, context, std::move(done), std::move(uploadProgress));
    });
}

void LazyServices::LazyHttp::stream(const QString& url, qint64 limit, QObject* context,
                                    StreamHandlers handlers) {
    afterFirstFrame(context, [this, url, limit, context, handlers = std::move(handlers)]() mutable {
        m_s.load()->http->stream(url, limit, context, std::move(handlers));
    });
}

void LazyServices::LazyCredentials::read(const QString& key, QObject* context,
                                         std::function<void(bool, const QString&)> done) {
    afterFirstFrame(context, [this, key, context, done = std::move(done)]() mutable {
        m_s.load()->credentials->read(key, context, std::move(done));
    });
}

void LazyServices::LazyCredentials::write(const QString& key, const QString& value) {
    // With no context, nothing cancels a waiting write. Key and value are copied because the
    // caller's references may be gone by then.
    afterFirstFrame(nullptr, [this, key, value] { m_s.load()->credentials->write(key, value); });
}

void LazyServices::LazyCredentials::remove(const QString& key) {
    afterFirstFrame(nullptr, [this, key] { m_s.load()->credentials->remove(key); });
}

MediaFactory* LazyServices::loadMedia() {
    // The pointer doubles as the loaded marker, so later calls reuse one factory.
    if (!m_mediaFactory)
        m_mediaFactory = reinterpret_cast<CreateMedia>(
            entryOf(m_mediaModulePath, kCreateMediaSymbol, "media"))();
    return m_mediaFactory;
}

SoundPlayer* LazyServices::LazyMedia::createSoundPlayer(QObject* parent) {
    return m_s.loadMedia()->createSoundPlayer(parent);
}

VideoPlayer* LazyServices::LazyMedia::createVideoPlayer(QWidget* parent) {
    return m_s.loadMedia()->createVideoPlayer(parent);
}

} // namespace zuvo
