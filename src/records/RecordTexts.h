#pragma once
// Text forms of the learning-record screen: the star summary line, the book kinds, the two
// score date forms, and the listening-test XML of the online-test portal.
#include "app/JsonNode.h"
#include <QMap>
#include <QString>

namespace zuvo {

// "{0:000}": at least three digits, zero-padded, a minus sign in front of a negative number.
QString starNumber(qint64 value);

// The summary line shown before any stars are known; a null text for a language other than
// 0, 1 or 2 (the label is then left as it was).
QString starZeroText(int language);

struct StarSummary {
    bool empty = true; // the reply's first element has no members
    qint64 earned = 0; // "earnStars"
    qint64 spent = 0;  // the negation of "usedStars"
    qint64 left = 0;   // "nowStars"
};
// Reads the star summary reply (an array whose first element is read). False when a number
// field is not an integer.
bool readStarSummary(const JsonNode& reply, StarSummary* out);

// The summary line for `language`; a null text for a language other than 0, 1 or 2.
QString starSummaryText(const StarSummary& s, int language);

// A sound book's kind ("Textbook", "Storybook"...) in the language; unknown kinds, and every
// kind in English, as sent.
QString bookKindText(const QString& title, int language);

// Listening-test date "2019/3/5 10:20:00" -> "2019年3月5日" (parts as sent).
QString listeningTestDate(const QString& testDate);
// Assessment date "20190305" -> "2019年03月05日".
QString assessmentDate(const QString& eightDigits);

// The listening-test reply: the root element's children by name, with their text, and the
// children of each "TestItem<n>".
struct ListeningTestDoc {
    bool ok = false; // well-formed XML with a root element
    QString parseError;
    QMap<QString, QString> rootTexts;
    QMap<QString, QMap<QString, QString>> items; // "TestItem1" -> {"RoundCode": ...}
    bool load(const QString& text);
};

} // namespace zuvo
