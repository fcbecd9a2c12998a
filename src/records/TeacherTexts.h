#pragma once
// Text and number forms of the teacher view: row numbers, sign-in times, grade weights.
#include <QString>
#include <optional>

namespace zuvo {

// A row number, from 1, with at least two digits ("01", "10", "123").
QString rowNumber(int index);

// Total signed-in seconds as whole hours and minutes (7384 s -> 2時3分), in this one form
// whatever the session's language.
QString logTimeText(qint64 seconds);

// A grade weight sent in percent as decimal text: its fraction (30.5 -> 0.305), or nothing
// when the text is not a finite decimal number a float holds.
std::optional<float> rateFraction(const QString& percentText);
// Its label: the text up to its first "." and a "%" (30.5 -> "30%").
QString rateLabel(const QString& percentText);

// One decimal, a midpoint rounded away from zero (85.25 -> "85.3", 0.04 -> "0.0").
QString oneDecimal(double value);
// The same, but a value that reads "0.0" shows as "0".
QString shownDecimal(double value);

// The caption of a grade type (0 lessons .. 3 tests) over the personal report's lines; a null
// text for another type or language (the title is then left as it was).
QString reportTitle(int gradeType, int language);

} // namespace zuvo
