// The stored name of a document the server names: whatever the upload name, the post date and
// the path say, it is one plain file name inside the document folder, with no control or
// bidirectional character, short enough for a phone's file system.
// Input: upload name, post date and server path, cut at NUL bytes.
#include "FuzzSupport.h"
#include "messages/DetailsManager.h"
#include <QDir>

using namespace zuvo;

namespace {
bool refused(char32_t c) {
    if (c < 0x80 && (c == '/' || c == '\\' || QStringView(u"<>:\"|?*").contains(QChar(c))))
        return true;
    switch (QChar::category(c)) {
    case QChar::Other_Control:       // C0, DEL, C1
    case QChar::Other_Format:        // bidirectional marks and embeddings, zero-width joiners
    case QChar::Other_Surrogate:     // half a character
    case QChar::Separator_Line:      // U+2028
    case QChar::Separator_Paragraph: // U+2029
        return true;
    default:
        return false;
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QList<QByteArray> in = fuzz::parts(data, size);
    const QString upload = QString::fromUtf8(in.value(0));
    const QString date = QString::fromUtf8(in.value(1));
    const QString path = QString::fromUtf8(in.value(2));
    const QString name = DetailsManager::StoredDocumentName(upload, date, path);

    FUZZ_CHECK(!name.isEmpty() && name != QLatin1String(".") && name != QLatin1String(".."), name);
    for (const char32_t c : name.toUcs4())
        FUZZ_CHECK(!refused(c), name + QStringLiteral(" (U+%1)").arg(uint(c), 4, 16, QChar('0')));
    FUZZ_CHECK(name.toUtf8().size() <= 255, QString::number(name.toUtf8().size()));
    const QString folder = QStringLiteral("/data/storage/emulated/0/ZuvoApp/");
    FUZZ_CHECK(QDir::cleanPath(folder + name) == folder + name, name);
    return 0;
}
