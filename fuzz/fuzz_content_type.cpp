// The character set a reply names in its Content-Type, and the text decoded with it. The input
// is the header's value, a NUL, then the body. The charset taken is lower case, without quotes,
// parameters or spaces around it; a UTF-8 reply (or one naming none) reads as UTF-8, and its
// bytes are its text's own; any other name, known or not, decodes without a crash.
#include "FuzzSupport.h"
#include "platform/HttpRules.h"

using namespace zuvo;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray in = fuzz::bytes(data, size);
    const qsizetype nul = in.indexOf('\0');
    const QByteArray contentType = nul < 0 ? in : in.left(nul);
    const QByteArray body = nul < 0 ? QByteArray() : in.mid(nul + 1);
    const Reply r = makeReply(RequestKind::Get, false, {}, 200, "OK", body, contentType);
    const QByteArray cs = r.charset;
    FUZZ_CHECK(cs == cs.toLower(), QString::fromLatin1(cs));
    FUZZ_CHECK(!cs.contains('"') && !cs.contains(';'), QString::fromLatin1(cs));
    FUZZ_CHECK(cs == cs.trimmed(), QString::fromLatin1(cs));
    if (!contentType.toLower().contains("charset=")) FUZZ_CHECK(cs.isEmpty(), QString());
    if (r.bytesAreUtf8()) FUZZ_CHECK(r.text() == QString::fromUtf8(body), QString::fromLatin1(cs));
    FUZZ_CHECK(r.bytes == body, QString());
    FUZZ_CHECK(!r.failed, QString());
    return 0;
}
