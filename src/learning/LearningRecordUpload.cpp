/*
 * Reports a finished activity to the server as a single GET request whose path holds the account,
 * unit, record kind and three values. uploadLearningRecord first decides from the session whether
 * the user earns a record, then sends the address built by learningRecordUrl.
 */
#include "LearningRecordUpload.h"
#include "app/ControllerSystem.h"
#include "app/RequestLayer.h"
#include "platform/Log.h"

namespace zuvo {

// For an unknown type the result is false and *kind is left untouched, so it may be read only
// after true.
bool animationRecordKind(int animType, RecordKind* kind) {
    switch (animType) {
    case 0:
        *kind = RecordKind::PhonicsAnimation;
        return true;
    case 1:
        *kind = RecordKind::ConversationAnimation;
        return true;
    case 2:
        *kind = RecordKind::RhythmAnimation;
        return true;
    default:
        return false;
    }
}

QString learningRecordUrl(RecordKind kind, int value1, int value2, int value3) {
    const ControllerSystem* s = ControllerSystem::instance();
    if (!s) return {};
    return s->GetApiPath() + QStringLiteral("/api/appRecord/setRecord/") + s->Account + '/' +
           s->NowUnit + '/' + QString::number(int(kind)) + '/' + QString::number(value1) + '/' +
           QString::number(value2) + '/' + QString::number(value3);
}

bool uploadLearningRecord(RecordKind kind, int value1, int value2, int value3,
                          std::function<void(bool ok)> done) {
    ControllerSystem* s = ControllerSystem::instance();
    if (!s) return false;
    const bool isGame = kind == RecordKind::Game;
    // Games count for everyone but a "Teacher"; other kinds count only for Status_ID 9.
    const bool earns = isGame ? s->Status != QLatin1String("Teacher") : s->Status_ID == 9;
    if (!earns) return false;
    httpGet(learningRecordUrl(kind, value1, value2, value3), s,
            [isGame, done = std::move(done)](const Reply& r) {
                if (r.failed) {
                    logWarning(QStringLiteral("Learning record upload failed: ") + r.error);
                } else {
                    logInfo(r.text());
                    if (!isGame) logInfo(QStringLiteral("Stars Uploaded!"));
                }
                if (done) done(!r.failed);
            });
    // True means only that the request was started; its outcome goes to done, which is not called
    // when false is returned.
    return true;
}

} // namespace zuvo
