// Sign-in to "Progress" over TLS against the stand-in server: the real HTTPS adapter, the real
// screens, fake everything else.
#include "../shell/ShellTestUtil.h"
#include "LiveStack.h"
#include "StandInServer.h"
#include "app/JsonNode.h"
#include "app/RequestLayer.h"
#include "app/ui/Widgets.h"
#include "platform/qt/QtHttp.h"
#include "shell/SelectSubject.h"
#include <QLineEdit>
#include <QtTest>

using namespace zuvo;
using namespace zuvo::testutil;

namespace {
// One client of one test: fake screens, preferences and clock in `tp`, but a real network adapter
// in `http`. It keeps only a reference to the server, so the server must be declared before the
// `Run` and outlive it.
struct Run {
    TestPlatform tp;
    QtHttp http;
    StandInServer& server;
    explicit Run(StandInServer& s) : server(s) {
        registerShell(tp); // before connecting: it points the portal at a fake address
        QVERIFY(connectToServer(http, server));
    }
    // Runs frames and the event loop until `done` holds (or 15 s pass).
    bool waitFor(const std::function<bool()>& done) {
        // `qWaitFor` calls the condition again and again and processes events in between, so real
        // socket traffic and the app's own frames both move on while a test waits. On timeout it
        // returns false, and the caller has to check that.
        return QTest::qWaitFor(
            [&] {
                // The frame runs before the check, so `done` sees what this frame changed.
                tp.clock.runFrame();
                return done();
            },
            15000);
    }
    // A path that does not exist yet counts as not visible, so this can be polled while a screen
    // is still being built.
    bool visible(const QString& path) {
        QWidget* w = tp.find(path);
        return w && w->isVisible();
    }
    // Signs in and waits for the selection screen, which students and teachers share. It fits only
    // logins that should succeed; a test that expects a refusal calls `submit` and waits for its
    // own sign of it.
    void signIn(const QString& account, const QString& password, bool teacher) {
        submit(account, password, teacher);
        QVERIFY2(waitFor([&] { return tp.screens->currentName() == "SelectSubject"; }),
                 qPrintable(tp.log.all()));
    }
    // Fills in the sign-in page and presses the button, without waiting for any outcome.
    void submit(const QString& account, const QString& password, bool teacher) {
        tp.screens->load("Login");
        // The bulletin opens over the sign-in page once its request is answered, so it has to be
        // there before its close button can be clicked.
        QVERIFY2(waitFor([&] { return visible("BulletinPage"); }), "no bulletin");
        QTest::mouseClick(tp.find("BulletinCloseBtn"), Qt::LeftButton);
        if (teacher) QTest::mouseClick(tp.find("TeacherBtn"), Qt::LeftButton);
        qobject_cast<QLineEdit*>(tp.find("AccountInput"))->setText(account);
        qobject_cast<QLineEdit*>(tp.find("PasswordInput"))->setText(password);
        QTest::mouseClick(tp.find("LoginBtn"), Qt::LeftButton);
    }
    // Picks an entry by its row, counted from 0, and waits for "Progress". The lists differ by
    // role: row 0 is "SelectSubject_Content/0/SelectSubjectBtn" for a student and
    // "SelectSchool_Content/0/SelectSchoolBtn" for a teacher.
    void pickRow(int row) {
        QVERIFY(SelectSubject::instance());
        // `row` is an index, so row 0 needs at least one entry.
        QVERIFY(SelectSubject::instance()->rows().size() > row);
        const bool student = SelectSubject::instance()->IsStudent;
        const QString path = QStringLiteral("%1/%2/%3")
                                 .arg(student ? "SelectSubject_Content" : "SelectSchool_Content")
                                 .arg(row)
                                 .arg(student ? "SelectSubjectBtn" : "SelectSchoolBtn");
        QTest::mouseClick(tp.find(path), Qt::LeftButton);
        QVERIFY2(waitFor([&] { return tp.screens->currentName() == "Progress"; }),
                 qPrintable(tp.log.all()));
        // The tests read the session straight after this returns, with no wait of their own.
        tp.settle();
    }
};
} // namespace

// Each test starts its own server and its own `Run`, so no session, preference or stored password
// passes from one to the next.
class E2eShell : public QObject {
    Q_OBJECT
  private slots:
    void studentReachesProgress();
    void teacherReachesProgress();
    void testServerAccountWithPrefix();
    void emptyAccountIsRefusedByTheServer();
    void badCertificateSignInLogsWhy_data();
    void badCertificateSignInLogsWhy();
};

void E2eShell::studentReachesProgress() {
    StandInServer server;
    QVERIFY2(server.start(), qPrintable(server.errorString()));
    Run r(server);
    r.signIn("s1001", "pass1001", false);
    QCOMPARE(r.tp.session->Name, QStringLiteral("王小明"));
    // Rows count from 0, so this is the second subject in the list.
    QCOMPARE(textOf(r.tp.find("SelectSubject_Content/1/Name")), QStringLiteral("Phonics 2 - PH2"));
    r.pickRow(0);
    const ControllerSystem* s = r.tp.session;
    QCOMPARE(s->UserRights.Id, 19); // the rights of status 9 ("UserType" 9)
    QCOMPARE(s->UserRights.HOT, 1);
    QCOMPARE(s->UserRights.record_person, 0);
    QCOMPARE(s->MsgCount, QStringLiteral("7")); // unread in fixtures/messages.json: 2 + 3 + 1 + 1
    QCOMPARE(s->HeadShot.size(), QSize(256, 256));
    QVERIFY(r.visible("Progress/PromptMessage"));
    QCOMPARE(textOf(r.tp.find("Progress/PremptMessageText")), QStringLiteral("7"));
    // The two halves of the login are kept apart: the account name in the preferences, the
    // password in the credential store.
    QCOMPARE(r.tp.prefs.getString("Account", {}), QStringLiteral("s1001"));
    QCOMPARE(r.tp.credentials.store.value("Password"), QStringLiteral("pass1001"));
}

void E2eShell::teacherReachesProgress() {
    StandInServer server;
    QVERIFY2(server.start(), qPrintable(server.errorString()));
    Run r(server);
    r.signIn("t2001", "pass2001", true);
    // A teacher chooses among schools where a student chooses among subjects.
    QCOMPARE(textOf(r.tp.find("SelectSchool_Content/1/Name")), QStringLiteral("新竹分校"));
    r.pickRow(0);
    const ControllerSystem* s = r.tp.session;
    QCOMPARE(s->Status_ID, 2);
    QCOMPARE(s->UserRights.Id, 12);
    QCOMPARE(s->UserRights.score_add, 1);
    QCOMPARE(s->UserRights.messageSchool_post, 0);
    QCOMPARE(s->OldSubject, QStringLiteral("Kids English 1"));
    QCOMPARE(s->NowSubject, QStringLiteral("KE1"));
    QCOMPARE(s->MsgCount, QStringLiteral("7")); // unread in fixtures/messages.json: 0 + 4 + 2 + 1
    QCOMPARE(s->HeadShot.size(), QSize(256, 256));
    QCOMPARE(textOf(r.tp.find("Progress/PremptMessageText")), QStringLiteral("7"));
}

// The prefix picks the server and is not part of the account: "VRTQs9001" signs in as "s9001" with
// `IsOfficial` false, and the requests checked below arrive at the test base.
void E2eShell::testServerAccountWithPrefix() {
    StandInServer server;
    QVERIFY2(server.start(), qPrintable(server.errorString()));
    Run r(server);
    r.signIn("VRTQs9001", "pass9001", false);
    QCOMPARE(r.tp.session->IsOfficial, false);
    QCOMPARE(r.tp.session->Account, QStringLiteral("s9001"));
    r.pickRow(0);
    QCOMPARE(r.tp.session->MsgCount, QStringLiteral("1"));
    QCOMPARE(r.tp.session->HeadShot, r.tp.session->DefalutImage); // "no photo"
    // The mode is stored as text, so the comparison is with the word "False" and not with a bool.
    QCOMPARE(r.tp.prefs.getString("OfficialMode", {}), QStringLiteral("False"));

    // On the wire: the test base ends with "/" and the paths begin with "/api/", so the app
    // builds ".../" + "/api/..."; Qt's request line merges the two slashes, and servers read
    // both forms as the same path. What the test site received:
    std::optional<Reply> wire;
    // The optional tells "no answer yet" from an answer that failed. The callback writes to it by
    // reference, which holds because the function waits for the reply before it goes on.
    httpGet(server.testBase() + "__wire/paths", r.tp.carrier,
            [&](const Reply& reply) { wire = reply; });
    QVERIFY(r.waitFor([&] { return wire.has_value(); }));
    QVERIFY2(!wire->failed, qPrintable(wire->error));
    const JsonNode lines = JsonNode::parse(wire->text());
    QStringList sent;
    // The reply is a JSON array with one "METHOD path" string for each request.
    for (int i = 0; i < lines.count(); ++i)
        sent << lines[i].text();
    // Only presence is checked, so the order of the requests and further ones between them do not
    // matter.
    for (const QString& l : QStringList{"POST /api/appLogin/", "GET /api/appLogin/getRights/9",
                                        "GET /api/appLogin/getPhoto/s9001/9"})
        QVERIFY2(sent.contains(l), qPrintable(l + " not among " + sent.join(", ")));
    // Covers the whole list and not just the three paths above, so a doubled slash in any other
    // request fails too.
    for (const QString& l : sent)
        QVERIFY2(!l.contains("//"), qPrintable(l));
}

// An empty account goes out as an empty field; the server answers it as any wrong login.
void E2eShell::emptyAccountIsRefusedByTheServer() {
    StandInServer server;
    QVERIFY2(server.start(), qPrintable(server.errorString()));
    Run r(server);
    // Two blanks are typed, not nothing. `submit` is used because `signIn` would wait for a
    // selection screen that a refused login does not reach.
    r.submit("  ", "pass1001", false);
    QVERIFY2(r.waitFor([&] { return r.visible("WarringImage"); }), qPrintable(r.tp.log.all()));
    QVERIFY(!r.visible("LoadingImage"));
    QCOMPARE(r.tp.screens->currentName(), QStringLiteral("Login"));
    // The cast gives `QCOMPARE` two arguments of the same type, which it requires.
    QCOMPARE(bool(r.tp.session->IsLogin), false);
}

// A server whose certificate the checks refuse: the screens stay as for no connection, and the
// log says why (the sign-in post and the reachability test alike).
void E2eShell::badCertificateSignInLogsWhy_data() {
    QTest::addColumn<QString>("cert");
    QTest::addColumn<bool>("portalToo"); // false: only the API host has the bad certificate
    QTest::newRow("unknown CA everywhere") << "untrusted" << true;
    QTest::newRow("other host name everywhere") << "wronghost" << true;
    QTest::newRow("expired, API only") << "expired" << false;
}
void E2eShell::badCertificateSignInLogsWhy() {
    QFETCH(QString, cert);
    QFETCH(bool, portalToo);
    // Two servers run side by side. `Run` is set up with the good one, and the addresses are moved
    // to the bad one afterwards, so in the last row the portal stays reachable while the API host
    // is refused.
    StandInServer good, bad(cert);
    QVERIFY2(good.start(), qPrintable(good.errorString()));
    QVERIFY2(bad.start(), qPrintable(bad.errorString()));
    Run r(good);
    ControllerSystem::SetApiBases(bad.officialBase(), bad.testBase());
    if (portalToo) setPortalBases(bad.portalBase(), bad.oltBase());
    r.tp.screens->load("Login");
    // `submit` cannot be used here: it waits for a bulletin on show, and this one's request fails
    // in all three rows.
    QVERIFY(r.waitFor([&] { return r.tp.log.contains("Request failed"); })); // the bulletin
    r.tp.session->CheckVerDone = true; // the version check passed earlier in the run
    qobject_cast<QLineEdit*>(r.tp.find("AccountInput"))->setText("s1001");
    qobject_cast<QLineEdit*>(r.tp.find("PasswordInput"))->setText("pass1001");
    QTest::mouseClick(r.tp.find("LoginBtn"), Qt::LeftButton);
    // The step that fails first depends on the row. With a bad portal the reachability check
    // already stops the sign-in; with only the API host bad that check passes and the sign-in post
    // itself is refused.
    const QString failed = portalToo
                               ? QStringLiteral("Reachability check failed: SSL handshake failed")
                               : QStringLiteral("Sign-in request failed: SSL handshake failed");
    QVERIFY2(r.waitFor([&] { return r.tp.log.contains(failed); }), qPrintable(r.tp.log.all()));
    // The no-connection page belongs to the failed reachability check, so it shows in the first
    // two rows and not in the third.
    QCOMPARE(r.visible("NoInternetPage"), portalToo);
    QVERIFY(r.waitFor([&] { return !r.visible("LoadingImage"); }));
    QCOMPARE(r.tp.screens->currentName(), QStringLiteral("Login"));
    // The log is printed when a test fails, so it must not carry the password.
    QVERIFY(!r.tp.log.all().contains("pass1001"));
}

// The tests need widgets, so this builds a full `QApplication`. The moc file is included below
// because the `Q_OBJECT` class is defined in this source file and not in a header.
QTEST_MAIN(E2eShell)
#include "tst_e2e_shell.moc"
