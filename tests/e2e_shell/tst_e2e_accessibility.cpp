// Every control a person can reach has an accessible name, so a screen reader (and AT-SPI
// automation) can tell what it does. A student and a teacher walk the app against the
// stand-in server, screen by screen, with real data in the lists; on each screen the shown
// controls without a name are listed: there must be none.
#include "Walk.h"
#include <QAbstractButton>
#include <QAbstractSlider>
#include <QAccessible>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextEdit>
#include <QtTest>

using namespace zuvo;

namespace {
QString pathOf(QWidget* w, QWidget* root) {
    QStringList parts;
    for (QWidget* p = w; p && p != root; p = p->parentWidget())
        parts.prepend(p->objectName().isEmpty() ? QString::fromLatin1(p->metaObject()->className())
                                                : p->objectName());
    return parts.join(u'/');
}

// The controls of `root` a person can reach (shown and enabled) without an accessible name.
QStringList unnamedControls(QWidget* root) {
    QStringList out;
    for (QWidget* w : root->findChildren<QWidget*>()) {
        if (!w->isVisible() || !w->isEnabled()) continue;
        const bool control = qobject_cast<QAbstractButton*>(w) || qobject_cast<QLineEdit*>(w) ||
                             qobject_cast<QPlainTextEdit*>(w) || qobject_cast<QTextEdit*>(w) ||
                             qobject_cast<QComboBox*>(w) ||
                             (qobject_cast<QAbstractSlider*>(w) && !qobject_cast<QScrollBar*>(w));
        if (!control) continue;
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
        if (!a || a->text(QAccessible::Name).trimmed().isEmpty()) out << pathOf(w, root);
    }
    return out;
}

} // namespace

class E2eAccessibility : public QObject {
    Q_OBJECT
  private slots:
    void studentScreensNameEveryControl();
    void teacherScreensNameEveryControl();
};

namespace {
void checkEveryStop(Walk& w) {
    w.check = [&w](const QString& where) {
        const QStringList missing = unnamedControls(w.tp.screens->current());
        QVERIFY2(missing.isEmpty(), qPrintable(where + ": " + missing.join(", ")));
    };
}
} // namespace

void E2eAccessibility::studentScreensNameEveryControl() {
    StandInServer server;
    QVERIFY2(server.start(), qPrintable(server.errorString()));
    Walk w(server);
    checkEveryStop(w);
    w.signIn("s1001", "pass1001", false);
    w.click("SelectSubject_Content/0/SelectSubjectBtn");
    QVERIFY(w.waitFor([&] { return w.tp.screens->currentName() == "Progress"; }));
    w.run(2000);
    w.check("Progress");
    w.openTab("Tab_EnglishLearning", "Learning");
    w.click("Learning/UnitBtn1");
    w.run(1500);
    w.check("Learning, a unit");
    w.openTab("Tab_Messages", "Message");
    w.click("classBtn");
    w.run(2500);
    w.check("Message, class list");
    w.openTab("Tab_LearningRecord", "LearningRecord");
    w.openTab("Tab_CampusActivities", "CampusActivity");
    w.openTab("HeadShot", "PersonalInfo");
}

void E2eAccessibility::teacherScreensNameEveryControl() {
    StandInServer server;
    QVERIFY2(server.start(), qPrintable(server.errorString()));
    Walk w(server);
    checkEveryStop(w);
    w.signIn("t2001", "pass2001", true);
    QVERIFY(w.waitFor([&] { return w.tp.find("SelectSchool_Content/0/SelectSchoolBtn"); }));
    w.click("SelectSchool_Content/0/SelectSchoolBtn");
    QVERIFY(w.waitFor([&] { return w.tp.screens->currentName() == "Progress"; }));
    w.run(2000);
    w.check("Progress");
    w.openTab("Tab_Messages", "Message");
    w.click("MessageBtn");
    w.run(2500);
    w.check("Message, class list");
    w.openTab("Tab_LearningRecord", "LearningRecord");
    w.openTab("Tab_CampusActivities", "CampusActivity");
    w.click("AddPanelBtn");
    w.run(300);
    w.check("CampusActivity, new activity");
    w.openTab("HeadShot", "PersonalInfo");
}

QTEST_MAIN(E2eAccessibility)
#include "tst_e2e_accessibility.moc"
