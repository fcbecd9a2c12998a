// URL escaping: what comes out stands in a URL as it is, escaping it again changes nothing,
// and it decodes to the same bytes as what went in.
#include "FuzzSupport.h"
#include "app/RequestLayer.h"

using namespace zuvo;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString url = QString::fromUtf8(fuzz::bytes(data, size));
    const QString escaped = escapeUrl(url);
    const QByteArray out = escaped.toLatin1();
    static const QByteArray kAllowed = "-._~:/?#[]@!$&'()*+,;=%";
    for (qsizetype i = 0; i < out.size(); ++i) {
        const char c = out[i];
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                           (c >= '0' && c <= '9') || kAllowed.contains(c);
        FUZZ_CHECK(plain, escaped);
        if (c == '%')
            FUZZ_CHECK(i + 2 < out.size() && isxdigit(uchar(out[i + 1])) &&
                           isxdigit(uchar(out[i + 2])),
                       escaped);
    }
    FUZZ_CHECK(escapeUrl(escaped) == escaped, escaped);
    FUZZ_CHECK(fuzz::percentDecoded(out) == fuzz::percentDecoded(url.toUtf8()), escaped);
    return 0;
}
