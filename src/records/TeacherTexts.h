#pragma once
// Text and number forms of the teacher view: row numbers, sign-in times, grade weights.
#include <QString>
#include <optional>

namespace zuvo {

// A row number, from 1, with at least two digits ("01", "10", "123").
QString rowNumber(int index);

// Total signed-in seconds as whole hours and minutes (7384 s -> 2時3分); 0 English,
// 1 Traditional, 2 Simplified; any other language index gives the Traditional form.
QString logTimeText(qint64 seconds, int language);

// A grade weight sent in percent as decimal text: its fraction (30.5 -> 0.305), or nothing
// when the text is not a decimal number.
std::optional<float> rateFraction(const QString& percentText);
// Its label: the text up to its first "." and a "%" (30.5 -> "30%").
QString rateLabel(const QString& percentText);

} // namespace zuvo
