/*
 * Turns server values into the texts the record pages show, and reads the listening-test XML into
 * maps. readStarSummary fills a StarSummary, which starSummaryText formats through starNumber; the
 * other functions stand alone. Dates and book kinds that do not match the expected form come back
 * as they were sent.
 */
#include "RecordTexts.h"
#include "app/Texts.h"
#include <QXmlStreamReader>
#include <cmath>

namespace zuvo {

QString starNumber(qint64 value) {
    // The sign comes off before padding and goes back on after it, so -5 becomes "-005"; padding
    // the signed text would give "0-5".
    const QString digits = QString::number(value < 0 ? -value : value).rightJustified(3, '0');
    return value < 0 ? QStringLiteral("-") + digits : digits;
}

QString starZeroText(int language) {
    return Tri{QStringLiteral("Total 000 | Redeemed 000 | Remaining 000"),
               QStringLiteral("總累計 000 | 已兌換 000 | 剩餘 000"),
               QStringLiteral("总累计 000 | 已兑换 000 | 剩余 000")}
        .pick(language);
}

bool readStarSummary(const JsonNode& reply, StarSummary* out) {
    *out = StarSummary{};
    const JsonNode first = reply[0];
    // No members counts as success: empty stays true, and starSummaryText then falls back to the
    // zero line.
    if (first.count() == 0) return true;
    qint64 used = 0;
    if (!readWholeNumber(first["earnStars"], &out->earned) ||
        !readWholeNumber(first["usedStars"], &used) ||
        !readWholeNumber(first["nowStars"], &out->left))
        return false;
    // The sign is turned round for display: usedStars of -30 gives spent 30, shown as "030".
    out->spent = -used;
    out->empty = false;
    return true;
}

QString starSummaryText(const StarSummary& s, int language) {
    if (s.empty) return starZeroText(language);
    struct Labels {
        const char* a;
        const char* b;
        const char* c;
    };
    static const Labels kLabels[3] = {{"Earned ", " | Spent ", " | Remaining "},
                                      {"總累計 ", " | 已兌換 ", " | 剩餘 "},
                                      {"总累计 ", " | 已兑换 ", " | 剩余 "}};
    // Guards the index into kLabels, which has one entry each for 0, 1 and 2.
    if (language < 0 || language > 2) return {};
    const Labels& l = kLabels[language];
    return QString::fromUtf8(l.a) + starNumber(s.earned) + QString::fromUtf8(l.b) +
           starNumber(s.spent) + QString::fromUtf8(l.c) + starNumber(s.left);
}

QString bookKindText(const QString& title, int language) {
    struct Kind {
        const char* en;
        const char* tw;
        const char* cn;
    };
    static const Kind kKinds[] = {
        {"Textbook", "課本", "课本"},
        {"Storybook", "故事書", "故事书"},
        {"Homework Book A", "作業本 A", "作业本 A"},
        {"Homework Book B", "作業本 B", "作业本 B"},
        {"Language Arts", "語言藝術", "语言艺术"},
    };
    if (language != 1 && language != 2) return title;
    for (const Kind& k : kKinds)
        if (title == QLatin1String(k.en)) return QString::fromUtf8(language == 1 ? k.tw : k.cn);
    return title;
}

QString listeningTestDate(const QString& testDate) {
    // Drops the time after the first space. A day without exactly three "/" parts returns the
    // whole input, time included.
    const QString day = testDate.section(QLatin1Char(' '), 0, 0);
    const QStringList p = day.split(QLatin1Char('/'));
    if (p.size() != 3) return testDate;
    return p[0] + QStringLiteral("年") + p[1] + QStringLiteral("月") + p[2] + QStringLiteral("日");
}

QString assessmentDate(const QString& d) {
    // Only the length is tested; the digits are cut by position, so leading zeros of month and day
    // stay.
    if (d.size() != 8) return d;
    return d.mid(0, 4) + QStringLiteral("年") + d.mid(4, 2) + QStringLiteral("月") + d.mid(6, 2) +
           QStringLiteral("日");
}

bool ListeningTestDoc::load(const QString& text) {
    *this = ListeningTestDoc{};
    QXmlStreamReader xml(text);
    // depth 1: root; 2: the root's children; 3: a test's fields
    int depth = 0;
    QString child;
    while (!xml.atEnd()) {
        const auto token = xml.readNext();
        if (token == QXmlStreamReader::StartElement) {
            ++depth;
            if (depth == 1) {
                ok = true;
            } else if (depth == 2) {
                child = xml.name().toString();
                if (child.startsWith(QLatin1String("TestItem"))) {
                    // The element is left open, unlike its siblings: its fields then arrive at
                    // depth 3 and its own end tag lowers depth.
                    items[child]; // a test with no fields still counts as present
                    continue;
                }
                // Reads up to and including the matching end tag, so no EndElement token follows
                // and depth is lowered by hand. Nested markup is folded into the text instead of
                // raising an error.
                rootTexts[child] = xml.readElementText(QXmlStreamReader::IncludeChildElements);
                --depth;
            } else if (depth == 3) {
                const QString field = xml.name().toString();
                items[child][field] = xml.readElementText(QXmlStreamReader::IncludeChildElements);
                --depth;
            } else {
                xml.skipCurrentElement();
                --depth;
            }
        } else if (token == QXmlStreamReader::EndElement) {
            --depth;
        }
    }
    // An error after the root has opened takes ok back, while entries read before it stay in the
    // maps.
    if (xml.hasError()) {
        parseError = xml.errorString();
        ok = false;
    }
    return ok;
}

} // namespace zuvo
