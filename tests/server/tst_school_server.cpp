// The stand-in school server over real TLS: reply shapes the app depends on, refusal of bad
// input, and the certificates it can present.

#include "StandInServer.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QRegularExpression>
#include <QSslConfiguration>
#include <QSslSocket>
#include <QTest>
#include <QTimer>
#include <nlohmann/json.hpp>

using Json = nlohmann::ordered_json;

namespace {

// Holds plain copies of what one exchange yielded, so tests can inspect it after send() has
// destroyed the network objects. A status of 0 means that no HTTP status line arrived, as when the
// TLS handshake fails.
struct Reply {
    int status = 0;
    QByteArray body;
    QByteArray contentType;
    QNetworkReply::NetworkError error = QNetworkReply::NoError;
    // Filled from the sslErrors signal while the handshake runs; stays empty when the certificate
    // is accepted.
    QList<QSslError::SslError> sslErrors;
    // Parsing with exceptions turned off gives a discarded value for a malformed body. Its
    // is_object(), is_array() and is_number() are all false, so the caller's type check fails the
    // test instead of an exception ending it. Json is the ordered variant, so keys keep the order
    // in which the server sent them.
    Json json() const { return Json::parse(body.toStdString(), nullptr, false); }
};

// Adds the certificates at caPath to a copy of the default configuration. The system's own CAs
// stay in the list and the process-wide default is left unchanged.
QSslConfiguration trustingOurCa(const QString& caPath) {
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.addCaCertificates(QSslCertificate::fromPath(caPath));
    return tls;
}

// Performs one request and blocks until it ends. Each call has its own access manager, so no
// cookie or open connection carries over from one request to the next. Refusals such as 404 or 413
// come back as ordinary data in the Reply.
Reply send(const QString& caPath, const QByteArray& method, const QString& url,
           const QByteArray& body = {}, const QByteArray& contentType = {}) {
    QNetworkAccessManager nam;
    QNetworkRequest request{QUrl(url)};
    request.setSslConfiguration(trustingOurCa(caPath));
    if (!contentType.isEmpty()) request.setHeader(QNetworkRequest::ContentTypeHeader, contentType);
    QNetworkReply* r = nam.sendCustomRequest(request, method, body);
    Reply out;
    // The handler records the errors and does not call ignoreSslErrors(), so Qt gives up the
    // handshake and the reply finishes with SslHandshakeFailedError, which certificates() relies
    // on. Capturing out by reference works because r is deleted before out goes out of scope.
    QObject::connect(r, &QNetworkReply::sslErrors, [&out](const QList<QSslError>& errors) {
        for (const QSslError& e : errors)
            out.sslErrors.append(e.error());
    });
    QEventLoop loop;
    QObject::connect(r, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // Bounds the wait at ten seconds so a silent server cannot hang the run. After a timeout the
    // code below reads whatever has arrived; with no response head the status is 0 and the
    // caller's status check fails.
    QTimer::singleShot(10000, &loop, &QEventLoop::quit);
    loop.exec();
    out.status = r->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    out.body = r->readAll();
    out.contentType = r->header(QNetworkRequest::ContentTypeHeader).toByteArray();
    out.error = r->error();
    // The event loop has ended and everything needed is already copied, so the reply can be
    // deleted directly, before its manager is destroyed.
    delete r;
    return out;
}

// Encodes names and values separately, so a '&' or '=' inside a value cannot be taken for a
// separator. The pairs Account, s1001 and type, Quorvel_info give
// "Account=s1001&type=Quorvel_info".
QByteArray formBody(const QList<QPair<QByteArray, QByteArray>>& fields) {
    QByteArray out;
    for (const auto& [name, value] : fields) {
        if (!out.isEmpty()) out += '&';
        out += name.toPercentEncoding() + '=' + value.toPercentEncoding();
    }
    return out;
}

const char* const kLoginOk = "驗證成功";

} // namespace

// Runs its tests against one server process, started once and shared by all of them, so what a
// test changes there is still in place for the next. Tests therefore compare with values read
// beforehand where state builds up. Most go through get() or send(); those that need exact bytes
// or several requests on one connection open a QSslSocket themselves. Only certificates() starts
// further servers, one for each certificate.
class TstSchoolServer : public QObject {
    Q_OBJECT

    StandInServer server_;

    // Takes a complete URL, so it serves any of the bases; api() builds such a URL for the
    // official site.
    Reply get(const QString& url) { return send(server_.caPath(), "GET", url); }
    QString api(const QString& path) { return server_.officialBase() + path; }

  private slots:
    // When this check fails, Qt Test skips the test functions, so none of them runs without a
    // server.
    void initTestCase() { QVERIFY2(server_.start(), qPrintable(server_.errorString())); }

    // Whatever a test sent, the server must still be up and answering.
    void cleanup() {
        // Qt Test calls cleanup() after each data row as well as after each plain test, so a crash
        // is reported at the row that caused it. Checking the process first tells a dead server
        // from one that runs but does not answer.
        QVERIFY2(server_.isRunning(), "server process died");
        QCOMPARE(get(api("/api/appLogin/getMinVersion")).status, 200);
    }

    // Pins the form of the addresses that the other tests build on: the official and portal bases
    // end at the port, while the test base carries a trailing slash.
    void announcesFourBases() {
        const QRegularExpression base(R"(^https://127\.0\.0\.1:\d+$)");
        QVERIFY(base.match(server_.officialBase()).hasMatch());
        QVERIFY(base.match(server_.portalBase()).hasMatch());
        QVERIFY(server_.testBase().endsWith(u'/'));
        // Dropping the slash lets the same anchored pattern check the rest of the test base.
        QVERIFY(base.match(server_.testBase().chopped(1)).hasMatch());
        QCOMPARE(server_.oltBase(), server_.portalBase());
        // Both bases have the same host, so with the slash evened out a difference can only lie in
        // the port: the two sites must listen separately.
        QVERIFY(server_.testBase() != server_.officialBase() + u'/');
    }

    void login_data() {
        QTest::addColumn<bool>("onTest");
        QTest::addColumn<QString>("account");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("userPart");
        QTest::addColumn<QString>("key");      // a key of DataResponse to check ...
        QTest::addColumn<QString>("expected"); // ... as compact JSON; empty: a refused login

        // The type sent with the login decides which part the reply is expected in: StudentData
        // for the first, EmpData for the second.
        const QString st = "Quorvel_info", emp = "Quorvel_Empinfo";
        QTest::newRow("student, two courses as arrays") << false << "s1001"
                                                        << "pass1001" << st << "StudentData"
                                                        << "CourseCode"
                                                        << R"(["KE1","PH2"])";
        // A single course is sent as a bare string and not as an array of one, so readers of these
        // fields must accept both shapes.
        QTest::newRow("student, one course as single values") << false << "s1002"
                                                              << "pass1002" << st << "StudentData"
                                                              << "CourseName"
                                                              << R"("Kids English 3")";
        QTest::newRow("teacher, two rows") << false << "t2001"
                                           << "pass2001" << emp << "EmpData"
                                           << "EmpStatus"
                                           << R"(["2","3"])";
        QTest::newRow("reviewer") << false << "t2002"
                                  << "pass2002" << emp << "EmpData"
                                  << "EmpStatus"
                                  << R"("1")";
        QTest::newRow("teacher of status 8") << false << "t2003"
                                             << "pass2003" << emp << "EmpData"
                                             << "EmpStatus"
                                             << R"("8")";
        QTest::newRow("test-site account on the test site") << true << "s9001"
                                                            << "pass9001" << st << "StudentData"
                                                            << "EnglishName"
                                                            << R"("Test Student")";
        // The password belongs to another account, s1002. The row therefore fails if the server
        // merely looks for a known password without tying it to the account.
        QTest::newRow("wrong password") << false << "s1001"
                                        << "pass1002" << st << "StudentData"
                                        << ""
                                        << "";
        // The credentials are right but the type is not. The refusal must still arrive under
        // StudentData, the part that the requested type calls for.
        QTest::newRow("teacher signing in as student") << false << "t2001"
                                                       << "pass2001" << st << "StudentData"
                                                       << ""
                                                       << "";
        // This row and the next show that the two sites keep separate accounts: each login is one
        // that succeeds on the other site.
        QTest::newRow("test-site account on the official site") << false << "s9001"
                                                                << "pass9001" << st << "StudentData"
                                                                << ""
                                                                << "";
        QTest::newRow("official account on the test site") << true << "s1001"
                                                           << "pass1001" << st << "StudentData"
                                                           << ""
                                                           << "";
    }

    // Posts the form and unwraps the reply, an object with the single member userPart that holds a
    // DataResponse. An empty expected value selects the checks for a refused login.
    void login() {
        QFETCH(bool, onTest);
        QFETCH(QString, account);
        QFETCH(QString, password);
        QFETCH(QString, type);
        QFETCH(QString, userPart);
        QFETCH(QString, key);
        QFETCH(QString, expected);

        // The app appends "/api/..." to the test base as it is, hence "//api/" there.
        const QString url =
            (onTest ? server_.testBase() : server_.officialBase()) + "/api/appLogin/";
        const Reply r = send(server_.caPath(), "POST", url,
                             formBody({{"Account", account.toUtf8()},
                                       {"Password", password.toUtf8()},
                                       {"type", type.toUtf8()}}),
                             "application/x-www-form-urlencoded");
        // A refused login also answers 200; the outcome is told by LoginResult alone.
        QCOMPARE(r.status, 200);
        const Json reply = r.json();
        QVERIFY2(reply.is_object() && reply.size() == 1, r.body.constData());
        // The defaults turn a missing part or a missing DataResponse into null, which the next
        // check reports together with the body.
        const Json data =
            reply.value(userPart.toStdString(), Json::object()).value("DataResponse", Json());
        QVERIFY2(data.is_object() && data.contains("LoginResult"), r.body.constData());
        const QString result = QString::fromStdString(data.value("LoginResult", ""));
        if (expected.isEmpty()) {
            // A refusal must give some text of its own and must not hand out the account's data,
            // for which RealName stands in here.
            QVERIFY(!result.isEmpty() && result != kLoginOk);
            QVERIFY(!data.contains("RealName"));
        } else {
            // LoginResult has to be the first key. This can be checked because ordered_json keeps
            // the order of the reply; the default json type would sort the keys and put BranchCode
            // ahead of it.
            QCOMPARE(QString::fromStdString(data.begin().key()), QString("LoginResult"));
            QCOMPARE(result, QString(kLoginOk));
            for (const char* k : {"RealName", "EnglishName", "BranchName", "BranchCode",
                                  "ClassName", "ClassCode", "CourseName", "CourseCode"})
                QVERIFY2(data.contains(k), k);
            QVERIFY(data.contains(type == "Quorvel_info" ? "UserType" : "EmpStatus"));
            // Comparing the dumped JSON checks the type along with the value: the string "8" dumps
            // with its quotes and so differs from the number 8. A missing key dumps as null and
            // matches no expected value.
            QCOMPARE(QString::fromStdString(data.value(key.toStdString(), Json()).dump()),
                     expected);
        }
    }

    // Every course a student signs in with opens on that site: Progress asks for its schedule
    // and English learning for its units (a missing one leaves the wait indicator up for good).
    void coursesOfEveryStudentOpen_data() {
        QTest::addColumn<bool>("onTest");
        QTest::addColumn<QString>("account");
        QTest::addColumn<QString>("password");
        QTest::newRow("s1001") << false << "s1001"
                               << "pass1001";
        QTest::newRow("s1002") << false << "s1002"
                               << "pass1002";
        QTest::newRow("s9001 on the test site") << true << "s9001"
                                                << "pass9001";
    }

    // Signs in as the app would, takes the course codes from that reply and asks the same site for
    // both lists of each course. A course added to an account thus needs entries for both.
    void coursesOfEveryStudentOpen() {
        QFETCH(bool, onTest);
        QFETCH(QString, account);
        QFETCH(QString, password);
        const QString base = onTest ? server_.testBase() : server_.officialBase();
        const Reply r = send(server_.caPath(), "POST", base + "/api/appLogin/",
                             formBody({{"Account", account.toUtf8()},
                                       {"Password", password.toUtf8()},
                                       {"type", "Quorvel_info"}}),
                             "application/x-www-form-urlencoded");
        QCOMPARE(r.status, 200);
        Json codes = r.json()["StudentData"]["DataResponse"].value("CourseCode", Json());
        // Brings the single-course shape into line with the other, so that "X" becomes ["X"] and
        // one loop serves both.
        if (codes.is_string()) codes = Json::array({codes});
        QVERIFY2(codes.is_array() && !codes.empty(), r.body.constData());
        for (const Json& code : codes) {
            const QString c = QString::fromStdString(code.get<std::string>());
            for (const QString& path :
                 {"/api/appSchedule/getList/" + c, "/api/appCourse/getCourseByCode/" + c}) {
                const Reply list = get(base + path);
                // An empty array counts as a failure too, since a 200 without entries gives the
                // app nothing to open.
                QVERIFY2(list.status == 200 && list.json().is_array() && !list.json().empty(),
                         qPrintable(path + ": " + QString::number(list.status)));
            }
        }
    }

    // Requests the server must refuse (or, for a few, accept) by status; the body check is for
    // rows where a status alone would not show that the request was understood.
    void requestStatus_data() {
        QTest::addColumn<bool>("onTest");
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QByteArray>("contentType");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("bodyContains");

        const QByteArray form = "application/x-www-form-urlencoded";
        const QByteArray multipart = "multipart/form-data; boundary=XyZ";
        // Each part is a header, a blank line and the value. The delimiter is the boundary from
        // the content type with two hyphens in front, and the last one has two more behind it.
        const QByteArray multipartLogin =
            "--XyZ\r\nContent-Disposition: form-data; name=\"Account\"\r\n\r\ns1002\r\n"
            "--XyZ\r\nContent-Disposition: form-data; name=\"Password\"\r\n\r\npass1002\r\n"
            "--XyZ\r\nContent-Disposition: form-data; name=\"type\"\r\n\r\nQuorvel_info\r\n"
            "--XyZ--\r\n";
        // The typed parameters convert the literals to the column types. Streamed directly, a
        // string literal would be stored as a QString and would not fit the QByteArray columns.
        // Without the last argument only the status is checked.
        auto row = [](const char* name, bool onTest, QByteArray method, QString path,
                      QByteArray body, QByteArray type, int status, QByteArray contains = {}) {
            QTest::newRow(name) << onTest << method << path << body << type << status << contains;
        };
        // The text is needed here because a refused login also answers 200; the status alone would
        // not show that the fields were read from the parts.
        row("login as multipart", false, "POST", "/api/appLogin/", multipartLogin, multipart, 200,
            kLoginOk);
        row("login without password", false, "POST", "/api/appLogin/",
            "Account=s1001&type=Quorvel_info", form, 400);
        row("login of unknown user type", false, "POST", "/api/appLogin/",
            "Account=s1001&Password=pass1001&type=Quorvel_x", form, 400);
        // "zz" are not hexadecimal digits, so the escape cannot be decoded. In the next row the
        // escapes do decode, but to bytes 0xFF and 0xFE, which do not occur in UTF-8.
        row("login with broken percent-encoding", false, "POST", "/api/appLogin/",
            "Account=%zz&Password=pass1001&type=Quorvel_info", form, 400);
        row("login with invalid UTF-8", false, "POST", "/api/appLogin/",
            "Account=%FF%FE&Password=pass1001&type=Quorvel_info", form, 400);
        // The credentials are valid, so the refusal is due to the format alone.
        row("login as JSON", false, "POST", "/api/appLogin/",
            R"({"Account":"s1001","Password":"pass1001","type":"Quorvel_info"})",
            "application/json", 400);
        // The first 60 bytes hold the delimiter line, the part header and the blank line, 57 bytes
        // in all, and then "s10". The body thus breaks off inside the account name, with no
        // closing delimiter.
        row("truncated multipart", false, "POST", "/api/appLogin/", multipartLogin.left(60),
            multipart, 400);
        // A known path with the wrong method answers 405, while an unknown path answers 404.
        row("login by GET", false, "GET", "/api/appLogin/", {}, {}, 405);
        row("bulletin by POST", false, "POST", "/api/appLogin/getBoard", "x=1", form, 405);
        row("unknown path", false, "GET", "/api/appLogin/nothing", {}, {}, 404);
        // The route is spelled "applogin" with a small l, unlike its neighbours, and paths are
        // matched by case. The rows below use the spelling that works.
        row("log time with the usual capital L", false, "GET", "/api/appLogin/setLogTime/s1001/5",
            {}, {}, 404);
        // A well-formed number that names no status gives 404; text that is not an integer gives
        // 400.
        row("rights of an unknown status", false, "GET", "/api/appLogin/getRights/7", {}, {}, 404);
        row("rights of a non-integer status", false, "GET", "/api/appLogin/getRights/abc", {}, {},
            400);
        row("unread count of another class", false, "GET",
            "/api/appMessage/unreadCount/TP01/C999/s1001", {}, {}, 404);
        row("unread count of an unknown account", false, "GET",
            "/api/appMessage/unreadCount/TP01/C101/nobody", {}, {}, 404);
        row("unread count with the test prefix left on", true, "GET",
            "/api/appMessage/unreadCount/TS01/T100/vrtqs9001", {}, {}, 404);
        row("awaiting review of a non-integer status", false, "GET",
            "/api/appMessage/uninspectMessage/TP01/C101/t2002/x", {}, {}, 400);
        // A kind the server does not accept is an error, whereas an accepted kind that does not
        // fit the account answers 200 with "no photo", as photos() shows.
        row("photo of user kind 4", false, "GET", "/api/appLogin/getPhoto/s1001/4", {}, {}, 400);
        // Seconds must be a whole number, not negative and within range. Zero is allowed, and
        // logTimeKeepsARunningTotalPerAccount() uses it to read the total.
        row("log time of a fraction", false, "GET", "/api/applogin/setLogTime/s1001/1.5", {}, {},
            400);
        row("log time negative", false, "GET", "/api/applogin/setLogTime/s1001/-3", {}, {}, 400);
        // The value is beyond even an unsigned 64-bit integer, so it must be refused and not
        // wrapped or clamped into a valid total.
        row("log time of an overflowing number", false, "GET",
            "/api/applogin/setLogTime/s1001/99999999999999999999999", {}, {}, 400);
        row("log time of an unknown account", false, "GET", "/api/applogin/setLogTime/nobody/3", {},
            {}, 404);
        // The segment consists of digits, yet the answer must be 414 and not the 400 or 404 of a
        // bad status: length is judged before content.
        row("huge path segment", false, "GET", "/api/appLogin/getRights/" + QString(20000, u'9'),
            {}, {}, 414);
        // 0xC3 opens a two-byte sequence, but 0x28 is a plain "(" and cannot continue it.
        row("segment that is not UTF-8", false, "GET", "/api/appLogin/getRights/%C3%28", {}, {},
            400);
        row("missing media file", false, "GET", "/uploads/photos/none.png", {}, {}, 404);
    }

    // Sends each row as given and compares the status, then the body where the row names a text.
    // The network error that Qt sets for 4xx answers is of no interest here.
    void requestStatus() {
        QFETCH(bool, onTest);
        QFETCH(QByteArray, method);
        QFETCH(QString, path);
        QFETCH(QByteArray, body);
        QFETCH(QByteArray, contentType);
        QFETCH(int, status);
        QFETCH(QByteArray, bodyContains);
        const QString url = (onTest ? server_.testBase() : server_.officialBase()) + path;
        const Reply r = send(server_.caPath(), method, url, body, contentType);
        QCOMPARE(r.status, status);
        if (!bodyContains.isEmpty()) QVERIFY2(r.body.contains(bodyContains), r.body.constData());
    }

    void bulletinAndMinimumVersion() {
        const Reply board = get(api("/api/appLogin/getBoard"));
        QCOMPARE(board.status, 200);
        const Json entries = board.json();
        // The reply is an array even though it holds a single entry.
        QVERIFY(entries.is_array() && entries.size() == 1);
        const Json& e = entries[0];
        QVERIFY(!e.value("title", "").empty());
        // Both ends are anchored, so a time zone suffix or fractions of a second would fail.
        const QRegularExpression isoDateTime("^\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d$");
        QVERIFY(isoDateTime.match(QString::fromStdString(e.value("startDate", ""))).hasMatch());
        const QString content = QString::fromStdString(e.value("content", ""));
        // The link must be https, have no attribute besides href and contain plain text without
        // nested markup.
        const QRegularExpression link("<a href=\"https://[^\"]+\">[^<]+</a>");
        QVERIFY(content.contains(link));
        // One text for each language of the bulletin: Traditional Chinese, Simplified Chinese and
        // English.
        QVERIFY(content.contains(u"開課") && content.contains(u"开课") &&
                content.contains(u"Winter"));

        const Reply version = get(api("/api/appLogin/getMinVersion"));
        const Json v = version.json();
        // The whole body is a bare JSON number; a quoted "1.5" or an object around it would fail.
        QVERIFY2(v.is_number(), version.body.constData());
        QVERIFY(v.get<double>() > 0);
    }

    // Each row names one right that must be 1 and one that must be 0 for the status; an empty
    // denied name leaves out the second check.
    void rights_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("granted");
        QTest::addColumn<QString>("denied");
        QTest::newRow("reviewer") << 1 << "messageClass_inspect"
                                  << "";
        QTest::newRow("teacher") << 2 << "messageClass_post"
                                 << "messageClass_inspect";
        QTest::newRow("head teacher") << 3 << "messageSchool_post"
                                      << "whiteList";
        QTest::newRow("trial student") << 5 << "onLineSound"
                                       << "HOT";
        QTest::newRow("assistant") << 8 << "book"
                                   << "messageClass_view";
        QTest::newRow("student") << 9 << "OLT"
                                 << "messageClass_post";
    }

    void rights() {
        QFETCH(int, status);
        QFETCH(QString, granted);
        QFETCH(QString, denied);
        // The complete set of keys in the order the server sends them. A right added, removed or
        // moved on the server needs the same change here, since the lists are compared as a whole.
        static const QStringList keys =
            QString(
                "Id empStatus login status schedule onLineSound animSpeech animDancing "
                "animCoversation book OLT HOT gameType1 gameType2 gameType3 messageClass_post "
                "messageClass_view messageClass_reply messageClass_inspect messageClassVote_post "
                "messageClassVote_view messageClassVote_reply messageClassVote_inspect "
                "messageSchool_post messageSchool_view messageSchool_reply messageSchool_inspect "
                "messageSchoolVote_post messageSchoolVote_view messageSchoolVote_reply "
                "messageSchoolVote_inspect whiteList record_person record_class record_star "
                "score_add score_person score_class action_post action_view")
                .split(u' ');
        const Reply r = get(api("/api/appLogin/getRights/" + QString::number(status)));
        QCOMPARE(r.status, 200);
        const Json rights = r.json();
        QVERIFY(rights.is_object());
        QStringList got;
        for (const auto& [k, v] : rights.items()) {
            got << QString::fromStdString(k);
            QVERIFY2(v.is_number_integer(), k.c_str());
            // Flags are the integers 0 and 1; JSON true and false already fail the check above. Id
            // and empStatus are exempt because they are numbers of another kind.
            if (k != "Id" && k != "empStatus") QVERIFY2(v == 0 || v == 1, k.c_str());
        }
        QCOMPARE(got, keys);
        // The default -1 equals no status, granted or denied value, so a missing key fails like a
        // wrong one.
        QCOMPARE(rights.value("empStatus", -1), status);
        QCOMPARE(rights.value(granted.toStdString(), -1), 1);
        if (!denied.isEmpty()) QCOMPARE(rights.value(denied.toStdString(), -1), 0);
    }

    void counts_data() {
        // In each expected array the last number is the sum of the four before it, as in 2 + 3 + 1
        // + 1 = 7. Changing one count in a row means changing its total too.
        QTest::addColumn<QString>("path");
        QTest::addColumn<QByteArray>("expected");
        // Unread counts come from the messages of fixtures/messages.json.
        QTest::newRow("student, first course")
            << "/api/appMessage/unreadCount/TP01/C101/s1001" << QByteArray("[2,3,1,1,7]");
        QTest::newRow("student, second course: the school's items only")
            << "/api/appMessage/unreadCount/TP01/C205/s1001" << QByteArray("[0,0,1,1,2]");
        QTest::newRow("teacher") << "/api/appMessage/unreadCount/HC02/C301/t2001"
                                 << QByteArray("[1,1,1,0,3]");
        // Compared with the teacher's row for the same class, the second number falls from 1 to 0
        // for the survey already read, and the total from 3 to 2.
        QTest::newRow("student who read the survey")
            << "/api/appMessage/unreadCount/HC02/C301/s1002" << QByteArray("[1,0,1,0,2]");
        QTest::newRow("reviewer, awaiting review")
            << "/api/appMessage/uninspectMessage/TP01/C101/t2002/1" << QByteArray("[1,0,2,1,4]");
    }

    void counts() {
        QFETCH(QString, path);
        QFETCH(QByteArray, expected);
        const Reply r = get(api(path));
        QCOMPARE(r.status, 200);
        // Compares raw bytes, so the array must also be written without spaces or a trailing
        // newline.
        QCOMPARE(r.body, expected);
    }

    void photos_data() {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QByteArray>("magic"); // first bytes of the picture; empty: no photo
        // The first four bytes of the PNG signature. The hex escape ends by itself before "P",
        // which is not a hexadecimal digit.
        QTest::newRow("student with a PNG") << "s1001/9" << QByteArray("\x89PNG");
        QTest::newRow("teacher with a JPEG") << "t2001/3" << QByteArray("\xFF\xD8\xFF");
        QTest::newRow("student without photo") << "s1002/9" << QByteArray();
        QTest::newRow("student asked as teacher") << "s1001/3" << QByteArray();
    }

    // Follows the answer as the app would: first the photo's path, then the picture itself, whose
    // leading bytes and content type are checked.
    void photos() {
        QFETCH(QString, query);
        QFETCH(QByteArray, magic);
        const Reply r = get(api("/api/appLogin/getPhoto/" + query));
        QCOMPARE(r.status, 200);
        if (magic.isEmpty()) {
            // Having no photo is a normal answer with status 200; the quotes are part of the body,
            // which is a JSON string.
            QCOMPARE(r.body, QByteArray("\"no photo\""));
            return;
        }
        QVERIFY2(r.body.startsWith("\"/") && r.body.endsWith('"'), r.body.constData());
        // Removes the surrounding quotes: the 8 bytes "/a.png" with quotes give mid(1, 6), which
        // is /a.png. The rest is a path from the root of the official site.
        const Reply picture = get(api(QString::fromUtf8(r.body.mid(1, r.body.size() - 2))));
        QCOMPARE(picture.status, 200);
        QVERIFY(picture.body.startsWith(magic));
        QVERIFY(picture.contentType.startsWith("image/"));
    }

    void logTimeKeepsARunningTotalPerAccount() {
        // Reports seconds for an account and returns the new total, or -1 when the reply is not a
        // 200 with an object holding just an integer totalTime. Since -1 is no valid total, the
        // comparisons below fail on it.
        auto report = [this](const QString& base, const QString& account, int seconds) {
            const Reply r =
                get(base + "/api/applogin/setLogTime/" + account + "/" + QString::number(seconds));
            const Json j = r.json();
            return r.status == 200 && j.is_object() && j.size() == 1 &&
                           j.value("totalTime", Json()).is_number_integer()
                       ? j.value("totalTime", qint64(-1))
                       : qint64(-1);
        };
        // Reporting 0 seconds reads the total without changing it. The shared server may already
        // hold time from earlier, so later values are compared with this one and not with fixed
        // numbers.
        const qint64 first = report(server_.officialBase(), "s1001", 0);
        QVERIFY(first >= 0);
        QCOMPARE(report(server_.officialBase(), "s1001", 7), first + 7);
        // The total includes the 7 seconds just reported: first + 7 + 5 = first + 12.
        QCOMPARE(report(server_.officialBase(), "s1001", 5), first + 12);
        // This account starts from its own total, so time added to s1001 must not show up here.
        const qint64 other = report(server_.officialBase(), "s1002", 0);
        QCOMPARE(report(server_.officialBase(), "s1002", 2), other + 2);
        const qint64 testSite = report(server_.testBase(), "s9001", 0);
        QVERIFY(testSite >= 0);
        QCOMPARE(report(server_.testBase(), "s9001", 3), testSite + 3);
    }

    void portalPages() {
        const Reply home = send(server_.caPath(), "GET", server_.portalBase());
        QCOMPARE(home.status, 200);
        QVERIFY(home.contentType.startsWith("text/html"));
        const Reply faq = get(server_.portalBase() + "/faq.html");
        QCOMPARE(faq.status, 200);
        for (const char* text : {"Frequently asked questions", "常見問題", "常见问题"})
            QVERIFY2(faq.body.contains(text), text);
        // The same path answers 200 on the official site; the portal must not serve the API.
        QCOMPARE(get(server_.portalBase() + "/api/appLogin/getBoard").status, 404);
    }

    // Requests written byte by byte: what Qt's client never sends (it collapses "//" in paths,
    // other HTTP stacks do not), and garbage.
    void rawRequests_data() {
        // Each request ends with the blank line that closes the head, so the server can answer at
        // once without waiting for more input.
        QTest::addColumn<bool>("onTest");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("status");
        // The test base ends in a slash and the app adds "/api/...", so this site has to accept
        // the doubled slash. The next row shows that the official site does not.
        QTest::newRow("double slash on the test site")
            << true << QByteArray("GET //api/appLogin/getBoard HTTP/1.1\r\n\r\n") << 200;
        QTest::newRow("double slash on the official site")
            << false << QByteArray("GET //api/appLogin/getBoard HTTP/1.1\r\n\r\n") << 404;
        QTest::newRow("not HTTP") << false << QByteArray("HELLO\r\n\r\n") << 400;
        QTest::newRow("lower-case method") << false << QByteArray("get / HTTP/1.1\r\n\r\n") << 400;
        QTest::newRow("absolute target")
            << false << QByteArray("GET https://x/api/appLogin/getBoard HTTP/1.1\r\n\r\n") << 400;
        QTest::newRow("header without colon")
            << false << QByteArray("GET /uploads/a HTTP/1.1\r\nHost 1\r\n\r\n") << 400;
        // The digit at the start must not be enough: the whole value has to be a number.
        QTest::newRow("bad Content-Length")
            << false << QByteArray("POST /api/appLogin/ HTTP/1.1\r\nContent-Length: 1x\r\n\r\n")
            << 400;
        // No body follows, so the answer must come from the announced length alone.
        QTest::newRow("body larger than allowed")
            << false
            << QByteArray("POST /api/appLogin/ HTTP/1.1\r\nContent-Length: 999999999999\r\n\r\n")
            << 413;
        QTest::newRow("chunked body")
            << false
            << QByteArray("POST /api/appLogin/ HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n")
            << 501;
        QTest::newRow("header flood")
            << false << "GET / HTTP/1.1\r\nX: " + QByteArray(40000, 'a') + "\r\n\r\n"
            << 431;
        // "%2E" decodes to a dot, so after decoding this is the same climb out of the uploads
        // folder as in the next row, and both must end in 404.
        QTest::newRow("escaped dot segments")
            << false << QByteArray("GET /uploads/%2E%2E/%2E%2E/%2E%2E/etc/passwd HTTP/1.1\r\n\r\n")
            << 404;
        QTest::newRow("dot segments")
            << false << QByteArray("GET /uploads/../../../etc/passwd HTTP/1.1\r\n\r\n") << 404;
    }

    void rawRequests() {
        QFETCH(bool, onTest);
        QFETCH(QByteArray, bytes);
        QFETCH(int, status);
        QSslSocket socket;
        socket.setSslConfiguration(trustingOurCa(server_.caPath()));
        const QUrl base(onTest ? server_.testBase() : server_.officialBase());
        socket.connectToHostEncrypted(base.host(), quint16(base.port()));
        QVERIFY2(socket.waitForEncrypted(10000), qPrintable(socket.errorString()));
        socket.write(bytes);
        QByteArray answer;
        // Stops once the status line is complete, or when the connection closes or stays silent
        // for ten seconds.
        while (!answer.contains("\r\n") && socket.waitForReadyRead(10000))
            answer += socket.readAll();
        const QByteArray statusLine = answer.left(answer.indexOf("\r\n"));
        // "HTTP/1.1 404 Not Found" splits so that item 1 is "404". If no complete line came, the
        // line is empty, value(1) gives an empty array and toInt() gives 0, which no row expects.
        QCOMPARE(statusLine.split(' ').value(1).toInt(), status);
    }

    // A body over the server's limit is refused from its head, but the client is still sending:
    // the server reads the body away before it closes, so the client gets to read the answer
    // instead of a reset in the middle of its upload.
    void refusedBodyIsReadBeforeClosing() {
        // 104857601 bytes, one more than 100 MiB. If the server's limit changes, this has to
        // follow it.
        const qint64 length = 100 * 1024 * 1024 + 1;
        QSslSocket socket;
        socket.setSslConfiguration(trustingOurCa(server_.caPath()));
        const QUrl base(server_.officialBase());
        socket.connectToHostEncrypted(base.host(), quint16(base.port()));
        QVERIFY2(socket.waitForEncrypted(10000), qPrintable(socket.errorString()));
        socket.write("POST /api/appMessage/postMessage2 HTTP/1.1\r\nContent-Length: " +
                     QByteArray::number(length) + "\r\n\r\n");
        const QByteArray chunk(1024 * 1024, 'x');
        QByteArray answer;
        for (qint64 sent = 0; sent < length;) {
            // The loop sends 100 full chunks and then a last part of one byte, so exactly the
            // announced length goes out.
            const QByteArray part = chunk.left(int(std::min<qint64>(chunk.size(), length - sent)));
            QCOMPARE(socket.write(part), qint64(part.size()));
            sent += part.size();
            // write() only queues the data. Waiting while more than 4 MiB is unsent keeps the body
            // from piling up in memory and shows early if the server cuts the connection.
            while (socket.bytesToWrite() > 4 * chunk.size())
                QVERIFY2(socket.waitForBytesWritten(10000),
                         qPrintable(QStringLiteral("cut off after %1 bytes: %2")
                                        .arg(sent)
                                        .arg(socket.errorString())));
            // The answer may arrive while the upload is still going on, so it is collected along
            // the way.
            answer += socket.readAll();
        }
        while (socket.bytesToWrite() > 0)
            QVERIFY2(socket.waitForBytesWritten(10000), qPrintable(socket.errorString()));
        // Waits for the server to close the connection; ten seconds of silence end the loop too,
        // and then the state check at the end fails.
        while (socket.state() == QAbstractSocket::ConnectedState && socket.waitForReadyRead(10000))
            answer += socket.readAll();
        // Picks up bytes that arrived together with the close, after which the loop above no
        // longer runs.
        answer += socket.readAll();
        QVERIFY2(answer.startsWith("HTTP/1.1 413 "), answer.left(80).constData());
        // All of the body was taken before the server let go of the connection.
        QCOMPARE(socket.state(), QAbstractSocket::UnconnectedState);
    }

    // Keep-alive: a form post and a GET written back to back on one connection both get their
    // own answer, in order; the body length decides where the second request starts.
    void answersRequestsInOrderOnOneConnection() {
        const QByteArray body = "Account=s1002&Password=pass1002&type=Quorvel_info";
        // The length is taken from the body itself. If it were one byte off, the second request
        // would start in the wrong place and could not be understood.
        const QByteArray bytes =
            "POST /api/appLogin/ HTTP/1.1\r\nContent-Type: application/x-www-form-urlencoded\r\n"
            "Content-Length: " +
            QByteArray::number(body.size()) + "\r\n\r\n" + body +
            "GET /api/appLogin/getRights/9 HTTP/1.1\r\n\r\n";
        QSslSocket socket;
        socket.setSslConfiguration(trustingOurCa(server_.caPath()));
        const QUrl base(server_.officialBase());
        socket.connectToHostEncrypted(base.host(), quint16(base.port()));
        QVERIFY2(socket.waitForEncrypted(10000), qPrintable(socket.errorString()));
        socket.write(bytes);
        QByteArray answer;
        // Both conditions are needed. The login answer ends in "}" as well, so the brace alone
        // could stop too early, and the second status line may arrive before its body. A timeout
        // or close leaves the loop, and the check below then reports what came.
        while (answer.count("HTTP/1.1 200") < 2 || !answer.endsWith("}"))
            if (!socket.waitForReadyRead(10000))
                break;
            else
                answer += socket.readAll();
        const qsizetype login = answer.indexOf(kLoginOk);
        // This key belongs to the rights reply, so finding it after the login text proves the
        // order of the answers.
        const qsizetype rights = answer.indexOf("\"onLineSound\"");
        QVERIFY2(login > 0 && rights > login, answer.constData());
    }

    void certificates_data() {
        QTest::addColumn<QString>("certName");
        QTest::addColumn<int>("sslError"); // QSslError::SslError; NoError: trusted
        QTest::newRow("valid") << "server" << int(QSslError::NoError);
        QTest::newRow("other CA") << "untrusted"
                                  << int(QSslError::UnableToGetLocalIssuerCertificate);
        QTest::newRow("other host") << "wronghost" << int(QSslError::HostNameMismatch);
        QTest::newRow("expired") << "expired" << int(QSslError::CertificateExpired);
    }

    // Starts a separate server for each certificate and leaves the shared one alone. A good
    // certificate must give an answer without TLS errors; a bad one must stop the request at the
    // handshake for the stated reason.
    void certificates() {
        QFETCH(QString, certName);
        QFETCH(int, sslError);
        StandInServer other(certName);
        QVERIFY2(other.start(), qPrintable(other.errorString()));
        const Reply r =
            send(other.caPath(), "GET", other.officialBase() + "/api/appLogin/getBoard");
        if (sslError == QSslError::NoError) {
            QCOMPARE(r.status, 200);
            QVERIFY(r.sslErrors.isEmpty());
        } else {
            QCOMPARE(r.error, QNetworkReply::SslHandshakeFailedError);
            // Looks for the expected error among those reported, as Qt may list several for one
            // certificate.
            QVERIFY2(r.sslErrors.contains(QSslError::SslError(sslError)),
                     qPrintable(QStringLiteral("got %1 errors").arg(r.sslErrors.size())));
        }
    }
};

// Creates a QCoreApplication, which supplies the event handling that networking needs without
// requiring a display. The moc file is included below because the Q_OBJECT class is defined in
// this source file and not in a header.
QTEST_GUILESS_MAIN(TstSchoolServer)
#include "tst_school_server.moc"
