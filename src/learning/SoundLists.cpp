#include "SoundLists.h"
#include "platform/Http.h"
#include "platform/Log.h"

namespace zuvo {

namespace {
// Each reply is the value of the one list field of its record, so it must be an array: an
// object there would otherwise read as a list of its values.
template <class T> QList<T> readArrayReply(const Reply& r, const QString& what) {
    const JsonNode reply = readReply(r, what);
    if (!reply.isArray()) {
        if (reply.exists()) logWarning(what + QStringLiteral(": the reply is not a list"));
        return {};
    }
    return fromJson<QList<T>>(reply);
}
} // namespace

CloverListClass readCoverList(const Reply& reply) {
    return CloverListClass{readArrayReply<CoverInfo>(reply, QStringLiteral("book list"))};
}

AudioListClass readAudioList(const Reply& reply) {
    return AudioListClass{readArrayReply<AudioInfo>(reply, QStringLiteral("sound list"))};
}

AudioData AudioData::fromList(int bookIndex, const AudioListClass& list) {
    AudioData d;
    d.BookIndex = bookIndex;
    for (const AudioInfo& a : list.Audio_Datas) {
        d.ClipsId << a.Id;
        d.ClipsTitle << a.title;
        d.ClipsIndex << a.name;
        d.ClipsPath << a.filepath;
        d.ClipsTime << a.duration;
        d.audioClip << nullptr;
    }
    return d;
}

} // namespace zuvo
