// Log messages never carry an address's query: test links hold the password there.
#include "platform/qt/QtLog.h"
#include <QTemporaryDir>
#include <QtTest>
#include <cstdio>

// Stands in for Qt's own categories: its name starts with "qt.", and outputs() expects its lines
// on the terminal only with verbose or qtRulesSet.
Q_LOGGING_CATEGORY(qtChatter, "qt.multimedia.test")

using namespace zuvo;

class TstLog : public QObject {
    Q_OBJECT
  private slots:
    // The cut runs from the first "?" or "#" of an address to the next space or quote, and "?…"
    // takes its place, for a fragment too. The text after the address survives, so a second
    // address in the same message is handled as well. Outside an address both characters are left
    // alone.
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

    // Every line reaches the log file; the terminal hears only what was asked for.
    void outputs_data() {
        QTest::addColumn<bool>("verbose");
        QTest::addColumn<bool>("qtRules");
        QTest::addColumn<QStringList>("terminal");
        // The terminal column lists the exact lines in order. A notice is heard in every row,
        // while the app's own line needs verbose.
        QTest::newRow("quiet") << false << false << QStringList{"Zuvo: a notice"};
        QTest::newRow("verbose") << true << false
                                 << QStringList{"zuvo: app line", "qt.multimedia.test: qt line",
                                                "Zuvo: a notice"};
        QTest::newRow("developer rules")
            << false << true << QStringList{"qt.multimedia.test: qt line", "Zuvo: a notice"};
    }
    void outputs() {
        QFETCH(bool, verbose);
        QFETCH(bool, qtRules);
        QFETCH(QStringList, terminal);
        QTemporaryDir dir;
        // A temporary stream takes the place of the terminal, so that what was printed can be read
        // back.
        FILE* term = std::tmpfile();
        QVERIFY(term);
        QtLog::Output out;
        out.file = dir.filePath("zuvo.log");
        out.verbose = verbose;
        out.qtRulesSet = qtRules;
        out.terminal = term;
        QtLog::install(out);
        QtLog().write(Log::Warning, "app line");
        qCWarning(qtChatter) << "qt line";
        QtLog::notice("a notice");
        // The message handler is global to the process. Qt's default comes back before the stream
        // is closed, so no later message can be written to a closed stream.
        qInstallMessageHandler(nullptr);

        // A stream that was written to has to be repositioned before it is read; this also flushes
        // what is still buffered.
        std::rewind(term);
        QStringList heard;
        char buf[512];
        while (std::fgets(buf, sizeof buf, term))
            heard << QString::fromLocal8Bit(buf).trimmed();
        std::fclose(term);
        QCOMPARE(heard, terminal);

        QFile f(out.file);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QString logged = QString::fromUtf8(f.readAll());
        // The file is checked for all three lines in every row, whatever the terminal heard. A
        // notice is worded differently there: "notice: a notice" against "Zuvo: a notice".
        for (const char* line :
             {"zuvo: app line", "qt.multimedia.test: qt line", "notice: a notice"})
            QVERIFY2(logged.contains(QLatin1String(line)), line);
    }
};

// Runs with a core application only, so no display is needed.
QTEST_GUILESS_MAIN(TstLog)
#include "tst_log.moc"
