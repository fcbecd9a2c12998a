// Date and time texts: the date part of a server date-time, the two score date forms, the
// player's "mm:ss" texts and the calendar's day and month names, for any text or number.
// Input: a text part, then 8 bytes read as a number of seconds, then year, month and day.
#include "FuzzSupport.h"
#include "activities/ActivityManager.h"
#include "activities/CalendarTexts.h"
#include "app/Texts.h"
#include "learning/AudioCastManager.h"
#include "messages/DetailsManager.h"
#include "records/RecordTexts.h"
#include <QDate>
#include <QRegularExpression>
#include <cmath>
#include <cstring>

using namespace zuvo;

namespace {
template <class T> T take(const QByteArray& b, qsizetype& at) {
    T v{};
    if (at + qsizetype(sizeof v) <= b.size()) std::memcpy(&v, b.constData() + at, sizeof v);
    at += sizeof v;
    return v;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray all = fuzz::bytes(data, size);
    const qsizetype cut = all.indexOf('\0');
    const QString text = QString::fromUtf8(cut < 0 ? all : all.left(cut));
    const QByteArray rest = cut < 0 ? QByteArray() : all.mid(cut + 1);

    const QString day = datePart(text);
    FUZZ_CHECK(text.startsWith(day) && !day.contains(QLatin1Char('T')), day);
    FUZZ_CHECK(DetailsManager::SplitDate(text) == day, day);
    const QString assessed = assessmentDate(text);
    FUZZ_CHECK(text.size() == 8 ? assessed.size() == 11 : assessed == text, assessed);
    listeningTestDate(text);

    qsizetype at = 0;
    const double seconds = take<double>(rest, at);
    const QString clock = clipTimeText(seconds);
    static const QRegularExpression kClock(QStringLiteral("^(\\d{2,}):([0-5]\\d)$"));
    const QRegularExpressionMatch m = kClock.match(clock);
    FUZZ_CHECK(m.hasMatch(), clock);
    if (seconds >= 0 && seconds < 1e9)
        FUZZ_CHECK(m.captured(1).toLongLong() * 60 + m.captured(2).toLongLong() ==
                       qint64(std::floor(seconds)),
                   clock);

    const int year = take<qint32>(rest, at);
    const int month = take<qint8>(rest, at);
    const int dayOfMonth = take<qint8>(rest, at);
    const int language = take<qint8>(rest, at);
    const QDate date(year, month, dayOfMonth);
    const int weekday = weekdayIndex(date);
    FUZZ_CHECK(weekday >= 0 && weekday < 7, QString::number(weekday));
    if (date.isValid()) {
        FUZZ_CHECK(chineseWeekdayChar(date).size() == 1, date.toString());
        FUZZ_CHECK(!englishWeekdayName(date).isEmpty(), date.toString());
        FUZZ_CHECK(!englishMonthName(month).isEmpty(), date.toString());
        // One day later is the next weekday.
        const QDate next = date.addDays(1);
        if (next.isValid()) FUZZ_CHECK(weekdayIndex(next) == (weekday + 1) % 7, date.toString());
    }
    gridYearText(year, language);
    gridMonthText(month, language);
    ActivityManager::DayTitle(date, language);
    return 0;
}
