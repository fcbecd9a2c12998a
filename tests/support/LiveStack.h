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

// The stand-in server's sample student s1001, signed in to the course `subject`.
inline void signInSampleStudent(ControllerSystem& s, const QString& subject = QStringLiteral("KE1")) {
    s.Account = QStringLiteral("s1001");
    s.Password = QStringLiteral("pass1001");
    s.Status = QStringLiteral("Student");
    s.Status_ID = 9;
    s.NowSubject = subject;
}

} // namespace zuvo
