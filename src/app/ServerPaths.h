#pragma once
// Addresses built from paths the server hands over (photos, pictures, sounds, videos,
// documents). A path is appended to the API base of the session; the result must still lead to
// that host, so a path such as "@evil.example/x" or "@127.0.0.1:9/x" cannot send a request (or a
// download stored as a document) somewhere else.
#include "platform/HttpRules.h"
#include <QString>

namespace zuvo {

// The session's API base (official: no trailing slash; test: ends with "/"); "" without a session.
QString apiBase();

// staysOnHost() (platform/HttpRules.h) is the host rule; redirects follow it too.

// apiBase() + path when the result stays on the API host; a null QString (and a log line naming
// `what`) when it does not.
QString serverUrl(const QString& path, const QString& what = {});

// A value put into a link's query, percent-encoded from UTF-8 so that "&", "#" or "=" in it
// cannot add or change parameters.
QString queryValue(const QString& value);

// Fills "[SID]" with the signed-in account and "[SPW]" with its password, each a queryValue.
QString fillSignIn(const QString& link);
// The same for another account (a teacher looking at one student's results).
QString fillSignIn(const QString& link, const QString& account, const QString& password);

} // namespace zuvo
