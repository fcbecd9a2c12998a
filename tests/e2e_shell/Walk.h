#pragma once
// A person walking the app against the stand-in server: signs in, opens tabs, taps controls,
// with the app's frames and the real network running. `check` is called on every stop.
#include "LiveStack.h"
#include "StandInServer.h"
#include "app/ui/Accessibility.h"
#include "app/ui/StyleSheet.h"
#include "app/ui/Widgets.h"
#include "app/wiring/ScreenRegistry.h"
#include "platform/fake/TestPlatform.h"
#include "platform/qt/QtHttp.h"
#include "shell/SelectSubject.h"
#include "teacher_messages/ui/TeacherRows.h"
#include <QAbstractButton>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QtTest>
#include <functional>

// The app's resources live in a static library; a test that wants its style sheet pulls them in.
inline void initAppResources() {
    Q_INIT_RESOURCE(resources);
}

namespace zuvo {

struct Walk {
    TestPlatform tp;
    QtHttp http;
    StandInServer* server;
    std::function<void(const QString& where)> check = [](const QString&) {};

    explicit Walk(StandInServer& s) : server(&s) {
        registerAllScreens(*tp.screens);
        QVERIFY(connectToServer(http, s));
    }
    // The app's own look (style, style sheet, link colour) and accessibility, as it starts with.
    void styled() {
        initAppResources();
        installAccessibility();
        QFile qss(QStringLiteral(":/zuvo/zuvo.qss"));
        QVERIFY(qss.open(QIODevice::ReadOnly));
        installAppLook(QString::fromUtf8(qss.readAll()));
        tp.screens->setScreenBuilt(styleScreen);
    }
    // `ms` milliseconds of app time, one frame at a time, with the event loop running between
    // frames (lists show 1.5 s after their reply). App time does not depend on how fast the
    // machine is: players hide their bars after a set time, and a loaded machine must see the
    // same screens as a quiet one.
    void run(int ms) {
        const int frames = std::max(1, ms * 60 / 1000);
        for (int i = 0; i < frames; ++i) {
            tp.advance(1.0 / 60);
            turnWithDevice();
            QTest::qWait(5);
        }
    }
    // The window turns as the app's device turns it (the players and the e-book are landscape).
    void turnWithDevice() {
        QWidget* host = tp.screens.get();
        const bool landscape = tp.device.orientation() == Orientation::Landscape;
        if ((host->width() > host->height()) != landscape)
            host->resize(host->height(), host->width());
    }
    bool waitFor(const std::function<bool()>& done, int limitMs = 15000) {
        QElapsedTimer t;
        t.start();
        while (!done()) {
            if (t.elapsed() > limitMs) return false;
            run(20);
        }
        return true;
    }
    QWidget* at(const QString& path) const { return widgetAtPath(tp.screens.get(), path); }
    // The teacher list's rows on screen, top down (the rows paint their own parts, so they are
    // reached by their place in the list, not by child paths).
    QList<TeacherRow*> teacherRows() const {
        QList<TeacherRow*> rows;
        if (QWidget* list = at(QStringLiteral("ContainerContent")))
            for (TeacherRow* r : list->findChildren<TeacherRow*>())
                if (r->isVisible()) rows << r;
        std::sort(rows.begin(), rows.end(), [](TeacherRow* x, TeacherRow* y) {
            return x->mapToGlobal(QPoint()).y() < y->mapToGlobal(QPoint()).y();
        });
        return rows;
    }
    void click(const QString& path) {
        QWidget* w = tp.find(path);
        QVERIFY2(w, qPrintable(path));
        QTest::mouseClick(w, Qt::LeftButton);
    }
    // Signs in on the login screen; `language` is a language toggle ("Toggle_English") or empty.
    void signIn(const QString& account, const QString& password, bool teacher,
                const QString& language = {}) {
        tp.screens->load("Login");
        QVERIFY(waitFor(
            [&] { return tp.find("BulletinPage") && tp.find("BulletinPage")->isVisible(); }));
        check("Login, bulletin");
        click("BulletinCloseBtn");
        if (!language.isEmpty()) {
            auto* toggle = qobject_cast<QAbstractButton*>(tp.find(language));
            QVERIFY2(toggle, qPrintable(language));
            toggle->setChecked(true);
            run(100);
        }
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

    // Runs a walk written one step a line, as a person would take it:
    //   wait PATH [SECONDS]   until PATH is shown      click PATH      type PATH TEXT
    //   toggle PATH on|off    select PATH ROW (the row's first shown button)
    //   sleep SECONDS         check WHERE (the checks run on what is on screen now)
    //   reveal PATH BY        clicks BY when PATH is not shown (bars that a tap brings up)
    //   waitrows N [SECONDS]  until N teacher rows show
    //   waitchips N [SECONDS] until N teacher rows show their read count
    //   row N                 taps the Nth teacher row (from 0, top down)
    //   chip N                taps the read count of the Nth teacher row
    //   server stop           the school server goes down (its ports close)
    //   device android        the app runs as on an Android phone (it checks its version)
    //   pick PATH             the next file the device's picture or video chooser gives
    // A step that cannot be taken fails the test with its line.
    void play(const QString& script) {
        for (const QString& raw : script.split(u'\n')) {
            const QString line = raw.trimmed();
            if (line.isEmpty() || line.startsWith(u'#')) continue;
            const QStringList a = line.split(u' ', Qt::SkipEmptyParts);
            const QString cmd = a[0];
            const QString arg = a.value(1);
            const QString rest = line.section(u' ', 2);
            const QByteArray why = line.toUtf8();
            if (cmd == u"check") {
                run(50);
                check(line.mid(6));
                if (QTest::currentTestFailed()) return;
            } else if (cmd == u"server") {
                QVERIFY2(arg == u"stop", why.constData());
                server->stop();
            } else if (cmd == u"device") {
                QVERIFY2(arg == u"android", why.constData());
                tp.device.platformKind = PlatformKind::Android;
            } else if (cmd == u"pick") {
                tp.gallery.nextPaths << arg;
            } else if (cmd == u"sleep") {
                run(int(a.value(1).toDouble() * 1000));
            } else if (cmd == u"reveal") {
                QWidget* w = at(arg);
                if (!w || !w->isVisible()) {
                    QWidget* by = at(a.value(2));
                    QVERIFY2(by && by->isVisible(), why.constData());
                    QTest::mouseClick(by, Qt::LeftButton);
                }
            } else if (cmd == u"waitrows" || cmd == u"waitchips") {
                const int n = arg.toInt();
                const int limit = a.size() > 2 ? int(a[2].toDouble() * 1000) : 15000;
                QVERIFY2(waitFor(
                             [&] {
                                 int shown = 0;
                                 for (TeacherRow* r : teacherRows())
                                     shown +=
                                         cmd == u"waitrows" || !r->ReadUnreadButton->isHidden();
                                 return shown >= n;
                             },
                             limit),
                         why.constData());
            } else if (cmd == u"row" || cmd == u"chip") {
                const QList<TeacherRow*> rows = teacherRows();
                const int n = arg.toInt();
                QVERIFY2(n < rows.size(), why.constData());
                TeacherRow* r = rows[n];
                QVERIFY2(cmd == u"row" || !r->ReadUnreadButton->isHidden(), why.constData());
                const QPoint at = cmd == u"chip" ? r->chipRect().center()
                                                 : QPoint(r->width() / 3, r->height() / 2);
                QTest::mouseClick(r, Qt::LeftButton, {}, at);
            } else if (cmd == u"wait") {
                const int limit = a.size() > 2 ? int(a[2].toDouble() * 1000) : 15000;
                QVERIFY2(waitFor(
                             [&] {
                                 QWidget* w = at(arg);
                                 return w && w->isVisible();
                             },
                             limit),
                         why.constData());
            } else {
                QWidget* w = at(arg);
                QVERIFY2(w && w->isVisible(), why.constData());
                if (cmd == u"click") {
                    QVERIFY2(w->isEnabled(), why.constData());
                    if (auto* b = qobject_cast<QAbstractButton*>(w))
                        b->click();
                    else
                        QTest::mouseClick(w, Qt::LeftButton);
                } else if (cmd == u"type") {
                    w->setFocus();
                    if (auto* e = qobject_cast<QLineEdit*>(w)) e->clear();
                    if (auto* p = qobject_cast<QPlainTextEdit*>(w)) p->clear();
                    QTest::keyClicks(w, rest);
                } else if (cmd == u"toggle") {
                    auto* b = qobject_cast<QAbstractButton*>(w);
                    QVERIFY2(b && b->isCheckable(), why.constData());
                    if (b->isChecked() != (a.value(2) == u"on")) b->click();
                } else if (cmd == u"select") {
                    QWidget* row = widgetAtPath(w, a.value(2));
                    QAbstractButton* b = row ? qobject_cast<QAbstractButton*>(row) : nullptr;
                    if (row && !b)
                        for (auto* c : row->findChildren<QAbstractButton*>())
                            if (c->isVisible() && c->isEnabled()) {
                                b = c;
                                break;
                            }
                    QVERIFY2(b, why.constData());
                    b->click();
                } else {
                    QFAIL(why.constData());
                }
            }
            run(60);
        }
    }
};

} // namespace zuvo
