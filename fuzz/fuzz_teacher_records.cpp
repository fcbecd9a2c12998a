// What the teacher view of the learning records reads: the class roster, the star summary,
// the grade weights and the class sign-in times.
// Input: a roster reply, a star-summary reply, a grade weight text, then 8 bytes of seconds and
// a language byte, cut at NUL (the last part is read as bytes).
#include "FuzzSupport.h"
#include "app/ClassRoster.h"
#include "records/RecordTexts.h"
#include "records/TeacherTexts.h"
#include <cmath>
#include <cstring>

using namespace zuvo;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QList<QByteArray> in = fuzz::parts(data, size);

    // The records screen keeps a lone student without an account; the messages never add one.
    const JsonNode roster = JsonNode::parse(in.value(0));
    const QList<RosterStudent> kept = readClassRoster(roster, LoneStudentWithoutId::Keep);
    const QList<RosterStudent> skipped = readClassRoster(roster, LoneStudentWithoutId::Skip);
    FUZZ_CHECK(skipped.size() <= kept.size() && kept.size() - skipped.size() <= 1, QString());
    if (roster["DataResponse"]["Student"].isArray())
        FUZZ_CHECK(kept.size() == roster["DataResponse"]["Student"].count(), QString());

    StarSummary stars;
    if (readStarSummary(JsonNode::parse(in.value(1)), &stars)) {
        for (int language = 0; language < 3; ++language)
            FUZZ_CHECK(!starSummaryText(stars, language).isEmpty(), QString());
    } else {
        FUZZ_CHECK(stars.empty, QString());
    }

    // A grade weight is a finite fraction or nothing.
    const QString rate = QString::fromUtf8(in.value(2));
    const std::optional<float> fraction = rateFraction(rate);
    if (fraction) FUZZ_CHECK(std::isfinite(*fraction), rate);
    FUZZ_CHECK(rateLabel(rate).endsWith(QLatin1Char('%')), rate);

    qint64 seconds = 0;
    const QByteArray tail = in.value(3);
    std::memcpy(&seconds, tail.leftJustified(8, '\0').constData(), sizeof seconds);
    FUZZ_CHECK(logTimeText(seconds).endsWith(QStringLiteral("分")), QString::number(seconds));
    return 0;
}
