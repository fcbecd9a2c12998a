#pragma once
// Screens fed whatever the server might send. One run opens a screen on the fake platform,
// signed in as a sample user with every right, and plays the input's steps: each step is the
// reply to the oldest request still waiting, or something the user does.
//
// Steps are cut at "\n\x1e\n". A step is one of
//   !click NAME | !click N   click the named button, or the N-th button the user can reach
//   !press TEXT              click the reachable button whose accessible name or text is TEXT
//                            (list rows, named after what they show)
//   !type NAME TEXT          type TEXT into the named line edit and finish editing
//   !wait SECONDS            let time pass (waits, the wait indicator's time-out)
//   !status CODE\nBODY       an HTTP error reply
//   !drop                    a transport failure
//   anything else            a 200 reply with the step as its body
#include <QByteArray>
#include <QList>
#include <QString>
#include <cstddef>
#include <cstdint>

namespace zuvo {
class ControllerSystem;
class Http;
class TestPlatform;
} // namespace zuvo

namespace zuvo::fuzz {

struct SampleUser {
    QString status; // "Student" or "Teacher"
    int statusId = 9;
    QString account, password, englishName, school, classCode, subject;
    QString unit;     // the unit a course media screen opens
    int animType = 0; // the animation kind of the animation screen
};

struct ScreenTarget {
    const char* name;   // the fuzz target: screen_<name>
    const char* screen; // the screen opened first
    SampleUser user;
    bool signedIn = true;
    // What a seed run does after opening (steps without replies): the recorder fills in the
    // replies of the stand-in server.
    QList<QList<QByteArray>> plans;
};

const QList<ScreenTarget>& screenTargets();
const ScreenTarget* findScreenTarget(const QString& name);

inline const QByteArray kStepSeparator = QByteArrayLiteral("\n\x1e\n");
// Time let pass before each user step.
constexpr double kSettleSeconds = 2.0;

// Sets up the offscreen application once per process.
void initScreenFuzzing();
// One run of `target` over `input`.
void runScreen(const ScreenTarget& target, const QByteArray& input);

// The session of a run: the sample user, every right granted.
void signIn(ControllerSystem& session, const ScreenTarget& target);
// Carries out one user step on the current screen; false when it is not a user step.
bool userStep(TestPlatform& tp, const QByteArray& step);

} // namespace zuvo::fuzz
