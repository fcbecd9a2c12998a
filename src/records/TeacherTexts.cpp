#include "TeacherTexts.h"
#include "app/Texts.h"

namespace zuvo {

QString rowNumber(int index) {
    return QStringLiteral("%1").arg(index + 1, 2, 10, QLatin1Char('0'));
}

QString logTimeText(qint64 seconds, int language) {
    const qint64 h = seconds / 3600;
    const qint64 m = seconds % 3600 / 60;
    const QString hs = QString::number(h), ms = QString::number(m);
    return Tri{hs + QStringLiteral(" h ") + ms + QStringLiteral(" min"),
               hs + QStringLiteral("時") + ms + QStringLiteral("分"),
               hs + QStringLiteral("时") + ms + QStringLiteral("分")}
        .pick(language, hs + QStringLiteral("時") + ms + QStringLiteral("分"));
}

std::optional<float> rateFraction(const QString& percentText) {
    bool ok = false;
    const double v = percentText.trimmed().toDouble(&ok);
    if (!ok) return std::nullopt;
    return float(v / 100.0);
}

QString rateLabel(const QString& percentText) {
    return percentText.section(QLatin1Char('.'), 0, 0) + QLatin1Char('%');
}

} // namespace zuvo
