#pragma once
// The day tests start on. The manual clock starts here and the stand-in server counts its
// sample data's relative dates ("today-3") from the same day, so a test never depends on the
// machine's date.
#include <QDateTime>

namespace zuvo {

inline QDateTime testStartTime() {
    return QDateTime(QDate(2026, 12, 22), QTime(9, 0));
}

} // namespace zuvo
