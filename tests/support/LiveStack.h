#pragma once
// Points a test platform at a running stand-in server: the real HTTPS adapter, trusting the
// server's CA, and the server's API, portal and online-test portal bases.
#include "StandInServer.h"
#include "app/AppConfig.h"
#include "app/ControllerSystem.h"
#include "platform/Platform.h"
#include "platform/qt/QtHttp.h"

namespace zuvo {

inline bool connectToServer(QtHttp& http, const StandInServer& server) {
    if (!http.addTrustedCa(server.caPath())) return false;
    Platform p = platform();
    p.http = &http;
    installPlatform(p);
    ControllerSystem::SetApiBases(server.officialBase(), server.testBase());
    setPortalBases(server.portalBase(), server.oltBase());
    return true;
}

} // namespace zuvo
