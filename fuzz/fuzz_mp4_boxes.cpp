// The MP4 box walker that decides whether a video may start playing before it has all arrived.
// The input arrives in pieces (its first byte says how big); after each piece: an early start
// only for a file that opens with "ftyp" and whose "moov" box, with the margin after it, has
// arrived; a smaller margin never refuses what a larger one allows; and once allowed, more
// bytes never take it back.
#include "FuzzSupport.h"
#include "platform/MediaStream.h"

using namespace zuvo;

namespace {
quint64 be(const QByteArray& d, qsizetype at, int n) {
    quint64 v = 0;
    for (int i = 0; i < n; ++i)
        v = (v << 8) | uchar(d[at + i]);
    return v;
}
// Where the first top-level "moov" box ends, walking as a reader would; -1 when none is found.
qint64 moovEnd(const QByteArray& d) {
    qint64 at = 0;
    for (int boxes = 0; boxes < 64 && at + 16 <= d.size(); ++boxes) {
        quint64 size = be(d, at, 4);
        const QByteArray type = d.mid(at + 4, 4);
        if (size == 1) size = be(d, at + 8, 8);
        if (boxes == 0 && type != "ftyp") return -1;
        if (size < 8 || size > quint64(1) << 40) return -1; // no file is larger than a terabyte
        if (type == "moov") return at + qint64(size);
        if (type == "mdat") return -1;
        at += qint64(size);
    }
    return -1;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const qsizetype piece = 1 + data[0] % 64;
    const QByteArray all = fuzz::bytes(data + 1, size - 1);
    MediaStream stream;
    bool allowedBefore = false;
    for (qsizetype at = 0; at < all.size(); at += piece) {
        stream.append(all.mid(at, piece));
        const QByteArray got = all.left(at + piece);
        const bool small = stream.canStartEarly(16);
        const bool large = stream.canStartEarly(4096);
        FUZZ_CHECK(!large || small, QString::number(at));
        const qint64 end = moovEnd(got);
        FUZZ_CHECK(!small || got.mid(4, 4) == "ftyp", QString::number(at));
        FUZZ_CHECK(!small || (end >= 0 && end + 16 <= got.size()), QString::number(end));
        FUZZ_CHECK(!allowedBefore || small, QString::number(at));
        allowedBefore = small;
    }
    stream.finish();
    FUZZ_CHECK(!stream.canStartEarly() || moovEnd(all) >= 0, QString());
    return 0;
}
