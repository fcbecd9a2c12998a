// The stand-in server's composer endpoints over TLS: what they refuse, the review rule, and
// the uploaded files they serve back.
#include "StandInServer.h"
#include "Wait.h"
#include "app/JsonNode.h"
#include "app/RequestLayer.h"
#include "platform/Platform.h"
#include <QTemporaryDir>

using namespace zuvo;

// One server is started in initTestCase and shared by all the slots, so posts made by one test are
// still there for the next. Tests therefore find their own message by the Id in the reply, or by a
// fixed Id of the sample data, and not by its place in a list.
class TstComposeRoutes : public QObject {
    Q_OBJECT
    StandInServer server;
    QtHttp http;
    // A member because the installed platform keeps a pointer to it: the Platform in initTestCase
    // is a local, but the log has to last as long as requests are made.
    FakeLog log;
    QTemporaryDir dir;

    Reply get(const QString& path) {
        Request r;
        r.url = server.officialBase() + path;
        return run(http, r);
    }
    // An uploaded file served back, fetched as the app fetches a document (not as a reply text,
    // which has a much smaller limit).
    Reply download(const QString& path) {
        Request r;
        r.kind = RequestKind::File;
        r.url = server.officialBase() + path;
        return run(http, r);
    }
    Reply post(const QString& endpoint, const QList<FormPart>& parts) {
        Request r;
        r.kind = RequestKind::FormPost;
        r.url = server.officialBase() + QStringLiteral("/api/appMessage/") + endpoint;
        r.form = parts;
        return run(http, r);
    }
    static FormPart text(const QString& name, const QString& value) {
        FormPart p;
        p.name = name;
        p.value = value;
        return p;
    }
    // The part gets a neutral name and MIME type, such as fileUpload.dat, so the file's extension
    // is told by the fileType field of the record sent with it.
    FormPart file(const QString& name, const QString& path) {
        FormPart p;
        p.name = name;
        p.isFile = true;
        p.fileName = name + QStringLiteral(".dat");
        p.mimeType = QStringLiteral("application/octet-stream");
        p.filePath = path;
        return p;
    }
    // A class message of `user` with `status` as employee status.
    static QString record(
        const char* user = "t2001", int status = 2, const char* fileType = "",
        const char* excepts =
            R"([{"options":[],"Id":0,"messageId":0,"targetId":"s1001","userName":"Tom Wang"}])") {
        // The order of the keys is part of what the server checks, so keep it when editing this
        // text. The tests also search it for exact pieces to replace. The last two values go in
        // through one arg() call, which fills %3 and %4 in a single pass.
        return QStringLiteral(
                   R"({"mainMessage":{"Id":0,"userName":"T","userId":"%1","BranchCode":"TP01","ClassCode":"C101","kind":0,"type":0,"title":"Hello","content":"Text","filePath":"","uploadName":"a.pdf","up":0,"reply":1,"isSingle":0},"options":[],"excepts":%4,"filePath":"","fileUpload":[],"fileType":"%3","startDate":"2026/12/01","endDate":"2026/12/09","surveyStartDate":"","surveyEndDate":"","empStatus":%2})")
            .arg(QLatin1String(user))
            .arg(status)
            .arg(QLatin1String(fileType), QLatin1String(excepts));
    }

  private slots:
    // A failed check here makes Qt Test skip the other slots. The platform comes first so that the
    // log is in place before any request, and the server's own CA has to be added before the
    // adapter will accept its certificate.
    void initTestCase() {
        Platform p;
        p.log = &log;
        installPlatform(p);
        QVERIFY2(server.start(), qPrintable(server.errorString()));
        QVERIFY(http.addTrustedCa(server.caPath()));
        QVERIFY(dir.isValid());
    }

    // Each changed record starts from one the server would take and breaks a single rule, so the
    // status can be put down to that rule. A search text that no longer matches record() would
    // leave the record valid, and the row would then fail.
    void refusals_data() {
        QTest::addColumn<QString>("postData");
        QTest::addColumn<int>("status");
        QTest::newRow("not JSON") << "{mainMessage" << 400;
        // Two steps move "options" behind "excepts": the first takes it away, the second puts it
        // back before the outer "filePath". The fields and their values stay the same and only the
        // order differs.
        QTest::newRow("fields out of order")
            << record()
                   .replace(QStringLiteral(R"("options":[],"excepts")"),
                            QStringLiteral(R"("excepts")"))
                   .replace(QStringLiteral(R"("filePath":"","fileUpload")"),
                            QStringLiteral(R"("options":[],"filePath":"","fileUpload")"))
            << 400;
        QTest::newRow("a date key in mainMessage")
            << record().replace(QStringLiteral(R"("isSingle":0})"),
                                QStringLiteral(R"("isSingle":0,"startDate":""})"))
            << 400;
        // Matches mainMessage alone: the Id inside "excepts" follows "options" and not an opening
        // brace.
        QTest::newRow("Id as text")
            << record().replace(QStringLiteral(R"({"Id":0,)"), QStringLiteral(R"({"Id":"0",)"))
            << 400;
        // The first day stays 2026/12/01, so an end of 2026/11/09 lies before it.
        QTest::newRow("last day before the first")
            << record().replace(QStringLiteral("2026/12/09"), QStringLiteral("2026/11/09")) << 400;
        QTest::newRow("class post to nobody") << record("t2001", 2, "", "[]") << 400;
        // The record itself is well formed here, so the answer is 403 for the sender and not 400
        // for the content.
        QTest::newRow("a student posting") << record("s1001") << 403;
        QTest::newRow("file type without its part") << record("t2001", 2, ".pdf") << 400;
    }
    void refusals() {
        QFETCH(QString, postData);
        QFETCH(int, status);
        QCOMPARE(post(QStringLiteral("postMessage2"), {text(QStringLiteral("PostData"), postData)})
                     .status,
                 status);
    }

    // Pins the limit to the byte: 50 * 1024 * 1024 = 52428800 is taken and 52428801 is refused
    // with 413. Both posts use the same record, so the size is the one thing that decides.
    void fileLimitIsFiftyMebibytes() {
        const QString at = dir.filePath(QStringLiteral("at-limit.bin"));
        const QString over = dir.filePath(QStringLiteral("over.bin"));
        // resize() sets the length without the test having to write the content. Each file is
        // closed at the end of its turn, before the upload opens it.
        for (const auto& [path, size] :
             {std::pair{at, qint64(52428800)}, std::pair{over, qint64(52428801)}}) {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            QVERIFY(f.resize(size));
        }
        const QString rec = record("t2001", 3, ".mp4");
        const Reply refused =
            post(QStringLiteral("postMessage2"),
                 {file(QStringLiteral("fileUpload"), over), text(QStringLiteral("PostData"), rec)});
        QVERIFY2(
            refused.status == 413,
            qPrintable(QStringLiteral("status %1: %2").arg(refused.status).arg(refused.error)));
        const Reply ok =
            post(QStringLiteral("postMessage2"),
                 {file(QStringLiteral("fileUpload"), at), text(QStringLiteral("PostData"), rec)});
        QVERIFY2(!ok.failed, qPrintable(ok.error));
        const qint64 id = JsonNode::parse(ok.text())["mainMessage"]["Id"].toInt();
        // The detail reply is an array, and the message sits under "main" in its first element.
        // Its filePath is the server's path for the stored file, which can be put straight behind
        // the base address.
        const JsonNode main = JsonNode::parse(
            get(QStringLiteral("/api/appMessage/getMessageDetail/%1").arg(id)).text())[0]["main"];
        const Reply file = download(main["filePath"].text());
        QVERIFY2(!file.failed, qPrintable(file.error));
        QCOMPARE(file.bytes.size(), qsizetype(52428800));
    }

    // The first two rows use the same teacher, so only the employee status sent in the record
    // makes the difference: 2 leaves the post at status 0, awaiting approval, and 3 publishes it
    // with status 2.
    void reviewRule_data() {
        QTest::addColumn<QString>("user");
        QTest::addColumn<int>("empStatus");
        QTest::addColumn<int>("published");
        QTest::newRow("status 2 teacher: review") << "t2001" << 2 << 0;
        QTest::newRow("status 3 teacher: at once") << "t2001" << 3 << 2;
        QTest::newRow("reviewer: at once") << "t2002" << 1 << 2;
    }
    void reviewRule() {
        QFETCH(QString, user);
        QFETCH(int, empStatus);
        QFETCH(int, published);
        // The temporary Latin-1 array lives until the end of the whole statement, so the pointer
        // stays valid while record() copies from it.
        const Reply r = post(
            QStringLiteral("postMessage2"),
            {text(QStringLiteral("PostData"), record(user.toLatin1().constData(), empStatus))});
        QVERIFY2(!r.failed, qPrintable(r.error + r.text()));
        const JsonNode main = JsonNode::parse(r.text())["mainMessage"];
        QCOMPARE(main["status"].toInt(), qint64(published));
        // Asks for the message again, to see that the status in the reply is also the one that was
        // stored.
        const JsonNode detail = JsonNode::parse(
            get(QStringLiteral("/api/appMessage/getMessageDetail/%1").arg(main["Id"].toInt()))
                .text())[0]["main"];
        QCOMPARE(detail["status"].text(), QString::number(published));
    }

    // A correction keeps the attachment unless told otherwise, and may only come from its sender.
    void correction() {
        const QString pdf = dir.filePath(QStringLiteral("a.pdf"));
        QFile f(pdf);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("%PDF-1.4 first");
        f.close();
        const Reply made = post(QStringLiteral("postMessage2"),
                                {file(QStringLiteral("fileUpload"), pdf),
                                 text(QStringLiteral("PostData"), record("t2001", 2, ".pdf"))});
        const qint64 id = JsonNode::parse(made.text())["mainMessage"]["Id"].toInt();
        // A failed post has no Id in its reply; stopping here keeps the edits below from going to
        // message 0.
        QVERIFY(id > 0);
        // Turns the record of a new post into a correction by putting the real Id in place of the
        // 0 in mainMessage. No file part is sent, so what happens to the attachment depends on
        // fileType alone.
        auto edit = [&](const char* user, const char* fileType) {
            QString rec = record(user, 2, fileType);
            rec.replace(QStringLiteral(R"({"Id":0,)"), QStringLiteral(R"({"Id":%1,)").arg(id));
            return post(QStringLiteral("editMessage2"), {text(QStringLiteral("PostData"), rec)});
        };
        // Fetches the message on each call, so it shows what the server holds after the edit just
        // made.
        auto filePath = [&] {
            return JsonNode::parse(
                       get(QStringLiteral("/api/appMessage/getMessageDetail/%1").arg(id))
                           .text())[0]["main"]["filePath"]
                .text();
        };
        const QString before = filePath();
        QVERIFY(before.startsWith(QStringLiteral("/posted/")));
        QCOMPARE(edit("t2003", "").status, 403);
        QVERIFY(!edit("t2001", "").failed);
        QCOMPARE(filePath(), before);
        // Here fileType carries an instruction in place of an extension: "delete" removes the
        // attachment, whereas the empty text above kept it.
        QVERIFY(!edit("t2001", "delete").failed);
        QCOMPARE(filePath(), QString());
    }

    // A declined survey of the sample data corrected: one option kept, one added, one dropped.
    void surveyCorrection() {
        // The option Ids say what is to happen: 5161 names an option the survey already has, 0
        // asks for a new one, and an option that is left out is dropped. The pieces join into one
        // JSON text, so the commas at their ends and the order of the keys matter.
        const QString rec = QStringLiteral(
            R"({"mainMessage":{"Id":516,"userName":"Grace Lin","userId":"t2001","BranchCode":"TP01","ClassCode":"C101","kind":0,"type":1,"title":"Snacks","content":"Pick one","filePath":"","uploadName":"","up":0,"reply":1,"isSingle":1},)"
            R"("options":[{"option":{"Id":5161,"messageId":0,"filePath":"","title":"Fruit"},"filePath":"","fileUpload":[],"fileType":""},)"
            R"({"option":{"Id":0,"messageId":0,"filePath":"","title":"Chips"},"filePath":"","fileUpload":[],"fileType":""}],)"
            R"("excepts":[{"options":[],"Id":0,"messageId":0,"targetId":"s1001","userName":"Tom Wang"}],)"
            R"("filePath":"","fileUpload":[],"fileType":"","startDate":"2026/12/01","endDate":"2026/12/30","surveyStartDate":"2026/12/02","surveyEndDate":"2026/12/09","empStatus":2})");
        const Reply r =
            post(QStringLiteral("editMessage2"), {text(QStringLiteral("PostData"), rec)});
        QVERIFY2(!r.failed, qPrintable(r.error + QLatin1Char(' ') + r.text()));
        const JsonNode d =
            JsonNode::parse(get(QStringLiteral("/api/appMessage/getMessageDetail/516")).text())[0];
        QCOMPARE(d["main"]["title"].text(), QStringLiteral("Snacks"));
        // A count of 2 shows that the left-out option is gone, and the Id 5161 that the kept one
        // was not created anew.
        QCOMPARE(d["options"].count(), 2);
        QCOMPARE(d["options"][0]["Id"].toInt(), 5161);
        QCOMPARE(d["options"][1]["title"].text(), QStringLiteral("Chips"));
    }
};

QTEST_MAIN(TstComposeRoutes)
#include "tst_compose_routes.moc"
