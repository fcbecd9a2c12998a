#pragma once
// The two sound-list replies of the songs-and-sounds player, also read by the learning-record
// screens: the books of a unit ("/api/appOnlineSound/getSound/") and the sounds of one book
// ("/api/appOnlineSound/getSoundUnit/"). Both are arrays of objects read field by name:
// unknown keys are ignored, missing keys stay 0 or without text.
#include "app/JsonNode.h"
#include "app/Record.h"
#include "platform/Http.h"
#include <QImage>
#include <QList>
#include <QString>
#include <memory>

namespace zuvo {

struct AudioInfo {
    int Id = 0;
    int soundId = 0;
    QString name; // index label in the list (a track number)
    QString title;
    QString filepath; // below the API base
    QString duration; // as the server writes it
    int active = 0;
    QString modTime;
    QList<std::shared_ptr<const SoundClip>> audioContainer; // client side only, unused

    template <class IO> void fields(IO& io) {
        io("Id", Id);
        io("soundId", soundId);
        io("name", name);
        io("title", title);
        io("filepath", filepath);
        io("duration", duration);
        io("active", active);
        io("modTime", modTime);
    }
};

struct AudioListClass {
    QList<AudioInfo> Audio_Datas;
    template <class IO> void fields(IO& io) { io("Audio_Datas", Audio_Datas); }
};

struct CoverInfo {
    int Id = 0;
    QString cover; // picture path below the API base
    QString title;
    int courseDataId = 0;
    AudioListClass audioListClass; // not in the reply: the book's sounds, once fetched

    template <class IO> void fields(IO& io) {
        io("Id", Id);
        io("cover", cover);
        io("title", title);
        io("courseDataId", courseDataId);
    }
};

struct CloverListClass {
    QList<CoverInfo> Cover_Datas;
    template <class IO> void fields(IO& io) { io("Cover_Datas", Cover_Datas); }
};

// Reads a book-list reply. Anything but a JSON array gives no books and a log line.
CloverListClass readCoverList(const Reply& reply);
// Reads the sounds of one book. Anything but a JSON array gives no sounds and a log line.
AudioListClass readAudioList(const Reply& reply);

// The player's table of one book: parallel lists, one entry per sound in reply order.
struct AudioData {
    QString BookTitle = QStringLiteral("Audio");
    int BookIndex = 0;
    QList<int> ClipsId;
    QList<QString> ClipsTitle;
    QList<QString> ClipsIndex;
    QList<QString> ClipsPath;
    QList<QString> ClipsTime;
    QList<std::shared_ptr<const SoundClip>> audioClip; // null until downloaded

    static AudioData fromList(int bookIndex, const AudioListClass& list);
    int count() const { return int(ClipsId.size()); }
};

} // namespace zuvo
