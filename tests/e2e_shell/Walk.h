#pragma once
// A person walking the app against the stand-in server: signs in, opens tabs, taps controls,
// with the app's frames and the real network running. `check` is called on every stop.
#include "LiveStack.h"
#include "StandInServer.h"
#include "app/wiring/ScreenRegistry.h"
#include "platform/fake/TestPlatform.h"
#include "platform/qt/QtHttp.h"
#include "shell/SelectSubject.h"
#include <QAbstractButton>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QtTest>
#include <functional>

namespace zuvo {

struct Walk {
    TestPlatform tp;
    QtHttp http;
    std::function<void(const QString& where)> check = [](const QString&) {};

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
};

} // namespace zuvo
