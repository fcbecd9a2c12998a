/*
 * Supplies the calendars' date wording, where language 0 means English and any other value
 * Chinese.
 */
#include "CalendarTexts.h"
#include <QLocale>

namespace zuvo {

namespace {
// A fixed locale keeps the English names independent of the device's settings.
const QLocale& enUS() {
    static const QLocale l(QLocale::English, QLocale::UnitedStates);
    return l;
}
} // namespace

int weekdayIndex(const QDate& day) {
    // Qt counts Monday as 1 and Sunday as 7, so the remainder turns Sunday into 0 and leaves
    // Thursday at 4.
    return day.dayOfWeek() % 7;
}

QString englishMonthName(int month) {
    return enUS().monthName(month, QLocale::LongFormat);
}

QString englishWeekdayName(const QDate& day) {
    return enUS().dayName(day.dayOfWeek(), QLocale::LongFormat);
}

QString chineseWeekdayChar(const QDate& day) {
    static const char* const chars[7] = {"日", "一", "二", "三", "四", "五", "六"};
    // An invalid date has dayOfWeek 0 and would otherwise read as Sunday.
    if (!day.isValid()) return QStringLiteral("Default");
    return QString::fromUtf8(chars[weekdayIndex(day)]);
}

QString gridYearText(int year, int language) {
    return language == 0 ? QString::number(year) : QString::number(year) + QStringLiteral("年");
}

QString gridMonthText(int month, int language) {
    return language == 0 ? englishMonthName(month).left(3)
                         : QString::number(month) + QStringLiteral("月");
}

} // namespace zuvo
