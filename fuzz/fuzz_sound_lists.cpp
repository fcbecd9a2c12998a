// The sound-list replies (books with their covers, and the sounds of a book) read into their
// records, the player's table built from them, and the records written back and read again.
#include "FuzzSupport.h"
#include "app/Record.h"
#include "learning/SoundLists.h"
#include "platform/Http.h"

using namespace zuvo;

namespace {
// Reads the same text once as a book list and once as a sound list, then puts each record through
// roundTrip, which writes it as JSON, parses that and reads it back. Records are compared field by
// field, so a field added to one of them goes unchecked until it is named here too. The sound list
// also feeds AudioData::fromList, whose columns must keep one entry per sound in list order.
template <class T> T roundTrip(const T& record) {
    const QByteArray json = toJson(record);
    const JsonNode back = JsonNode::parse(json);
    FUZZ_CHECK(back.isObject(), QString::fromUtf8(json));
    return fromJson<T>(back);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Reply reply; // the body as a reply brings it
    reply.bytes = fuzz::bytes(data, size);

    const CloverListClass books = readCoverList(reply);
    for (const CoverInfo& c : books.Cover_Datas) {
        const CoverInfo back = roundTrip(c);
        FUZZ_CHECK(back.Id == c.Id && back.cover == c.cover && back.title == c.title &&
                       back.courseDataId == c.courseDataId,
                   QString::fromUtf8(toJson(c)));
    }

    const AudioListClass sounds = readAudioList(reply);
    const AudioData table = AudioData::fromList(3, sounds);
    const int n = int(sounds.Audio_Datas.size());
    FUZZ_CHECK(table.count() == n && table.ClipsTitle.size() == n && table.ClipsIndex.size() == n &&
                   table.ClipsPath.size() == n && table.ClipsTime.size() == n &&
                   table.audioClip.size() == n,
               QString::number(n));
    for (int i = 0; i < n; ++i) {
        const AudioInfo& a = sounds.Audio_Datas[i];
        FUZZ_CHECK(table.ClipsId[i] == a.Id && table.ClipsPath[i] == a.filepath, a.filepath);
        const AudioInfo back = roundTrip(a);
        FUZZ_CHECK(back.Id == a.Id && back.soundId == a.soundId && back.name == a.name &&
                       back.title == a.title && back.filepath == a.filepath &&
                       back.duration == a.duration && back.active == a.active &&
                       back.modTime == a.modTime,
                   QString::fromUtf8(toJson(a)));
    }
    return 0;
}
