#pragma once
// The learning record every activity screen sends when a student finishes an item. The server
// turns these into stars; the learning-record screen reads them back under the same kinds.
//
//   base + "/api/appRecord/setRecord/" + Account + "/" + NowUnit + "/" + kind + "/" + v1/v2/v3
//
// | kind | activity                     | value 1       | value 2       | value 3       |
// | 0    | one song or sound            | the sound's Id| 0             | 0             |
// | 1    | phonics animation            | 1             | 0             | 0             |
// | 2    | conversation animation       | 1             | 0             | 0             |
// | 4    | rhythm animation             | 1             | 0             | 0             |
// | 3    | video e-book (all heard)     | 1             | 0             | 0             |
// | 5    | quiz game                    | game 1 stars  | game 2 stars  | game 3 stars  |
#include <QString>
#include <functional>

namespace zuvo {

enum class RecordKind : int {
    Sound = 0,
    PhonicsAnimation = 1,
    ConversationAnimation = 2,
    EBook = 3,
    RhythmAnimation = 4,
    Game = 5,
};

// The record kind of an animation kind (the session's AnimType: 0 phonics, 1 conversation,
// 2 rhythm). Any other animation kind has no record: returns false.
bool animationRecordKind(int animType, RecordKind* kind);

// The upload URL for the session's account and unit (NowUnit) on the session's API base.
QString learningRecordUrl(RecordKind kind, int value1, int value2 = 0, int value3 = 0);

// Sends the record when the signed-in user earns one: games unless the user is a teacher
// (Status "Teacher"), every other kind only for a student (Status_ID 9). Returns whether it
// was sent. The reply is only logged ("Stars Uploaded!" on success, games excepted); a failure
// is logged and never retried. The request belongs to the session, so leaving the screen
// right after finishing does not lose the record. `done`, when given, runs once the reply (or
// the failure) is in, with whether the upload succeeded.
bool uploadLearningRecord(RecordKind kind, int value1, int value2 = 0, int value3 = 0,
                          std::function<void(bool ok)> done = {});

} // namespace zuvo
