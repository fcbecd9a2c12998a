#pragma once
// Developer auto-fill for the login inputs. Off unless a developer switches it on; a release
// build has no switch and no preset accounts at all.
#include <QString>

namespace zuvo {

class TestLoginInput {
  public:
    bool IsOpen = false;
    QString StudentAccount;
    QString StudentPassword;
    QString TeacherAccount;
    QString TeacherPassword;

    // Developer builds: on when ZUVO_AUTOFILL is "1"; presets from ZUVO_AUTOFILL_STUDENT and
    // ZUVO_AUTOFILL_TEACHER ("account:password"). Release builds: always off and empty.
    static TestLoginInput fromDeveloperSettings();

    // Writes the preset of the user kind into the two texts when the switch is on.
    void AutoInput(bool teacher, QString& account, QString& password) const;
};

} // namespace zuvo
