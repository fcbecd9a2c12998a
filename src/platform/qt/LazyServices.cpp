/*
 * Puts off loading the services module until something needs it. Requests and credential jobs go
 * through afterFirstFrame(), and each then calls load() and forwards to the real adapter; creating
 * a player calls load() straight away. The loaded set is kept, shared by the three adapters and
 * deleted with this object.
 */
#include "LazyServices.h"
#include "AfterFirstFrame.h"
#include "platform/Log.h"
#include <QLibrary>
#include <cstdio>
#include <cstdlib>

namespace zuvo {

LazyServices::LazyServices(QString modulePath, ServiceConfig config)
    : m_modulePath(std::move(modulePath)), m_config(std::move(config)) {}

LazyServices::~LazyServices() {
    // The module stays loaded; what it made goes with the app's other adapters.
    if (!m_set) return;
    delete m_set->media;
    delete m_set->credentials;
    delete m_set->http;
    delete m_set;
}

const ServiceSet* LazyServices::load() {
    if (m_tried) return m_set;
    m_tried = true;
    // Kept loaded for the whole run: the adapters it made live until the process ends.
    QLibrary module(m_modulePath);
    module.setLoadHints(QLibrary::PreventUnloadHint);
    // create is null both when the module does not load and when it lacks the symbol;
    // errorString() below explains either.
    auto create = module.load()
                      ? reinterpret_cast<CreateServices>(module.resolve(kCreateServicesSymbol))
                      : nullptr;
    if (!create) {
        // A part of the app itself is missing or broken: nothing can work without it.
        const QString why = QStringLiteral("Zuvo: cannot load its services module %1: %2")
                                .arg(m_modulePath, module.errorString());
        logError(why);
        std::fprintf(stderr, "%s\n", qPrintable(why));
        // Ends the process without running static destructors, so load() does not return after
        // this failure.
        std::quick_exit(2);
    }
    m_set = create(m_config);
    // An error reported by the module itself is only logged, and the set is still used.
    if (!m_set->error.isEmpty()) logError(m_set->error);
    return m_set;
}

void LazyServices::LazyHttp::send(const Request& request, QObject* context, ReplyHandler done,
                                  ProgressHandler uploadProgress) {
    // The request is copied because the caller's reference may be gone by the time this runs;
    // mutable lets the handlers be moved out of the closure.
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
    // No context: the write goes ahead even if whoever asked for it is gone by then.
    afterFirstFrame(nullptr, [this, key, value] { m_s.load()->credentials->write(key, value); });
}

void LazyServices::LazyCredentials::remove(const QString& key) {
    afterFirstFrame(nullptr, [this, key] { m_s.load()->credentials->remove(key); });
}

SoundPlayer* LazyServices::LazyMedia::createSoundPlayer(QObject* parent) {
    // The caller needs the player as a return value, so this cannot wait for the first frame.
    return m_s.load()->media->createSoundPlayer(parent);
}

VideoPlayer* LazyServices::LazyMedia::createVideoPlayer(QWidget* parent) {
    return m_s.load()->media->createVideoPlayer(parent);
}

} // namespace zuvo
