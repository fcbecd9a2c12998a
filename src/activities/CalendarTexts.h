#pragma once
// Date names the calendars show: English names as the en-US culture writes them, Chinese
// weekday characters, and the year and month captions above a month grid.
#include <QDate>
#include <QString>

namespace zuvo {

// Sunday 0 to Saturday 6.
int weekdayIndex(const QDate& day);
// "September" / "Thursday" in en-US.
QString englishMonthName(int month);
QString englishWeekdayName(const QDate& day);
// "日", "一" ... "六"; "Default" for a date that is not one.
QString chineseWeekdayChar(const QDate& day);
// Above a month grid: "2024" / "2024年", and "Sep" / "9月" (any language but 0 is Chinese).
QString gridYearText(int year, int language);
QString gridMonthText(int month, int language);

} // namespace zuvo
