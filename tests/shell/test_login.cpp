// The login screen: restoring the last login, bulletin, version gate, sign-in, languages.
#include "ShellTestUtil.h"
#include "app/ui/Widgets.h"
#include "app/ui/ZLabel.h"
#include "shell/LoginSystem.h"
#include "shell/TestLoginInput.h"
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

using namespace zuvo;
using namespace zuvo::testutil;

namespace {
// The one LoginResult text the tests pair with an accepted sign-in. Replies carrying another text,
// such as "驗證失敗", "no" or "x", stand for a refusal by the server.
const char* const kOk = "驗證成功";

// Builds the body of a sign-in reply. `part` becomes the outer key, "StudentData" or "EmpData",
// and `result` the LoginResult inside it. The multi-argument arg() replaces both markers in one
// pass, so a marker-like text in `part` would not be filled in again. toUtf8() keeps the Chinese
// text intact on its way through the fake reply.
QByteArray loginReply(const QString& part, const QString& result = QString::fromUtf8(kOk)) {
    return QStringLiteral(R"({"%1":{"DataResponse":{"LoginResult":"%2","RealName":"陳小明",)"
                          R"("EnglishName":"Ming","BranchName":"Taipei","BranchCode":"TP01",)"
                          R"("ClassName":"A1","ClassCode":"C01","CourseName":"Phonics",)"
                          R"("CourseCode":"PH1","UserType":"","EmpStatus":"2"}}})")
        .arg(part, result)
        .toUtf8();
}

// One platform with its own preferences, credential store, session and fake network, so a test
// starts without traces of an earlier one. Stored values, device properties and routes are set on
// `tp` before open(), since opening the screen already reads them and sends requests. Typing and
// clicking come after it.
struct Login {
    TestPlatform tp;
    Login() { registerShell(tp); }
    // Loads the screen and lets pending work finish. A second call loads the screen again on the
    // same platform, which is how the tests imitate a restart with stored values.
    void open() {
        tp.screens->load(QStringLiteral("Login"));
        tp.settle();
    }
    // Like the field accessors below, this looks in the current screen on each call instead of
    // keeping a pointer, so it still fits after a second open().
    LoginSystem* ctl() const { return tp.screens->current()->findChild<LoginSystem*>(); }
    QLineEdit* account() const {
        return qobject_cast<QLineEdit*>(tp.find(QStringLiteral("AccountInput")));
    }
    QLineEdit* password() const {
        return qobject_cast<QLineEdit*>(tp.find(QStringLiteral("PasswordInput")));
    }
    // False also when no widget has that name, or when a parent is hidden. A negated check
    // therefore does not prove that the panel exists.
    bool visible(const char* name) const {
        QWidget* w = tp.find(QString::fromLatin1(name));
        return w && w->isVisible();
    }
    // Settles after the click, so requests that have a route are answered and their effects can be
    // checked on the next line. A missing widget fails the test by name, but leaves only this
    // helper.
    void click(const char* name) {
        QWidget* w = tp.find(QString::fromLatin1(name));
        QVERIFY2(w, name);
        QTest::mouseClick(w, Qt::LeftButton);
        tp.settle();
    }
    // The sign-in form post, -1 if none was sent.
    int loginPost() {
        const auto& sent = tp.http.sent();
        // Searches from the newest request back. The URL must end in "/api/appLogin/", which
        // leaves out getBoard and getMinVersion under the same path and matches both the official
        // and the test server.
        for (int i = int(sent.size()) - 1; i >= 0; --i)
            if (sent[i].method == "POST" && sent[i].url.endsWith("/api/appLogin/")) return i;
        return -1;
    }
    // Reachability and an empty bulletin answer by themselves.
    void routeBasics() {
        // Sign-in asks for this address first and posts the form only after an answer. The pattern
        // is anchored at both ends, so that other addresses on the same host are not answered by
        // it.
        tp.http.route(QStringLiteral("^https://portal\\.test$"), FakeReply::text("<html></html>"));
        tp.http.route(QStringLiteral("getBoard"), FakeReply::json("[]"));
    }
};
} // namespace

// Each slot with a _data partner runs once per row, and each run builds its own Login. Unless a
// test sets platformKind, it runs in the development environment, where no version check is made.
class TestLogin : public QObject {
    Q_OBJECT
  private slots:
    void emptyFieldsAreSentAndRefused_data();
    void emptyFieldsAreSentAndRefused();
    void returnInAccountMovesToPassword();
    void restoresLastLogin_data();
    void restoresLastLogin();
    void legacyPasswordMovesToTheCredentialStore();
    void reopeningAfterTestServerLoginShowsPrefixAndUsesTestBase();
    void accountAndPasswordAsSent_data();
    void accountAndPasswordAsSent();
    void successFillsSessionStoresLoginAndOpensSelection();
    void refusalShowsWarningAndStoresNothing_data();
    void refusalShowsWarningAndStoresNothing();
    void failedRequestOnlyHidesWaitIndicator();
    void unreachablePortalSendsNothing();
    void passwordNeverInLogsOrPlainPrefs();
    void bulletinShowsFirstEntryWithTappableLinks();
    void emptyBulletinStartsVersionCheck();
    void developmentSkipsVersionCheck();
    void versionTable_data();
    void versionTable();
    void signInBeforeVersionCheckResumesWhenItPasses();
    void checkAgainRetriesTheVersionCheck();
    void deviceModels_data();
    void deviceModels();
    void languageTogglesRelabelAndStore();
    void noticePanelsJoinTheScreenAfterItsFirstFrame();
    void tabAndReturnKeys();
    void faqAndStoreLinks();
    void autoFillIsADeveloperSettingThatIsOff();
};

void TestLogin::restoresLastLogin_data() {
    QTest::addColumn<QString>("officialMode");
    QTest::addColumn<QString>("statusType");
    QTest::addColumn<QString>("shownAccount");
    QTest::addColumn<bool>("official");
    QTest::addColumn<QString>("bulletinUrl");
    QTest::newRow("official student")
        << "True"
        << "Student"
        << "12345" << true << "https://api.test/api/appLogin/getBoard";
    // Two rules in one row: the stored mode is read without regard to case, and a test-server
    // account is shown with "vrtq" in front, so the stored "12345" appears as "vrtq12345".
    QTest::newRow("test server, lower-cased")
        << "FALSE"
        << "Student"
        << "vrtq12345" << false << "https://testapi.test//api/appLogin/getBoard";
    // An empty mode means the key is not written at all. The official server is then expected.
    QTest::newRow("no mode stored") << ""
                                    << "Teacher"
                                    << "12345" << true << "https://api.test/api/appLogin/getBoard";
}

void TestLogin::restoresLastLogin() {
    QFETCH(QString, officialMode);
    QFETCH(QString, statusType);
    QFETCH(QString, shownAccount);
    QFETCH(bool, official);
    QFETCH(QString, bulletinUrl);
    Login l;
    // Stored without the prefix. The session must hold exactly this text even when the field shows
    // the prefixed form.
    l.tp.prefs.setString("Account", "12345");
    if (!officialMode.isEmpty()) l.tp.prefs.setString("OfficialMode", officialMode);
    l.tp.prefs.setString("StatusType", statusType);
    l.tp.credentials.store["Password"] = "pw";
    // What a previous sign-in left in the session is cleared.
    l.tp.session->IsLogin = true;
    l.tp.session->Name = "Old";
    l.tp.session->NowSchoolName = "Old school";
    l.open();
    QCOMPARE(l.account()->text(), shownAccount);
    QCOMPARE(l.password()->text(), QStringLiteral("pw"));
    QCOMPARE(l.tp.session->Account, QStringLiteral("12345"));
    QCOMPARE(l.tp.session->Password, QStringLiteral("pw"));
    QCOMPARE(l.tp.session->IsOfficial, official);
    QCOMPARE(bool(l.tp.session->IsLogin), false);
    QCOMPARE(l.tp.session->Name, QStringLiteral(""));
    QCOMPARE(l.tp.session->NowSchoolName, QStringLiteral(""));
    // Status stays "Student" even in the row that stored "Teacher". The restored choice is held in
    // the controller's StatusType until a sign-in succeeds, and only then does the session take it
    // over.
    QCOMPARE(l.tp.session->Status, QStringLiteral("Student"));
    // The bulletin is the first request of the screen, so its address shows which server was
    // chosen from the stored mode before anything was typed.
    QCOMPARE(l.tp.http.sent().first().url, bulletinUrl);
    const bool teacher = statusType == "Teacher";
    QCOMPARE(l.ctl()->StatusType, statusType);
    // Each role has two widgets of which one shows at a time: the BG one for the chosen role, the
    // plain one for the role that can be clicked.
    QCOMPARE(l.visible("TeacherBtnBG"), teacher);
    QCOMPARE(l.visible("TeacherBtn"), !teacher);
    QCOMPARE(l.visible("StudentBtnBG"), !teacher);
    QCOMPARE(l.visible("StudentBtn"), teacher);
}

// Covers an install that still has the password in the plain preferences. Opening the screen must
// move it: gone from the preferences, present in the credential store, and still filled in for the
// user.
void TestLogin::legacyPasswordMovesToTheCredentialStore() {
    Login l;
    l.tp.prefs.setString("Account", "12345");
    l.tp.prefs.setString("Password", "old secret");
    l.open();
    QVERIFY(!l.tp.prefs.contains("Password"));
    QCOMPARE(l.tp.credentials.store.value("Password"), QStringLiteral("old secret"));
    QCOMPARE(l.password()->text(), QStringLiteral("old secret"));
    // Only once: the next opening reads the store.
    l.tp.credentials.store["Password"] = "newer";
    l.open();
    QCOMPARE(l.password()->text(), QStringLiteral("newer"));
}

void TestLogin::reopeningAfterTestServerLoginShowsPrefixAndUsesTestBase() {
    Login l;
    l.routeBasics();
    // The pattern ends in "/$" so that it answers the form post alone. Without the anchor it would
    // also match getBoard and getMinVersion.
    l.tp.http.route("appLogin/$", FakeReply::json(loginReply("StudentData")));
    l.open();
    l.account()->setText("VRTQ777");
    l.password()->setText("pw");
    l.click("LoginBtn");
    QCOMPARE(l.tp.screens->currentName(), QStringLiteral("SelectSubject"));
    // The typed "VRTQ777" is split for storing: the prefix turns into the mode "False" and the
    // rest, "777", is the account. The next opening joins them again, in lower case.
    QCOMPARE(l.tp.prefs.getString("OfficialMode", {}), QStringLiteral("False"));
    QCOMPARE(l.tp.prefs.getString("Account", {}), QStringLiteral("777"));

    // Requests pile up over both openings, so the count taken here is the index of the first
    // request the second opening sends.
    const int before = l.tp.http.count();
    l.open();
    QCOMPARE(l.account()->text(), QStringLiteral("vrtq777"));
    QCOMPARE(l.tp.http.sent()[before].url,
             QStringLiteral("https://testapi.test//api/appLogin/getBoard"));
}

void TestLogin::accountAndPasswordAsSent_data() {
    QTest::addColumn<QString>("typedAccount");
    QTest::addColumn<QString>("typedPassword");
    QTest::addColumn<bool>("teacher");
    QTest::addColumn<QString>("account");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("url");
    QTest::newRow("prefix in capitals") << "VRTQ12345"
                                        << "pw" << false << "12345"
                                        << "pw"
                                        << "https://testapi.test//api/appLogin/";
    // Three letters cannot hold the four-letter prefix, so "vrt" goes to the official server
    // unchanged.
    QTest::newRow("short account is never prefixed") << "vrt"
                                                     << "pw" << false << "vrt"
                                                     << "pw"
                                                     << "https://api.test/api/appLogin/";
    QTest::newRow("spaces removed") << "12 34"
                                    << " p w d " << false << "1234"
                                    << "pwd"
                                    << "https://api.test/api/appLogin/";
    // Shows the order of the two steps: "Vr tq 12" first loses its spaces and becomes "Vrtq12",
    // and only then is the prefix found and cut, leaving "12". Looking for the prefix first would
    // send the account to the official server.
    QTest::newRow("prefix after removing spaces") << "Vr tq 12"
                                                  << "pw" << true << "12"
                                                  << "pw"
                                                  << "https://testapi.test//api/appLogin/";
}

void TestLogin::accountAndPasswordAsSent() {
    QFETCH(QString, typedAccount);
    QFETCH(QString, typedPassword);
    QFETCH(bool, teacher);
    QFETCH(QString, account);
    QFETCH(QString, password);
    QFETCH(QString, url);
    Login l;
    l.routeBasics();
    l.open();
    if (teacher) l.click("TeacherBtn");
    // Typed key by key into fields that start empty, because no login is stored for this test.
    QTest::keyClicks(l.account(), typedAccount);
    QTest::keyClicks(l.password(), typedPassword);
    l.click("LoginBtn");
    const int i = l.loginPost();
    QVERIFY(i >= 0);
    const SentRequest& r = l.tp.http.sent()[i];
    QCOMPARE(r.method, QByteArray("POST"));
    QCOMPARE(r.url, url);
    QCOMPARE(r.fieldNames(), (QStringList{"Account", "Password", "type"}));
    QCOMPARE(r.field("Account"), account);
    QCOMPARE(r.field("Password"), password);
    // The type field tells the server which kind of account is meant, and must follow the role
    // button clicked above.
    QCOMPARE(r.field("type"),
             teacher ? QStringLiteral("Quorvel_Empinfo") : QStringLiteral("Quorvel_info"));
    QCOMPARE(l.tp.session->IsOfficial, url.startsWith("https://api.test"));
    // The form post has no route here, so it stays unanswered and the wait indicator must still be
    // showing.
    QVERIFY(l.visible("LoadingImage")); // waiting for the reply
}

void TestLogin::successFillsSessionStoresLoginAndOpensSelection() {
    Login l;
    l.routeBasics();
    // A teacher's data is expected under "EmpData". The same body would be refused for a student,
    // as the refusal rows show.
    l.tp.http.route("appLogin/$", FakeReply::json(loginReply("EmpData")));
    l.open();
    l.click("TeacherBtn");
    l.account()->setText("t001");
    l.password()->setText("pw1");
    l.click("LoginBtn");
    ControllerSystem* s = l.tp.session;
    QCOMPARE(bool(s->IsLogin), true);
    QCOMPARE(s->Status, QStringLiteral("Teacher"));
    QCOMPARE(s->Name, QStringLiteral("陳小明"));
    QCOMPARE(s->EnglishName, QStringLiteral("Ming"));
    QCOMPARE(s->Account, QStringLiteral("t001"));
    QCOMPARE(s->Password, QStringLiteral("pw1"));
    // UserJSON holds what lies inside the "EmpData" part, so the path starts at DataResponse and
    // not at the name of the part.
    QCOMPARE(s->UserJSON["DataResponse"]["EmpStatus"].text(), QStringLiteral("2"));
    QCOMPARE(s->SenceName, QStringLiteral("SelectSubject"));
    // A successful sign-in stores three plain preferences, while the password goes to the
    // credential store only. These are the values the next opening restores.
    QCOMPARE(l.tp.prefs.getString("Account", {}), QStringLiteral("t001"));
    QCOMPARE(l.tp.prefs.getString("StatusType", {}), QStringLiteral("Teacher"));
    QCOMPARE(l.tp.prefs.getString("OfficialMode", {}), QStringLiteral("True"));
    QCOMPARE(l.tp.credentials.store.value("Password"), QStringLiteral("pw1"));
    QCOMPARE(l.tp.screens->currentName(), QStringLiteral("SelectSubject"));
}

void TestLogin::refusalShowsWarningAndStoresNothing_data() {
    QTest::addColumn<QByteArray>("reply");
    QTest::newRow("wrong password") << loginReply("StudentData", "驗證失敗");
    // The result text says success here, yet the sign-in is refused: a student's reply must carry
    // "StudentData".
    QTest::newRow("teacher part for a student") << loginReply("EmpData");
    // A body that cannot be parsed is treated as a refusal with the warning, unlike an HTTP error,
    // which shows none.
    QTest::newRow("not JSON") << QByteArray("<html>oops</html>");
}

void TestLogin::refusalShowsWarningAndStoresNothing() {
    QFETCH(QByteArray, reply);
    Login l;
    l.routeBasics();
    l.tp.http.route("appLogin/$", FakeReply::json(reply));
    l.open();
    l.account()->setText("12345");
    l.password()->setText("bad");
    l.click("LoginBtn");
    QVERIFY(l.visible("WarringImage"));
    QVERIFY(!l.visible("LoadingImage"));
    QCOMPARE(l.tp.screens->currentName(), QStringLiteral("Login"));
    // The typed text stays in the fields so the user can correct it, although nothing of it may
    // reach the preferences or the credential store.
    QCOMPARE(l.account()->text(), QStringLiteral("12345"));
    QCOMPARE(l.password()->text(), QStringLiteral("bad"));
    QVERIFY(!l.tp.prefs.contains("Account"));
    QVERIFY(!l.tp.credentials.store.contains("Password"));
    QCOMPARE(bool(l.tp.session->IsLogin), false);
    l.click("WarringCloseBtn");
    QVERIFY(!l.visible("WarringImage"));
}

// An HTTP 500 says nothing about the account, so the "wrong account or password" warning must stay
// hidden. The screen returns to its state before the click, with the account still typed in.
void TestLogin::failedRequestOnlyHidesWaitIndicator() {
    Login l;
    l.routeBasics();
    l.tp.http.route("appLogin/$", FakeReply::error(500));
    l.open();
    l.account()->setText("12345");
    l.password()->setText("pw");
    l.click("LoginBtn");
    QVERIFY(l.loginPost() >= 0);
    QVERIFY(!l.visible("LoadingImage"));
    QVERIFY(!l.visible("WarringImage"));
    QCOMPARE(l.tp.screens->currentName(), QStringLiteral("Login"));
    QCOMPARE(l.account()->text(), QStringLiteral("12345"));
    QVERIFY(!l.tp.prefs.contains("Account"));
}

// An empty field (spaces count as nothing) is no reason to stop: the version check when it is
// still due, the reachability test and the form post go out, and the server's refusal shows.
void TestLogin::emptyFieldsAreSentAndRefused_data() {
    QTest::addColumn<QString>("account");
    QTest::addColumn<QString>("password");
    QTest::addColumn<bool>("versionDue");
    QTest::addColumn<QByteArray>("body");
    QTest::newRow("both empty") << ""
                                << "" << false << QByteArray("Account=&Password=&type=Quorvel_info");
    QTest::newRow("account of spaces") << "   "
                                       << "pw" << false
                                       << QByteArray("Account=&Password=pw&type=Quorvel_info");
    QTest::newRow("password of a space") << "12345"
                                         << " " << false
                                         << QByteArray("Account=12345&Password=&type=Quorvel_info");
    // The only row that runs as Android, where a version check is due. It shows that an empty
    // account does not cut the sequence short at that earlier step either.
    QTest::newRow("no account, version check still due")
        << "" << "pw" << true << QByteArray("Account=&Password=pw&type=Quorvel_info");
}
void TestLogin::emptyFieldsAreSentAndRefused() {
    QFETCH(QString, account);
    QFETCH(QString, password);
    QFETCH(bool, versionDue);
    QFETCH(QByteArray, body);
    Login l;
    l.tp.prefs.setInt("Language", 0);
    l.tp.http.route(QStringLiteral("^https://portal\\.test$"), FakeReply::text("<html></html>"));
    if (versionDue) {
        l.tp.device.platformKind = PlatformKind::Android;
        l.tp.http.route("getBoard", FakeReply::error(500)); // no bulletin: no check yet
    } else {
        l.tp.http.route("getBoard", FakeReply::json("[]"));
    }
    // The result "x" is not the success text, so the server refuses in each row and the warning
    // proves that the reply was handled.
    l.tp.http.route("appLogin/$",
                    FakeReply::json(loginReply(QStringLiteral("StudentData"), QStringLiteral("x"))));
    l.open();
    l.account()->setText(account);
    l.password()->setText(password);
    l.click("LoginBtn");
    if (versionDue) {
        // With a check due, the click sends getMinVersion and holds back the reachability test.
        // The request has no route, so it waits until replyTo() answers it and the sign-in goes on
        // without a second click.
        QVERIFY(l.tp.http.wasSent("getMinVersion"));
        QVERIFY(!l.tp.http.wasSent("portal.test"));
        QVERIFY(l.tp.http.replyTo("getMinVersion", FakeReply::json("1.0")));
        l.tp.settle();
    }
    QVERIFY(l.tp.http.wasSent("portal.test"));
    const int i = l.loginPost();
    QVERIFY(i >= 0);
    // Compares the whole body, so an empty field must still be present as "Password=" and the
    // order of the fields counts.
    QCOMPARE(l.tp.http.sent()[i].body, body);
    QVERIFY(l.visible("WarringImage"));
    QVERIFY(!l.visible("LoadingImage"));
    // Spaces are dropped only from what is sent. A field holding three spaces sends "Account=" but
    // still shows the three spaces afterwards.
    QCOMPARE(l.account()->text(), account);
    QCOMPARE(l.password()->text(), password);
}

void TestLogin::returnInAccountMovesToPassword() {
    Login l;
    l.routeBasics();
    l.open();
    // A widget has keyboard focus only in an active window, so hasFocus() below depends on this
    // call.
    l.tp.screens->current()->window()->activateWindow();
    l.account()->setFocus();
    l.account()->setText("12345");
    QTest::keyClick(l.account(), Qt::Key_Return);
    QVERIFY(l.password()->hasFocus());
    QCOMPARE(l.loginPost(), -1);
}

void TestLogin::unreachablePortalSendsNothing() {
    Login l;
    l.tp.http.route("getBoard", FakeReply::json("[]"));
    // The failed connection stops the sign-in before the form is posted, so the account and
    // password never leave the device.
    l.tp.http.route("^https://portal\\.test$", FakeReply::noConnection());
    l.open();
    l.account()->setText("12345");
    l.password()->setText("pw");
    l.click("LoginBtn");
    QVERIFY(l.visible("NoInternetPage"));
    QVERIFY(!l.visible("LoadingImage"));
    QCOMPARE(l.loginPost(), -1);
    QVERIFY(l.tp.log.contains("No Internet Connection!"));
}

void TestLogin::passwordNeverInLogsOrPlainPrefs() {
    const QString secret = QStringLiteral("Zq7!secret");
    // Runs once with a refused and once with an accepted sign-in, since the two take different
    // paths after the reply and only the accepted one stores the login.
    for (const QByteArray& reply : {loginReply("StudentData", "no"), loginReply("StudentData")}) {
        Login l;
        l.routeBasics();
        l.tp.http.route("appLogin/$", FakeReply::json(reply));
        // Starting from the old plain entry makes the check stricter: opening must have removed it
        // before the preferences are searched. It also fills the password field, so the test can
        // click without typing.
        l.tp.prefs.setString("Password", secret); // a legacy install
        l.tp.prefs.setString("Account", "12345");
        l.open();
        l.click("LoginBtn");
        QVERIFY(l.loginPost() >= 0);
        QVERIFY2(!l.tp.log.all().contains(secret), qPrintable(l.tp.log.all()));
        for (const QVariant& v : l.tp.prefs.values)
            QVERIFY(!v.toString().contains(secret));
        // Only addresses are searched. The form body has to carry the password, and
        // accountAndPasswordAsSent checks that it does.
        for (const SentRequest& r : l.tp.http.sent())
            QVERIFY(!r.url.contains(secret));
    }
}

void TestLogin::bulletinShowsFirstEntryWithTappableLinks() {
    Login l;
    const QByteArray board =
        R"([{"title":"Sports day","startDate":"2026-12-01T08:30:00",)"
        R"("content":"See <a href=\"https://portal.test/news\">the news</a> & more"},)"
        R"({"title":"Second","startDate":"2026-12-02T00:00:00","content":"x"}])";
    l.tp.http.route("getBoard", FakeReply::json(board));
    // On a platform that does check versions. In the development environment the later check that
    // getMinVersion was not sent would hold for the wrong reason.
    l.tp.device.platformKind = PlatformKind::Android;
    l.open();
    QVERIFY(l.visible("BulletinPage"));
    QCOMPARE(textOf(l.tp.find("TitleText")), QStringLiteral("Sports day"));
    QCOMPARE(textOf(l.tp.find("DateText")), QStringLiteral("2026-12-01"));
    // ContentText keeps the markup as it came, while ContentText_Mesh holds the same text with <a
    // href="..."> rewritten as <link="...">. The link is activated on the second one.
    QCOMPARE(textOf(l.tp.find("ContentText")),
             QStringLiteral("See <a href=\"https://portal.test/news\">the news</a> & more"));
    auto* mesh = qobject_cast<ZLabel*>(l.tp.find("ContentText_Mesh"));
    QCOMPARE(mesh->storedText(),
             QStringLiteral("See <link=\"https://portal.test/news\">the news</link> & more"));
    mesh->activateLink(mesh->links().value(0));
    QCOMPARE(l.tp.device.openedUrls, QStringList{"https://portal.test/news"});
    // The version check waits for the bulletin to be closed.
    QVERIFY(!l.tp.http.wasSent("getMinVersion"));
    l.click("BulletinCloseBtn");
    QVERIFY(!l.visible("BulletinPage"));
    QVERIFY(l.tp.http.wasSent("getMinVersion"));
}

void TestLogin::emptyBulletinStartsVersionCheck() {
    Login l;
    l.tp.http.route("getBoard", FakeReply::json("[]"));
    l.tp.device.platformKind = PlatformKind::IOS;
    l.open();
    QVERIFY(!l.visible("BulletinPage"));
    const int i = l.tp.http.last("getMinVersion");
    QVERIFY(i >= 0);
    QCOMPARE(l.tp.http.sent()[i].url,
             QStringLiteral("https://api.test/api/appLogin/getMinVersion"));
    // No route answers getMinVersion in this test, so the check is still running and the wait
    // indicator shows.
    QVERIFY(l.visible("LoadingImage"));
}

void TestLogin::developmentSkipsVersionCheck() {
    Login l;
    l.routeBasics();
    l.open();
    QVERIFY(!l.tp.http.wasSent("getMinVersion"));
    // The check counts as done although nothing was asked, so a later sign-in does not wait for
    // it.
    QVERIFY(l.tp.session->CheckVerDone);
    l.account()->setText("12345");
    l.password()->setText("pw");
    l.click("LoginBtn");
    QVERIFY(l.loginPost() >= 0);
}

void TestLogin::versionTable_data() {
    QTest::addColumn<QString>("app");
    QTest::addColumn<QByteArray>("minimum"); // the reply body; "" = request fails
    QTest::addColumn<bool>("update");
    QTest::addColumn<bool>("failedPanel");
    QTest::addColumn<bool>("passed");
    // Versions are compared as decimal numbers, not part by part: 1.10 is 1.1, which is below 1.9,
    // so no update is asked for.
    QTest::newRow("1.9 vs 1.10: numbers, not parts")
        << "1.9" << QByteArray("1.10") << false << false << true;
    // The check counts as passed even though an update is needed. The flag says that the
    // comparison could be made, not that the app is new enough.
    QTest::newRow("1.5 vs 1.6 needs an update")
        << "1.5" << QByteArray("1.6") << true << false << true;
    QTest::newRow("same version as a string")
        << "1.6" << QByteArray("\"1.6\"") << false << false << true;
    // The body is two quote characters, an empty JSON string, so the request succeeds and its
    // content is at fault. The "request fails" row has a truly empty byte array, which
    // versionTable turns into a 503. Both end in the failed panel.
    QTest::newRow("empty minimum") << "1.9" << QByteArray("\"\"") << false << true << false;
    QTest::newRow("minimum not a number")
        << "1.9" << QByteArray("\"soon\"") << false << true << false;
    QTest::newRow("request fails") << "1.9" << QByteArray() << false << true << false;
    // Only an unreadable minimum counts as a failed check. An own version that is not a number
    // lets the user through without a panel.
    QTest::newRow("own version not a number")
        << "dev" << QByteArray("1.6") << false << false << true;
}

void TestLogin::versionTable() {
    QFETCH(QString, app);
    QFETCH(QByteArray, minimum);
    QFETCH(bool, update);
    QFETCH(bool, failedPanel);
    QFETCH(bool, passed);
    Login l;
    l.tp.device.platformKind = PlatformKind::Android;
    l.tp.device.version = app;
    l.tp.http.route("getBoard", FakeReply::json("[]"));
    l.tp.http.route("getMinVersion",
                    minimum.isEmpty() ? FakeReply::error(503) : FakeReply::json(minimum));
    l.open();
    QVERIFY(l.tp.http.wasSent("getMinVersion"));
    QCOMPARE(l.visible("UpdatePanel"), update);
    QCOMPARE(l.visible("UpdateFailedPanel"), failedPanel);
    QCOMPARE(l.tp.session->CheckVerDone, passed);
    QVERIFY(!l.visible("LoadingImage"));
    if (update) {
        l.click("UpdateBtn");
        QCOMPARE(l.tp.device.storeOpened, 1);
    }
}

void TestLogin::signInBeforeVersionCheckResumesWhenItPasses() {
    Login l;
    l.tp.device.platformKind = PlatformKind::Android;
    // The failed bulletin keeps the check from starting on opening, so the sign-in click is what
    // starts it.
    l.tp.http.route("getBoard", FakeReply::error(500)); // no bulletin: no check yet
    l.tp.http.route("^https://portal\\.test$", FakeReply::text("ok"));
    l.open();
    QVERIFY(!l.tp.http.wasSent("getMinVersion"));
    l.account()->setText("12345");
    l.password()->setText("pw");
    l.click("LoginBtn");
    QVERIFY(l.tp.http.wasSent("getMinVersion"));
    QVERIFY(!l.tp.http.wasSent("portal.test"));
    QVERIFY(l.tp.http.replyTo("getMinVersion", FakeReply::json("1.0")));
    l.tp.settle();
    QVERIFY(l.tp.http.wasSent("portal.test"));
    // The form goes out without a second click: the sign-in that was held back continues once the
    // check has passed.
    QVERIFY(l.loginPost() >= 0);
}

void TestLogin::checkAgainRetriesTheVersionCheck() {
    Login l;
    l.tp.device.platformKind = PlatformKind::Android;
    l.tp.http.route("getBoard", FakeReply::json("[]"));
    l.open();
    // There is no route for getMinVersion, so each request stays open until it is answered by
    // hand. That lets the first one fail and the second one, sent by the button, pass.
    QVERIFY(l.tp.http.replyTo("getMinVersion", FakeReply::noConnection()));
    QVERIFY(l.visible("UpdateFailedPanel"));
    l.click("CheckAgainBtn");
    QVERIFY(!l.visible("UpdateFailedPanel"));
    QVERIFY(l.visible("LoadingImage"));
    QCOMPARE(l.tp.http.find("getMinVersion").size(), 2);
    QVERIFY(l.tp.http.replyTo("getMinVersion", FakeReply::json("1.0")));
    QVERIFY(l.tp.session->CheckVerDone);
    QVERIFY(!l.visible("LoadingImage"));
}

void TestLogin::deviceModels_data() {
    QTest::addColumn<QString>("model");
    QTest::addColumn<bool>("before");
    QTest::addColumn<bool>("after");
    // Except in the last row, "before" is the opposite of "after", so a row passes only if opening
    // the screen really sets the flag. 10,3 is below 12 and counts only because it is listed, just
    // as 7,1 does among the iPads, while 7,5 does not.
    QTest::newRow("iPhone13,2: 13 is at least 12") << "iPhone13,2" << false << true;
    QTest::newRow("iPhone10,3 listed") << "iPhone10,3" << false << true;
    QTest::newRow("iPhone9,1 neither") << "iPhone9,1" << true << false;
    QTest::newRow("iPad7,5 neither") << "iPad7,5" << true << false;
    QTest::newRow("iPad7,1 listed") << "iPad7,1" << false << true;
    QTest::newRow("iPad8,11: 8 or more") << "iPad8,11" << false << true;
    // A model that is neither iPhone nor iPad leaves the flag as it was, so true must stay true.
    QTest::newRow("other model leaves it") << "SM-G991B" << true << true;
}

void TestLogin::deviceModels() {
    QFETCH(QString, model);
    QFETCH(bool, before);
    QFETCH(bool, after);
    Login l;
    l.tp.device.deviceModel = model;
    l.tp.session->IsIphoneXDevice = before;
    l.open();
    QCOMPARE(l.tp.session->IsIphoneXDevice, after);
    QVERIFY(l.tp.log.contains(QStringLiteral("型號 :") + model));
}

// The hidden notice panels are kept out of the screen until it has been drawn (or a quarter
// of a second when it is never drawn), then join it where the layout had them, in the
// language chosen meanwhile.
void TestLogin::noticePanelsJoinTheScreenAfterItsFirstFrame() {
    Login l;
    l.routeBasics();
    // Loaded directly and not through open(), which would settle first. The next check needs the
    // moment before the panels have joined.
    l.tp.screens->load(QStringLiteral("Login"));
    QWidget* screen = l.tp.screens->current();
    QVERIFY(!l.tp.find(QStringLiteral("UpdatePanel")));
    // Switches the language while the panels are still apart from the screen. The "Update
    // required" title at the end proves that they pick up the choice when they join.
    QTest::mouseClick(l.tp.find(QStringLiteral("Toggle_English")), Qt::LeftButton);
    l.tp.advance(0.3);
    for (const char* name :
         {"BulletinPage", "NoInternetPage", "WarringImage", "UpdatePanel", "UpdateFailedPanel"}) {
        QWidget* panel = l.tp.find(QString::fromLatin1(name));
        QVERIFY2(panel, name);
        QCOMPARE(panel->parentWidget(), screen);
        QVERIFY2(screen->layout()->indexOf(panel) >= 0, name);
        // isHidden() asks whether the panel itself is hidden. A check with isVisible() would also
        // be satisfied by a screen that is not shown.
        QVERIFY2(panel->isHidden(), name);
    }
    QCOMPARE(textOf(l.tp.find(QStringLiteral("UpdateTitle"))), QStringLiteral("Update required"));
}

void TestLogin::languageTogglesRelabelAndStore() {
    Login l;
    l.tp.prefs.setInt("Language", 2);
    l.open();
    QCOMPARE(l.tp.session->Language, 2);
    // Language 2 is simplified Chinese and 0 is English, both in the session and in the stored
    // preference.
    QCOMPARE(textOf(l.tp.find("NowLanguageText")), QStringLiteral("简体中文"));
    QVERIFY(qobject_cast<QPushButton*>(l.tp.find("Toggle_CNChinese"))->isChecked());
    QCOMPARE(textOf(l.tp.find("LoginBtn")), QStringLiteral("登录"));
    l.click("LanguageToggle/0");
    QCOMPARE(l.tp.session->Language, 0);
    QCOMPARE(l.tp.prefs.getInt("Language", -1), 0);
    QCOMPARE(textOf(l.tp.find("NowLanguageText")), QStringLiteral("English"));
    QCOMPARE(textOf(l.tp.find("LoginBtn")), QStringLiteral("Sign in"));
    // Hidden texts and accessible names must follow the language too, not just the labels that are
    // in view.
    QCOMPARE(textOf(l.tp.find("WarringTitle")), QStringLiteral("Wrong account or password"));
    QCOMPARE(l.account()->accessibleName(), QStringLiteral("Account"));
    QVERIFY(!qobject_cast<QPushButton*>(l.tp.find("Toggle_CNChinese"))->isChecked());
    l.click("Toggle_TWChinese");
    QCOMPARE(textOf(l.tp.find("LoginBtn")), QStringLiteral("登入"));
    QCOMPARE(textOf(l.tp.find("NowLanguageText")), QStringLiteral("繁體中文"));
}

void TestLogin::tabAndReturnKeys() {
    Login l;
    l.routeBasics();
    l.open();
    l.tp.screens->activateWindow();
    l.account()->setFocus();
    l.account()->setText("12345");
    QTest::keyClick(l.account(), Qt::Key_Tab);
    QVERIFY(l.password()->hasFocus());
    l.password()->setText("pw");
    // Tab goes round between the two fields only. Coming back selects the whole account, so typing
    // replaces it, and none of these moves may start a sign-in.
    QTest::keyClick(l.password(), Qt::Key_Tab);
    QVERIFY(l.account()->hasFocus());
    QCOMPARE(l.account()->selectedText(), QStringLiteral("12345"));
    QVERIFY(!l.tp.http.wasSent("portal.test"));
    // The key is sent straight to the password field, whatever has the focus. Return there signs
    // in, while Return in the account field only moves on.
    QTest::keyClick(l.password(), Qt::Key_Return);
    l.tp.settle();
    QVERIFY(l.loginPost() >= 0);
}

void TestLogin::faqAndStoreLinks() {
    Login l;
    l.open();
    l.click("FAQBtn");
    QCOMPARE(l.tp.device.openedUrls, QStringList{"https://portal.test/faq.html"});
    l.ctl()->JumpToAppStore(); // the development environment has no store
    QCOMPARE(l.tp.device.storeOpened, 0);
}

void TestLogin::autoFillIsADeveloperSettingThatIsOff() {
    // Cleared first so the result does not depend on the environment the test was started in. An
    // account and password alone must not switch the filling on.
    qunsetenv("ZUVO_AUTOFILL");
    qputenv("ZUVO_AUTOFILL_STUDENT", "s1:p1");
    QCOMPARE(TestLoginInput::fromDeveloperSettings().IsOpen, false);
    qputenv("ZUVO_AUTOFILL", "1");
    const TestLoginInput on = TestLoginInput::fromDeveloperSettings();
#ifdef ZUVO_DEVELOPER_BUILD
    // In a developer build with the switch set, "s1:p1" is split at the colon into account and
    // password, and a click on the empty form signs in with them.
    QCOMPARE(on.IsOpen, true);
    Login l;
    l.routeBasics();
    l.open();
    l.click("LoginBtn");
    const int i = l.loginPost();
    QVERIFY(i >= 0);
    QCOMPARE(l.tp.http.sent()[i].field("Account"), QStringLiteral("s1"));
    QCOMPARE(l.tp.http.sent()[i].field("Password"), QStringLiteral("p1"));
#else
    // Other builds ignore both variables: the switch has no effect and the account and password
    // are not even read into the result.
    QCOMPARE(on.IsOpen, false);
    QVERIFY(on.StudentAccount.isEmpty() && on.StudentPassword.isEmpty());
#endif
    // Environment variables belong to the whole process, so they are removed again to keep later
    // Login screens from being filled in.
    qunsetenv("ZUVO_AUTOFILL");
    qunsetenv("ZUVO_AUTOFILL_STUDENT");
}

QTEST_MAIN(TestLogin)
#include "test_login.moc"
