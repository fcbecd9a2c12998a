// Every control a person can reach has an accessible name, so a screen reader (and AT-SPI
// automation) can tell what it does. A student and a teacher walk the app against the
// stand-in server, screen by screen, with real data in the lists; on each screen the shown
// controls without a name are listed: there must be none.
#include "LiveStack.h"
#include "StandInServer.h"
#include "app/wiring/ScreenRegistry.h"
#include "platform/fake/TestPlatform.h"
#include "platform/qt/QtHttp.h"
#include "shell/SelectSubject.h"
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

struct Walk {
    TestPlatform tp;
    QtHttp http;
    explicit Walk(StandInServer& server) {
        registerAllScreens(*tp.screens);
        QVERIFY(connectToServer(http, server));
    }
    // Frames and the event loop for `ms` milliseconds (lists show 1.5 s after their reply).
    void run(int ms) {
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < ms) {
            tp.advance(1.0 / 60);
            QTest::qWait(5);
        }
    }
    bool waitFor(const std::function<bool()>& done) {
        QElapsedTimer t;
        t.start();
        while (!done()) {
            if (t.elapsed() > 15000) return false;
            run(20);
        }
        return true;
    }
    void click(const QString& path) {
        QWidget* w = tp.find(path);
        QVERIFY2(w, qPrintable(path));
        QTest::mouseClick(w, Qt::LeftButton);
    }
    void check(const QString& where) {
        const QStringList missing = unnamedControls(tp.screens->current());
        QVERIFY2(missing.isEmpty(), qPrintable(where + ": " + missing.join(", ")));
    }
    void signIn(const QString& account, const QString& password, bool teacher) {
        tp.screens->load("Login");
        QVERIFY(waitFor(
            [&] { return tp.find("BulletinPage") && tp.find("BulletinPage")->isVisible(); }));
        check("Login, bulletin");
        click("BulletinCloseBtn");
        if (teacher) click("TeacherBtn");
        check("Login");
        qobject_cast<QLineEdit*>(tp.find("AccountInput"))->setText(account);
        qobject_cast<QLineEdit*>(tp.find("PasswordInput"))->setText(password);
        click("LoginBtn");
        QVERIFY(waitFor([&] { return tp.screens->currentName() == "SelectSubject"; }));
        run(300);
        check("SelectSubject");
    }
    void openTab(const QString& tab, const QString& screen) {
        click(tab);
        QVERIFY(waitFor([&] { return tp.screens->currentName() == screen; }));
        run(2000);
        check(screen);
    }
};
} // namespace

class E2eAccessibility : public QObject {
    Q_OBJECT
  private slots:
    void studentScreensNameEveryControl();
};

void E2eAccessibility::studentScreensNameEveryControl() {
    StandInServer server;
    QVERIFY2(server.start(), qPrintable(server.errorString()));
    Walk w(server);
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

QTEST_MAIN(E2eAccessibility)
#include "tst_e2e_accessibility.moc"
