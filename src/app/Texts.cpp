/*
 * Picks one of three texts by the session's language number and cuts date-times down to their date
 * part.
 */
#include "Texts.h"
#include "ControllerSystem.h"

namespace zuvo {

QString Tri::pick(int language, const QString& fallback) const {
    switch (language) {
    case 0:
        return English;
    case 1:
        return TWChinese;
    case 2:
        return CNChinese;
    default:
        return fallback;
    }
}

int sessionLanguage() {
    const ControllerSystem* s = ControllerSystem::instance();
    return s ? s->Language : 1;
}

QString tr3(const QString& en, const QString& tw, const QString& cn) {
    // tw doubles as the fallback, so a language outside 0 to 2 shows the same text as a missing
    // session.
    return Tri{en, tw, cn}.pick(sessionLanguage(), tw);
}

QString datePart(const QString& dateTime) {
    const qsizetype t = dateTime.indexOf(QLatin1Char('T'));
    return t < 0 ? dateTime : dateTime.left(t);
}

} // namespace zuvo
