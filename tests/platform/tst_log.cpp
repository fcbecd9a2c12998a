// Log messages never carry an address's query: test links hold the password there.
#include "platform/qt/QtLog.h"
#include <QtTest>

using namespace zuvo;

class TstLog : public QObject {
    Q_OBJECT
  private slots:
    void redact_data() {
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("expected");
        QTest::newRow("query dropped")
            << "Unable to open https://olt.example/test.aspx?sid=s1001&spw=secret now"
            << "Unable to open https://olt.example/test.aspx?… now";
        QTest::newRow("fragment dropped") << "x http://a.example/p#spw=secret"
                                          << "x http://a.example/p?…";
        QTest::newRow("quoted address") << "open \"https://a.example/?spw=secret\" failed"
                                        << "open \"https://a.example/?…\" failed";
        QTest::newRow("two addresses") << "https://a.example/?k=1 and https://b.example/x?k=2"
                                       << "https://a.example/?… and https://b.example/x?…";
        QTest::newRow("no query kept whole") << "GET https://a.example/api/x/1"
                                             << "GET https://a.example/api/x/1";
        QTest::newRow("plain text kept") << "no address? here # either"
                                         << "no address? here # either";
    }
    void redact() {
        QFETCH(QString, message);
        QFETCH(QString, expected);
        QCOMPARE(QtLog::redact(message), expected);
    }
};

QTEST_GUILESS_MAIN(TstLog)
#include "tst_log.moc"
