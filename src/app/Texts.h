#pragma once
// Texts shown to users come in three languages, chosen by the session language when shown.
#include <QString>

namespace zuvo {

struct Tri {
    QString English;
    QString TWChinese;
    QString CNChinese;
    // The text for language 0, 1 or 2; `fallback` for any other language.
    QString pick(int language, const QString& fallback = {}) const;
};

// The text for the session's current language (Traditional Chinese without a session).
QString tr3(const QString& en, const QString& tw, const QString& cn);
int sessionLanguage();

// A server date-time shown up to the first "T" (its date part).
QString datePart(const QString& dateTime);

} // namespace zuvo
