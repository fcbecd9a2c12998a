// The listening-test XML of the online-test portal: any text loads or is refused with an
// error, and the date texts of what it holds never fail.
#include "FuzzSupport.h"
#include "records/RecordTexts.h"

using namespace zuvo;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ListeningTestDoc doc;
    const bool ok = doc.load(QString::fromUtf8(fuzz::bytes(data, size)));
    FUZZ_CHECK(ok == doc.ok, doc.parseError);
    FUZZ_CHECK(!ok || doc.parseError.isEmpty(), doc.parseError);
    if (!ok) return 0;
    for (auto it = doc.items.cbegin(); it != doc.items.cend(); ++it) {
        FUZZ_CHECK(it.key().startsWith(QLatin1String("TestItem")), it.key());
        FUZZ_CHECK(!doc.rootTexts.contains(it.key()), it.key());
        for (const QString& v : it.value()) {
            const QString date = listeningTestDate(v);
            // A date in three parts gains its year, month and day marks; anything else is kept.
            if (v.section(QLatin1Char(' '), 0, 0).count(QLatin1Char('/')) == 2)
                FUZZ_CHECK(date.endsWith(QStringLiteral("日")), v);
            else
                FUZZ_CHECK(date == v, v);
        }
    }
    // A load starts afresh.
    const int items = int(doc.items.size());
    doc.load(QStringLiteral("<r/>"));
    FUZZ_CHECK(doc.ok && doc.items.isEmpty() && doc.rootTexts.isEmpty(), QString::number(items));
    return 0;
}
