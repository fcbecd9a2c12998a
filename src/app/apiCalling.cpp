/*
 * Keeps one shared instance, the first constructed while none is registered, and offers a GET
 * whose callback runs just for replies that did not fail.
 */
#include "apiCalling.h"
#include "RequestLayer.h"
#include "platform/Log.h"

namespace zuvo {

QPointer<apiCalling> apiCalling::s_instance;

apiCalling::apiCalling(QObject* parent) : QObject(parent) {
    if (!s_instance) s_instance = this;
}

apiCalling::~apiCalling() {
    if (s_instance == this) s_instance = nullptr;
}

apiCalling* apiCalling::instance() {
    return s_instance.data();
}

void apiCalling::Get(const QString& url, std::function<void(const Reply&)> callback,
                     QObject* context) {
    QPointer<QObject> ctx = context;
    // ctx is null both when no context was given and when it has since been destroyed; this flag
    // tells the two apart, so a call without a context still gets its reply.
    const bool hasContext = context != nullptr;
    httpGet(url, this, [callback = std::move(callback), ctx, hasContext](const Reply& r) {
        if (r.failed) {
            logWarning(QStringLiteral("Request failed: ") + r.error);
            return;
        }
        if (hasContext && !ctx) return;
        if (callback) callback(r);
    });
}

} // namespace zuvo
