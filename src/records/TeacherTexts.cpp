/*
 * Formats numbers and captions for the teacher view and parses grade weights. The functions keep
 * no state; shownDecimal builds on oneDecimal, and the rest are independent.
 */
#include "TeacherTexts.h"
#include "app/Texts.h"
#include <cfloat>
#include <cmath>

namespace zuvo {

QString rowNumber(int index) {
    return QStringLiteral("%1").arg(index + 1, 2, 10, QLatin1Char('0'));
}

QString logTimeText(qint64 seconds) {
    // Leftover seconds are dropped, not rounded: 3599 gives 0 hours and 59 minutes.
    return QString::number(seconds / 3600) + QStringLiteral("時") +
           QString::number(seconds % 3600 / 60) + QStringLiteral("分");
}

std::optional<float> rateFraction(const QString& percentText) {
    bool ok = false;
    const double v = percentText.trimmed().toDouble(&ok);
    // "inf", "nan" and weights past a float's range are no weight (the cast would be undefined).
    if (!ok || !std::isfinite(v) || std::fabs(v / 100.0) > double(FLT_MAX)) return std::nullopt;
    return float(v / 100.0);
}

QString rateLabel(const QString& percentText) {
    return percentText.section(QLatin1Char('.'), 0, 0) + QLatin1Char('%');
}

QString oneDecimal(double value) {
    // Rounding is done on whole tenths, 85.25 becoming 852.5 and then 853, so the formatter has no
    // midpoint left to decide.
    const double tenths = std::round(value * 10.0);
    return QString::number(tenths / 10.0, 'f', 1);
}

QString shownDecimal(double value) {
    const QString t = oneDecimal(value);
    // A small negative such as -0.04 rounds to negative zero, whose text may keep the sign, so
    // both spellings are tested.
    return t == QLatin1String("0.0") || t == QLatin1String("-0.0") ? QStringLiteral("0") : t;
}

QString reportTitle(int gradeType, int language) {
    static const Tri titles[4] = {
        {QStringLiteral("Lesson"), QStringLiteral("堂次"), QStringLiteral("堂次")},
        {QStringLiteral("OLT"), QStringLiteral("線上聽力測驗"), QStringLiteral("线上听力测验")},
        {QStringLiteral("Quiz"), QStringLiteral("小考"), QStringLiteral("小考")},
        {QStringLiteral("Test"), QStringLiteral("大考"), QStringLiteral("大考")},
    };
    if (gradeType < 0 || gradeType > 3) return {};
    return titles[gradeType].pick(language);
}

} // namespace zuvo
