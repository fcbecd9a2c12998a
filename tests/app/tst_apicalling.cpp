// The shared GET requester: callbacks only on success, one live instance, no late callbacks.
#include "testsupport/CoreTestPlatform.h"
#include <QTest>

using namespace zuvo;

// Runs the shared GET requester against a fake HTTP layer: a test sends through tp->api, inspects
// what was sent, then hands over the reply itself by index or by path. The platform is rebuilt
// around each test, so request counts and log lines start afresh. The declaration lets FakeReply
// serve as a column type in the data table.
Q_DECLARE_METATYPE(zuvo::FakeReply)

class TestApiCalling : public QObject {
    Q_OBJECT
    std::unique_ptr<CoreTestPlatform> tp;

  private slots:
    void init() { tp = std::make_unique<CoreTestPlatform>(); }
    void cleanup() { tp.reset(); }

    void callsBackOnlyOnSuccess_data() {
        QTest::addColumn<FakeReply>("reply");
        QTest::addColumn<bool>("called");
        QTest::addColumn<QString>("logged");
        QTest::newRow("200") << FakeReply::json(R"({"ok":1})") << true << "";
        QTest::newRow("404") << FakeReply::error(404) << false << "404";
        QTest::newRow("500") << FakeReply::error(500) << false << "500";
        QTest::newRow("no connection")
            << FakeReply::noConnection() << false << "Connection refused";
    }
    void callsBackOnlyOnSuccess() {
        QFETCH(FakeReply, reply);
        QFETCH(bool, called);
        QFETCH(QString, logged);
        int calls = 0;
        QString text;
        tp->api->Get("https://api.test/api/x/王 明", [&](const Reply& r) {
            ++calls;
            text = r.text();
        });
        QCOMPARE(tp->http.count(), 1);
        QCOMPARE(tp->http.sent()[0].method, QByteArray("GET"));
        // The space becomes %20 and each Chinese character its three UTF-8 bytes: 王 is E7 8E 8B, 明
        // is E6 98 8E.
        QCOMPARE(tp->http.sent()[0].url, QString("https://api.test/api/x/%E7%8E%8B%20%E6%98%8E"));
        // Taken after the request went out, so only what handling the reply logs is counted: an
        // error must add exactly one line.
        const int linesBefore = tp->log.lines.size();
        QVERIFY(tp->http.reply(0, reply));
        QCOMPARE(calls, called ? 1 : 0);
        if (called) QCOMPARE(text, QString(reply.body));
        if (!logged.isEmpty()) {
            QCOMPARE(tp->log.lines.size(), linesBefore + 1);
            QVERIFY2(tp->log.lines.last().text.contains(logged), qPrintable(tp->log.all()));
        }
    }

    void firstInstanceStaysUntilGone() {
        apiCalling* first = tp->api;
        QCOMPARE(apiCalling::instance(), first);
        auto* second = new apiCalling;
        QCOMPARE(apiCalling::instance(), first);
        // Deleted by hand here, so tp->api is nulled to leave the platform no pointer to a freed
        // object.
        delete first;
        tp->api = nullptr;
        // The one created earlier does not take over; the next one to come into being does.
        QVERIFY(apiCalling::instance() != second);
        auto* third = new apiCalling;
        QCOMPARE(apiCalling::instance(), third);
        // Deleting an instance that is not the current one must leave the current one in place.
        delete second;
        QCOMPARE(apiCalling::instance(), third);
        delete third;
        QCOMPARE(apiCalling::instance(), nullptr);
    }

    void noCallbackForDestroyedContext() {
        auto* screen = new QObject;
        int calls = 0;
        tp->api->Get(
            "https://api.test/api/x", [&](const Reply&) { ++calls; }, screen);
        // The context goes while the request is still waiting, so the reply below arrives with
        // nobody left to call.
        delete screen;
        tp->http.reply(0, FakeReply::json("{}"));
        QCOMPARE(calls, 0);
    }

    void noCallbackForDestroyedRequester() {
        int calls = 0;
        tp->api->Get("https://api.test/api/x", [&](const Reply&) { ++calls; });
        delete tp->api;
        tp->api = nullptr;
        // Here the reply must also be refused: false means it was not delivered at all.
        QVERIFY(!tp->http.reply(0, FakeReply::json("{}")));
        QCOMPARE(calls, 0);
    }

    void repliesInAnyOrder() {
        QStringList got;
        tp->api->Get("https://api.test/api/a", [&](const Reply& r) { got << r.text(); });
        tp->api->Get("https://api.test/api/b", [&](const Reply& r) { got << r.text(); });
        // The second request is answered first; `got` records arrival, hence B before A.
        QVERIFY(tp->http.replyTo("/api/b", FakeReply::text("B")));
        QVERIFY(tp->http.replyTo("/api/a", FakeReply::text("A")));
        QCOMPARE(got, QStringList({"B", "A"}));
    }
};

QTEST_MAIN(TestApiCalling)
#include "tst_apicalling.moc"
