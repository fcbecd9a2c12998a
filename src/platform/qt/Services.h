#pragma once
// The adapters the first screen does not need — HTTPS (Qt Network and its TLS back end), the
// credential store (the key chain and the secret service) and the media players (Qt
// Multimedia) — live in a module of their own, so that starting the app does not load those
// libraries. The app loads the module after its first frame (LazyServices.h); tests link the
// adapters directly.
#include "platform/Http.h"
#include <QString>

namespace zuvo {

class Credentials;
class MediaFactory;

struct ServiceConfig {
    QString trustedCaFile; // an extra trusted CA (development setting); empty for none
    HttpLimits limits;
};

// What the module made; it lives until the process ends.
struct ServiceSet {
    Http* http = nullptr;
    Credentials* credentials = nullptr;
    MediaFactory* media = nullptr;
    QString error; // why the set is incomplete (an unreadable CA file)
};

// The module's one entry point, looked up by this name.
inline constexpr char kCreateServicesSymbol[] = "zuvo_create_services";
using CreateServices = ServiceSet* (*)(const ServiceConfig& config);

} // namespace zuvo
