// The services module: builds the real adapters for the app (see Services.h).
#include "QtCredentials.h"
#include "QtHttp.h"
#include "Services.h"

extern "C" Q_DECL_EXPORT zuvo::ServiceSet* zuvo_create_services(const zuvo::ServiceConfig& config) {
    using namespace zuvo;
    auto* set = new ServiceSet;
    auto* http = new QtHttp;
    if (!config.trustedCaFile.isEmpty() && !http->addTrustedCa(config.trustedCaFile))
        set->error = QStringLiteral("no CA certificate could be read from ") + config.trustedCaFile;
    http->setLimits(config.limits);
    set->http = http;
    set->credentials = new QtCredentials;
    return set;
}
