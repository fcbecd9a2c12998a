#pragma once
// The adapters the first screen does not need live in modules of their own, so that starting
// the app does not load their libraries: HTTPS (Qt Network and its TLS back end) and the
// credential store (the key chain and the secret service) in the services module, loaded
// after the first frame; the media players (Qt Multimedia, its sound server client and
// codecs) in the media module, loaded with the first player (LazyServices.h). Tests link the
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
    QString error; // why the set is incomplete (an unreadable CA file)
};

// The module's one entry point, looked up by this name.
inline constexpr char kCreateServicesSymbol[] = "zuvo_create_services";
using CreateServices = ServiceSet* (*)(const ServiceConfig& config);

// The media module's one entry point: the players' factory, which lives until the process ends.
inline constexpr char kCreateMediaSymbol[] = "zuvo_create_media";
using CreateMedia = MediaFactory* (*)();

} // namespace zuvo
