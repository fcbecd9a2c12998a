// The stand-in server's message endpoints over TLS: what they refuse, and the state that
// mark-read, survey answers and replies change.
#include "StandInServer.h"
#include "Wait.h"
#include "app/JsonNode.h"
#include "app/RequestLayer.h"
#include "platform/Platform.h"

using namespace zuvo;

// Sends raw GET, form and JSON requests straight to the server and checks the parsed replies, with
// no screens in between. The tests build a body with list, vote or replyForm and pass it to get,
// form or json, which block in run until the reply is in. One server and one adapter serve the
// whole class and are never reset, so a stored vote, read mark or reply stays for the functions
// below it, which Qt Test runs in declaration order. The refusals come first and must store
// nothing, or the later success cases would start from changed state.
class TstMessageRoutes : public QObject {
    Q_OBJECT
    StandInServer server;
    QtHttp http;
    FakeLog log;

    // The three request helpers join the path to the server's base without adding a slash, so the
    // paths in this class start with one.
    Reply get(const QString& path) {
        Request r;
        r.url = server.officialBase() + path;
        return run(http, r);
    }
    Reply form(const QString& path, const Form& f) {
        Request r;
        r.kind = RequestKind::FormPost;
        r.url = server.officialBase() + path;
        r.form = f.parts();
        return run(http, r);
    }
    // The body is passed on as given, so a refusal row can send broken JSON such as {oops the same
    // way a real vote is sent.
    Reply json(const QString& path, const QByteArray& body) {
        Request r;
        r.kind = RequestKind::JsonPost;
        r.url = server.officialBase() + path;
        r.json = body;
        return run(http, r);
    }
    // Asks as student s1001 of school TP01. Kind 0 gives the class list, which starts with 501,
    // and kind 1 the school list, which starts with 601.
    Form list(const char* kind, const char* cls = "C101") {
        return Form()
            .add("BranchCode", "TP01")
            .add("ClassCode", cls)
            .add("kind", kind)
            .add("userId", "s1001");
    }
    // Builds the survey body by hand, one object per chosen option, all under one user.
    // vote({5121, 5124}) gives two objects with a comma between them, since first is cleared after
    // the first round. The option id is written as a bare number; the refusals table sends the
    // same kind of id in quotes and expects 400.
    static QByteArray vote(std::initializer_list<int> options, const char* user = "s1001") {
        QByteArray out = R"({"surveyOptions":[)";
        bool first = true;
        for (int o : options) {
            out += (first ? "" : ",") +
                   QStringLiteral(R"({"Id":0,"optionId":%1,"userId":"%2","userName":"Tom Wang"})")
                       .arg(o)
                       .arg(QLatin1String(user))
                       .toUtf8();
            first = false;
        }
        return out + "]}";
    }
    // A replayId of 0 adds a new reply to the item itself; the id of an existing reply puts the
    // text under that reply instead. repliesJoinTheThread uses both, the second with an id read
    // back from the server.
    static Form replyForm(const char* messageId, const char* content, const char* replayId) {
        return Form()
            .add("messageId", messageId)
            .add("userName", "Tom Wang")
            .add("userId", "s1001")
            .add("content", content)
            .add("replayId", replayId)
            .add("empStatus", "9");
    }

  private slots:
    // Runs once before the tests; if a check fails here, Qt Test runs none of them. Requests use
    // the http member directly and not the installed platform, which gets only a log.
    void initTestCase() {
        Platform p;
        p.log = &log;
        installPlatform(p);
        QVERIFY2(server.start(), qPrintable(server.errorString()));
        QVERIFY(http.addTrustedCa(server.caPath()));
    }

    // Each row is one call the server must turn down, with the exact status expected. The body is
    // used only for calls 1 and 2, so the GET rows leave it empty.
    void refusals_data() {
        QTest::addColumn<int>("call"); // 0 GET, 1 form post, 2 JSON post
        QTest::addColumn<QString>("path");
        QTest::addColumn<QByteArray>("body"); // JSON, or form fields "a=1&b=2"
        QTest::addColumn<int>("status");
        QTest::newRow("list without fields")
            << 1 << "/api/appMessage/getMessagesForStudent" << QByteArray("") << 400;
        QTest::newRow("list of another class")
            << 1 << "/api/appMessage/getMessagesForStudent"
            << QByteArray("BranchCode=TP01&ClassCode=C999&kind=0&userId=s1001") << 404;
        QTest::newRow("list of kind 2")
            << 1 << "/api/appMessage/getMessagesForStudent"
            << QByteArray("BranchCode=TP01&ClassCode=C101&kind=2&userId=s1001") << 400;
        QTest::newRow("detail of an unknown item")
            << 0 << "/api/appMessage/getMessageDetail/4242" << QByteArray() << 404;
        QTest::newRow("detail id not a number")
            << 0 << "/api/appMessage/getMessageDetail/abc" << QByteArray() << 400;
        QTest::newRow("mark read, unknown account")
            << 0 << "/api/appMessage/addMessageCheck/501/nobody/X" << QByteArray() << 404;
        QTest::newRow("answer that is not JSON")
            << 2 << "/api/appMessage/setSurvey" << QByteArray("{oops") << 400;
        QTest::newRow("answer without options")
            << 2 << "/api/appMessage/setSurvey" << QByteArray(R"({"surveyOptions":[]})") << 400;
        QTest::newRow("answer with a text option id")
            << 2 << "/api/appMessage/setSurvey"
            << QByteArray(
                   R"({"surveyOptions":[{"Id":0,"optionId":"5111","userId":"s1001","userName":"T"}]})")
            << 400;
        QTest::newRow("unknown option") << 2 << "/api/appMessage/setSurvey" << vote({999}) << 404;
        // Both options belong to survey 511. The refusal must leave no vote behind, because
        // surveyAnswerIsKeptOnce later answers 511 as the same student and expects that to
        // succeed.
        QTest::newRow("two choices on a one-choice survey")
            << 2 << "/api/appMessage/setSurvey" << vote({5111, 5113}) << 400;
        // 409 stands for a survey that exists but cannot take this vote now; a second answer to an
        // answered survey gets it too.
        QTest::newRow("ended survey") << 2 << "/api/appMessage/setSurvey" << vote({5141}) << 409;
        QTest::newRow("survey not started")
            << 2 << "/api/appMessage/setSurvey" << vote({5131}) << 409;
        QTest::newRow("survey of another school")
            << 2 << "/api/appMessage/setSurvey" << vote({7111}) << 403;
        QTest::newRow("reply without content field")
            << 1 << "/api/appMessage/addReply"
            << QByteArray("messageId=501&userName=T&userId=s1001&replayId=0&empStatus=9") << 400;
        // The content field is present here but decodes from %20 to a single space, so blank text
        // has to count as empty. The row before leaves the field out altogether.
        QTest::newRow("empty reply")
            << 1 << "/api/appMessage/addReply"
            << QByteArray(
                   "messageId=501&userName=T&userId=s1001&content=%20&replayId=0&empStatus=9")
            << 400;
        // Item 512 refuses replies yet still takes votes, as surveyAnswerIsKeptOnce shows, so the
        // two limits are separate.
        QTest::newRow("reply to a closed item")
            << 1 << "/api/appMessage/addReply"
            << QByteArray("messageId=512&userName=T&userId=s1001&content=hi&replayId=0&empStatus=9")
            << 403;
        QTest::newRow("answer to an unknown reply")
            << 1 << "/api/appMessage/addReply"
            << QByteArray(
                   "messageId=501&userName=T&userId=s1001&content=hi&replayId=77777&empStatus=9")
            << 404;
        QTest::newRow("message id not a number")
            << 1 << "/api/appMessage/addReply"
            << QByteArray("messageId=x&userName=T&userId=s1001&content=hi&replayId=0&empStatus=9")
            << 400;
    }

    void refusals() {
        QFETCH(int, call);
        QFETCH(QString, path);
        QFETCH(QByteArray, body);
        QFETCH(int, status);
        Reply r;
        if (call == 0)
            r = get(path);
        else if (call == 2)
            r = json(path, body);
        else {
            Form f;
            // Splitting an empty body still yields one empty piece. The check below drops it, so
            // the row without fields posts a form with none.
            for (const QByteArray& pair : body.split('&'))
                if (!pair.isEmpty()) {
                    // kv.value(1) gives an empty value when a pair has no equals sign, instead of
                    // reading past the end of the list. A value that itself holds an equals sign
                    // would be cut there, so a row must write it as %3D.
                    const QList<QByteArray> kv = pair.split('=');
                    f.add(QString::fromUtf8(kv[0]), QUrl::fromPercentEncoding(kv.value(1)));
                }
            r = form(path, f);
        }
        // An HTTP error has to show both ways: the status stays readable and failed is set.
        // Checking failed alone would also pass for a request that never got a reply.
        QCOMPARE(r.status, status);
        QVERIFY(r.failed);
    }

    void listShapeAndOrder() {
        const Reply r = form("/api/appMessage/getMessagesForStudent", list("0"));
        QVERIFY2(!r.failed, qPrintable(r.error));
        const JsonNode l = JsonNode::parse(r.text());
        // Only a lower bound, so extra class posts do not break the test, while an empty list
        // stops here before its first entry is read.
        QVERIFY(l.count() >= 6);
        // Pinned first; declined posts are not listed; "type" is a number, the others text.
        QCOMPARE(l[0]["Id"].text(), QStringLiteral("501"));
        QVERIFY(l[0]["up"] == "1");
        QVERIFY(l[0]["title"].text().startsWith(QStringLiteral("  ")));
        for (int i = 0; i < l.count(); ++i) {
            QVERIFY(l[i]["Id"].text() != QLatin1String("504"));
            QVERIFY(l[i]["type"] == 0 || l[i]["type"] == 1);
            QVERIFY(l[i]["content"].isString());
        }
        // The raw reply carries an escaped line break in one title.
        QVERIFY(r.text().contains(QStringLiteral("Song of the week:\\n Good Morning")));
        const JsonNode school =
            JsonNode::parse(form("/api/appMessage/getMessagesForStudent", list("1")).text());
        QCOMPARE(school[0]["Id"].text(), QStringLiteral("601"));
    }

    void markReadChangesListAndCounts() {
        const QString counts = "/api/appMessage/unreadCount/TP01/C101/s1001";
        const JsonNode before = JsonNode::parse(get(counts).text());
        // The list carries the read mark in the field named content, as the text 0 or 1. An id
        // that is not listed gives a null string, which matches neither, so a vanished post fails
        // the comparison.
        auto readMark = [this](const char* id) {
            const JsonNode l =
                JsonNode::parse(form("/api/appMessage/getMessagesForStudent", list("0")).text());
            for (int i = 0; i < l.count(); ++i)
                if (l[i]["Id"].text() == QLatin1String(id)) return l[i]["content"].text();
            return QString();
        };
        QCOMPARE(readMark("502"), QStringLiteral("0"));
        QVERIFY(!get("/api/appMessage/addMessageCheck/502/s1001/Tom%20Wang").failed);
        QVERIFY(!get("/api/appMessage/addMessageCheck/502/s1001/Tom%20Wang")
                     .failed); // twice counts once
        QCOMPARE(readMark("502"), QStringLiteral("1"));
        const JsonNode after = JsonNode::parse(get(counts).text());
        // The post is counted in entry 0 and again in entry 4, so both must fall by exactly one
        // although the mark was sent twice.
        QCOMPARE(after[0].toInt(), before[0].toInt() - 1);
        QCOMPARE(after[4].toInt(), before[4].toInt() - 1);
        // Another student's read state is their own.
        QCOMPARE(
            JsonNode::parse(get("/api/appMessage/unreadCount/HC02/C301/s1002").text())[4].toInt(),
            2);
    }

    void surveyAnswerIsKeptOnce() {
        const Reply r = json("/api/appMessage/setSurvey", vote({5113}));
        QVERIFY2(!r.failed, qPrintable(r.text()));
        // Entries follow the order of the options: 5113 shows up at index 2 here, and further down
        // 5121 and 5124 show up at 0 and 3.
        const JsonNode votes = JsonNode::parse(get("/api/appMessage/getSurveyList/511").text());
        QCOMPARE(votes.count(), 3);
        QCOMPARE(votes[2]["survey"][0]["userId"].text(), QStringLiteral("s1001"));
        QCOMPARE(votes[1]["survey"][0]["userId"].text(),
                 QStringLiteral("s1003")); // the fixture's vote stays
        // This is another option than the first vote, so the server must refuse a change of mind
        // and not just an exact repeat.
        QCOMPARE(json("/api/appMessage/setSurvey", vote({5111})).status, 409);
        // Several choices where the survey allows them.
        QVERIFY(!json("/api/appMessage/setSurvey", vote({5121, 5124})).failed);
        const JsonNode multi = JsonNode::parse(get("/api/appMessage/getSurveyList/512").text());
        QCOMPARE(multi[0]["survey"].count(), 1);
        QCOMPARE(multi[3]["survey"].count(), 1);
    }

    void repliesJoinTheThread() {
        QVERIFY(
            !form("/api/appMessage/addReply", replyForm("501", "New question 新問題", "0")).failed);
        JsonNode d = JsonNode::parse(get("/api/appMessage/getMessageDetail/501").text());
        const JsonNode replys = d[0]["replys"];
        const JsonNode mine = replys[replys.count() - 1];
        QCOMPARE(mine["content"].text(), QStringLiteral("New question 新問題"));
        QVERIFY(mine["empStatus"] == 9);
        const QString id = mine["Id"].text();
        QVERIFY(id.toInt() > 9003);
        QVERIFY(!form("/api/appMessage/addReply",
                      replyForm("501", "Follow-up", id.toUtf8().constData()))
                     .failed);
        d = JsonNode::parse(get("/api/appMessage/getMessageDetail/501").text());
        // The index comes from the first fetch, so it still points at the parent reply after the
        // second post; the follow-up must sit in that reply's nextReply.
        const JsonNode again = d[0]["replys"][replys.count() - 1];
        QCOMPARE(again["nextReply"][0]["content"].text(), QStringLiteral("Follow-up"));
    }
};

QTEST_MAIN(TstMessageRoutes)
#include "tst_message_routes.moc"
