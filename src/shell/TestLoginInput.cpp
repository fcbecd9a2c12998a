/*
 * Reads the auto-fill switch and the two preset accounts from the environment, then copies the
 * matching preset into the login texts on request.
 */
#include "TestLoginInput.h"
#include <QProcessEnvironment>

namespace zuvo {

TestLoginInput TestLoginInput::fromDeveloperSettings() {
    TestLoginInput t;
#ifdef ZUVO_DEVELOPER_BUILD
    const auto env = QProcessEnvironment::systemEnvironment();
    t.IsOpen = env.value(QStringLiteral("ZUVO_AUTOFILL")) == QLatin1String("1");
    auto split = [&](const char* var, QString& account, QString& password) {
        const QString v = env.value(QString::fromLatin1(var));
        const qsizetype colon = v.indexOf(QLatin1Char(':'));
        // Without a colon, or with nothing before it, both fields stay empty. The first colon
        // splits, so "a:b:c" gives account "a" and password "b:c".
        if (colon <= 0) return;
        account = v.left(colon);
        password = v.mid(colon + 1);
    };
    split("ZUVO_AUTOFILL_STUDENT", t.StudentAccount, t.StudentPassword);
    split("ZUVO_AUTOFILL_TEACHER", t.TeacherAccount, t.TeacherPassword);
#endif
    return t;
}

void TestLoginInput::AutoInput(bool teacher, QString& account, QString& password) const {
    if (!IsOpen) return;
    const QString& a = teacher ? TeacherAccount : StudentAccount;
    const QString& p = teacher ? TeacherPassword : StudentPassword;
    // No preset for this user kind leaves both texts as they were.
    if (a.isEmpty()) return;
    account = a;
    password = p;
}

} // namespace zuvo
