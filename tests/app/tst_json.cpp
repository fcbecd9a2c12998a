// The JSON reader's rules and the record serializer's exact output.
#include "app/JsonNode.h"
#include "app/Record.h"
#include "platform/Http.h"
#include "platform/Platform.h"
#include "platform/fake/CoreFakes.h"
#include <QTest>

using namespace zuvo;

namespace {

// "a/#1/b": keys by name, "#n" by position.
JsonNode walk(const JsonNode& root, const QString& path) {
    // Each step replaces n with its child. A missing child is a node too, so the walk goes on
    // below a gap: in {"a":1} the path "b/c/#2" passes three missing nodes and ends on one that
    // does not exist.
    JsonNode n = root;
    // Empty parts are skipped, so an empty path gives the root. A key that holds a slash or starts
    // with "#" cannot be reached this way.
    for (const QString& part : path.split('/', Qt::SkipEmptyParts))
        n = part.startsWith('#') ? n.at(part.mid(1).toInt()) : n.at(part);
    return n;
}

struct Inner {
    int id = 0;
    QString name;
    // One function serves both directions: toJson() and fromJson() each pass their own io, which
    // writes or fills the member under the given key. The strings are the JSON keys, and the order
    // of the calls is the order of the output.
    template <class IO> void fields(IO& io) {
        io("id", id);
        io("name", name);
    }
};

// Has a member for each shape the serializer tests use: text, numbers, a flag, lists and a nested
// record. `none` and `nothing` are left unset by the tests to show how an empty text and an empty
// list are written.
struct Sample {
    QString zeta;
    int alpha = 0;
    bool flag = false;
    double ratio = 0;
    QString none;
    QStringList tags;
    QList<Inner> items;
    QList<Inner> nothing;
    Inner main;
    template <class IO> void fields(IO& io) {
        io("zeta", zeta);
        io("alpha", alpha);
        io("flag", flag);
        io("ratio", ratio);
        io("none", none);
        io("tags", tags);
        io("items", items);
        io("nothing", nothing);
        io("main", main);
    }
};

// A single member, so the whole output in the escaping tests depends on that one text.
struct OneText {
    QString text;
    template <class IO> void fields(IO& io) { io("text", text); }
};

} // namespace

// Tests reading through JsonNode and writing through toJson(), then both together. The parser
// reports through the installed platform's log, so the fake log here is what lets a test count and
// read those lines.
class TestJson : public QObject {
    Q_OBJECT
    FakeLog log;

  private slots:
    // Clearing the lines first lets each test, and each data row, expect an exact count. Only the
    // log is set; a test that needs another platform service must install it too.
    void init() {
        log.lines.clear();
        Platform p;
        p.log = &log;
        installPlatform(p);
    }
    // The platform holds a pointer to this object's log; an empty platform takes its place so that
    // the pointer is not kept beyond the test.
    void cleanup() { installPlatform(Platform{}); }

    // Each row reads one node in every way at once: as text, as a double, as an integer and as a
    // count. A null text means no value, which is not the same as an empty one.
    void readerRules_data() {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("exists");
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("number");
        QTest::addColumn<qint64>("integer");
        QTest::addColumn<int>("count");
        const QString none; // no value at all
        QTest::newRow("missing key")
            << QByteArray(R"({"a":1})") << "b" << false << none << 0.0 << qint64(0) << 0;
        QTest::newRow("below a missing key")
            << QByteArray(R"({"a":1})") << "b/c/#2" << false << none << 0.0 << qint64(0) << 0;
        QTest::newRow("below a scalar")
            << QByteArray(R"({"a":"x"})") << "a/#0" << false << none << 0.0 << qint64(0) << 0;
        QTest::newRow("past the end")
            << QByteArray(R"({"a":[1]})") << "a/#1" << false << none << 0.0 << qint64(0) << 0;
        QTest::newRow("negative position")
            << QByteArray(R"([1])") << "#-1" << false << none << 0.0 << qint64(0) << 0;
        // The text is the number as it stands in the reply. Passing it through a double would lose
        // the last zero and give "1.1".
        QTest::newRow("fraction as written")
            << QByteArray(R"({"p":1.10})") << "p" << true << "1.10" << 1.1 << qint64(1) << 0;
        QTest::newRow("integer as written")
            << QByteArray(R"({"n":3})") << "n" << true << "3" << 3.0 << qint64(3) << 0;
        QTest::newRow("exponent as written")
            << QByteArray(R"({"n":1E2})") << "n" << true << "1E2" << 100.0 << qint64(100) << 0;
        QTest::newRow("small exponent as written") << QByteArray(R"({"n":-1.5e-3})") << "n" << true
                                                   << "-1.5e-3" << -1.5e-3 << qint64(0) << 0;
        // This is 2^53 + 1, which a double cannot hold: number() gives ...992 while toInt() must
        // give ...993. The integer therefore cannot be taken from the double.
        QTest::newRow("big integer read exactly")
            << QByteArray(R"({"id":9007199254740993})") << "id" << true << "9007199254740993"
            << 9007199254740992.0 << qint64(9007199254740993) << 0;
        // The magnitude, 2^63, is one more than the largest qint64, so reading the digits as a
        // positive number and negating afterwards would overflow.
        QTest::newRow("smallest integer")
            << QByteArray(R"({"n":-9223372036854775808})") << "n" << true << "-9223372036854775808"
            << -9.223372036854775808e18 << std::numeric_limits<qint64>::min() << 0;
        // The fraction is cut, not rounded: 2.9 gives 2, where rounding would give 3. The next row
        // rules out rounding down, which would turn -2.9 into -3.
        QTest::newRow("fraction dropped")
            << QByteArray(R"({"n":2.9})") << "n" << true << "2.9" << 2.9 << qint64(2) << 0;
        QTest::newRow("negative fraction toward zero")
            << QByteArray(R"({"n":-2.9})") << "n" << true << "-2.9" << -2.9 << qint64(-2) << 0;
        QTest::newRow("numeric string")
            << QByteArray(R"({"s":"2.5"})") << "s" << true << "2.5" << 2.5 << qint64(2) << 0;
        QTest::newRow("non-numeric string")
            << QByteArray(R"({"s":"abc"})") << "s" << true << "abc" << 0.0 << qint64(0) << 0;
        // Numbers in texts are read with a point whatever the locale: "2,5" gives 0, neither 2.5
        // nor the leading 2.
        QTest::newRow("comma is no decimal point")
            << QByteArray(R"({"s":"2,5"})") << "s" << true << "2,5" << 0.0 << qint64(0) << 0;
        QTest::newRow("empty string has a value")
            << QByteArray(R"({"s":""})") << "s" << true << "" << 0.0 << qint64(0) << 0;
        QTest::newRow("boolean") << QByteArray(R"({"b":false})") << "b" << true << "false" << 0.0
                                 << qint64(0) << 0;
        // A null exists but has no text, number or count, so exists() is what tells it from a
        // missing key in this table.
        QTest::newRow("null") << QByteArray(R"({"x":null})") << "x" << true << none << 0.0
                              << qint64(0) << 0;
        // The text of an array or object is its JSON without extra whitespace, and its count is
        // the number of direct children; scalars count 0.
        QTest::newRow("array count") << QByteArray(R"({"a":[1,"2",{}]})") << "a" << true
                                     << R"([1,"2",{}])" << 0.0 << qint64(0) << 3;
        QTest::newRow("object count") << QByteArray(R"({"o":{"x":1,"y":2}})") << "o" << true
                                      << R"({"x":1,"y":2})" << 0.0 << qint64(0) << 2;
        // Positions follow the order in the reply, so #1 is "a" with "second". Sorted keys would
        // put "z" there and give "first".
        QTest::newRow("object by position keeps key order")
            << QByteArray(R"({"z":"first","a":"second"})") << "#1" << true << "second" << 0.0
            << qint64(0) << 0;
        QTest::newRow("array in object by position") << QByteArray(R"({"k":[10,20.50]})") << "#0/#1"
                                                     << true << "20.50" << 20.5 << qint64(20) << 0;
        QTest::newRow("Chinese text")
            << QByteArray(R"({"t":"王小明"})") << "t" << true << "王小明" << 0.0 << qint64(0) << 0;
        QTest::newRow("Chinese key")
            << QByteArray(R"({"名":"x"})") << "名" << true << "x" << 0.0 << qint64(0) << 0;
        // The last two escapes are a surrogate pair that must join into one character: 0x10000 +
        // (0x3D << 10) + 0x200 = 0x1F600, the emoji expected below.
        QTest::newRow("escapes decoded")
            << QByteArray("{\"t\":\"a\\\"b\\\\c\\/d\\n\\u00e9\\ud83d\\ude00\"}") << "t" << true
            << QStringLiteral("a\"b\\c/d\né😀") << 0.0 << qint64(0) << 0;
        QTest::newRow("escaped key found by its text")
            << QByteArray("{\"\\u540d\":\"x\"}") << "名" << true << "x" << 0.0 << qint64(0) << 0;
        // A later equal key does not replace the earlier one: the lookup gives 1, not 2.
        QTest::newRow("first of two equal keys")
            << QByteArray(R"({"k":1,"k":2})") << "k" << true << "1" << 1.0 << qint64(1) << 0;
        QTest::newRow("key prefix is not the key")
            << QByteArray(R"({"kk":1})") << "k" << false << none << 0.0 << qint64(0) << 0;
        QTest::newRow("byte-order mark skipped")
            << QByteArray("\xEF\xBB\xBF{\"k\":7}") << "k" << true << "7" << 7.0 << qint64(7) << 0;
        // Only a byte-order mark before the reply is skipped; in a value U+FEFF is a character.
        QTest::newRow("U+FEFF leading a value kept")
            << QByteArray("{\"t\":\"\xEF\xBB\xBFx\"}") << "t" << true << QStringLiteral("\uFEFFx")
            << 0.0 << qint64(0) << 0;
        QTest::newRow("whitespace around everything")
            << QByteArray(" {\r\n \"a\" :\t[ 1 , 2 ] } ") << "a" << true << "[1,2]" << 0.0
            << qint64(0) << 2;
    }
    void readerRules() {
        QFETCH(QByteArray, json);
        QFETCH(QString, path);
        const JsonNode n = walk(JsonNode::parse(json), path);
        QFETCH(bool, exists);
        QFETCH(QString, text);
        QFETCH(double, number);
        QFETCH(qint64, integer);
        QFETCH(int, count);
        QCOMPARE(n.exists(), exists);
        QCOMPARE(n.text(), text);
        // QCOMPARE takes a null and an empty QString as equal, so this separate check is what
        // tells "no value" from "".
        QCOMPARE(n.text().isNull(), text.isNull());
        // QCOMPARE allows doubles a small relative difference, so exactness for big integers rests
        // on the integer check that follows.
        QCOMPARE(n.number(), number);
        QCOMPARE(n.toInt(), integer);
        QCOMPARE(n.count(), count);
    }

    void comparisons_data() {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QVariant>("other"); // qint64 or QString
        QTest::addColumn<bool>("equal");
        // Holds values of every scalar kind, so most rows differ only in the key and in what it is
        // compared with.
        const QByteArray j =
            R"({"s0":"0","n0":0,"f0":0.0,"n1":1,"s1":"1","f":2.5,"t":"abc","e":"","z":null,"b":false})";
        // toInt() gives 0 for this and the next three rows, yet none may equal 0: comparing with
        // an integer has to look at the kind of the value, not just convert it.
        QTest::newRow("string \"0\" is not 0") << j << "s0" << QVariant(qint64(0)) << false;
        QTest::newRow("missing is not 0") << j << "nope" << QVariant(qint64(0)) << false;
        QTest::newRow("null is not 0") << j << "z" << QVariant(qint64(0)) << false;
        QTest::newRow("false is not 0") << j << "b" << QVariant(qint64(0)) << false;
        QTest::newRow("number 0 is 0") << j << "n0" << QVariant(qint64(0)) << true;
        QTest::newRow("number 0.0 is 0") << j << "f0" << QVariant(qint64(0)) << true;
        QTest::newRow("number 1 is not 0") << j << "n1" << QVariant(qint64(0)) << false;
        // toInt() would cut 2.5 to 2 and make these equal; the comparison must keep the fraction.
        QTest::newRow("2.5 is not 2") << j << "f" << QVariant(qint64(2)) << false;
        // As doubles both sides would be 9007199254740992 and seem equal, so integers must be
        // compared as integers.
        QTest::newRow("big integers compare exactly")
            << QByteArray(R"({"id":9007199254740993})") << "id"
            << QVariant(qint64(9007199254740992)) << false;
        QTest::newRow("big integer equals itself")
            << QByteArray(R"({"id":9007199254740993})") << "id"
            << QVariant(qint64(9007199254740993)) << true;
        // text() of this node is "1", so comparing texts alone would wrongly match; only a JSON
        // string can equal a text.
        QTest::newRow("number never equals a text") << j << "n1" << QVariant(QString("1")) << false;
        QTest::newRow("string equals its text") << j << "s1" << QVariant(QString("1")) << true;
        QTest::newRow("exact text only") << j << "t" << QVariant(QString("ABC")) << false;
        QTest::newRow("empty string equals empty") << j << "e" << QVariant(QString("")) << true;
        // Qt treats a null QString as equal to "", so comparing text() alone would match here and
        // for null in the next row.
        QTest::newRow("missing is not empty text") << j << "nope" << QVariant(QString("")) << false;
        QTest::newRow("null is not empty text") << j << "z" << QVariant(QString("")) << false;
        QTest::newRow("false is not \"false\"") << j << "b" << QVariant(QString("false")) << false;
    }
    void comparisons() {
        QFETCH(QByteArray, json);
        QFETCH(QString, key);
        QFETCH(QVariant, other);
        QFETCH(bool, equal);
        const JsonNode n = JsonNode::parse(json)[key];
        // The type stored in the variant picks the overload of operator== under test, so integer
        // rows must be given as qint64 and text rows as QString.
        if (other.typeId() == QMetaType::QString)
            QCOMPARE(n == other.toString(), equal);
        else
            QCOMPARE(n == other.toLongLong(), equal);
    }

    // The log line names the reply, its size and where reading stopped, never the body: a
    // reply may carry a password.
    void malformedIsMissingAndLogged_data() {
        // `why` is matched as the start of the reason, so a row may leave out the byte where
        // reading stopped. Bytes count from 0.
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("why");
        QTest::newRow("empty") << QByteArray() << "cut short at byte 0";
        // The body is nine bytes, 0 to 8, so the missing rest is noticed at byte 9, just past the
        // end.
        QTest::newRow("cut off") << QByteArray(R"({"a":[1,2)") << "cut short at byte 9";
        QTest::newRow("html error page")
            << QByteArray("<html>502 Bad Gateway</html>") << "unexpected text at byte 0";
        QTest::newRow("single quotes") << QByteArray("{'a':1}") << "unexpected text at byte 1";
        // The object fills bytes 0 to 6 and the space is byte 7; whitespace after the value is
        // allowed, so reading stops at the x, byte 8.
        QTest::newRow("trailing garbage")
            << QByteArray(R"({"a":1} x)") << "unexpected text at byte 8";
        QTest::newRow("invalid UTF-8") << QByteArray("{\"a\":\"\xff\xfe\"}") << "unexpected text";
        // C0 AF is a two-byte form of "/", which UTF-8 allows only as the single byte 2F.
        QTest::newRow("overlong UTF-8") << QByteArray("{\"a\":\"\xc0\xaf\"}") << "unexpected text";
        QTest::newRow("lone low surrogate")
            << QByteArray("{\"a\":\"\\udc00\"}") << "unexpected text";
        QTest::newRow("high surrogate without its pair")
            << QByteArray("{\"a\":\"\\ud83dx\"}") << "unexpected text";
        QTest::newRow("unknown escape") << QByteArray("{\"a\":\"\\x41\"}") << "unexpected text";
        QTest::newRow("raw line break in a text")
            << QByteArray("{\"a\":\"x\ny\"}") << "unexpected text";
        QTest::newRow("leading zero") << QByteArray(R"({"a":01})") << "unexpected text";
        QTest::newRow("bare fraction point") << QByteArray(R"({"a":1.})") << "unexpected text";
        // The comma at byte 9 is accepted as a separator; the error is the bracket at byte 10,
        // where a value should start.
        QTest::newRow("trailing comma")
            << QByteArray(R"({"a":[1,2,]})") << "unexpected text at byte 10";
        QTest::newRow("key without value") << QByteArray(R"({"a"})") << "unexpected text at byte 4";
        QTest::newRow("two values") << QByteArray("1 2") << "unexpected text at byte 2";
        // A hostile reply nested this deep must not exhaust the stack.
        QTest::newRow("nested too deep")
            << QByteArray(100000, '[') + QByteArray(100000, ']') << "nested too deep at byte 512";
        // A roster cut by a stray comma: its first password sits near the start of the body.
        QTest::newRow("roster with a password")
            << QByteArray(R"({"DataResponse":{"Student":[{"ID":"S1001","PWD":"pw#1001",)"
                          R"("RealName":"Wang","EnglishName":"Tom"},]}})")
            << "unexpected text at byte 97";
    }
    void malformedIsMissingAndLogged() {
        QFETCH(QByteArray, json);
        QFETCH(QString, why);
        JsonNode n;
        // Bad input has to give a missing node, not an exception; catching one here reports it as
        // a failure of this row.
        try {
            n = JsonNode::parse(json, QStringLiteral("getRights"));
        } catch (...) {
            QFAIL("parse threw");
        }
        // Nothing read before the error is kept: {"a":[1,2 yields a missing node without "a", not
        // a partial tree.
        QVERIFY(!n.exists());
        QCOMPARE(n.count(), 0);
        QVERIFY(n.text().isNull());
        QVERIFY(!n["a"].exists());
        QCOMPARE(log.lines.size(), 1);
        const QString line = log.lines[0].text;
        QVERIFY(line.contains("getRights"));
        // Size and reason must stand side by side: the row cut off after nine bytes needs "9
        // bytes, cut short at byte 9".
        QVERIFY2(line.contains(QStringLiteral("%1 bytes, ").arg(json.size()) + why),
                 qPrintable(line));
        // Nothing of the body: no password, no name, not even the start of an error page.
        for (const char* secret : {"pw#1001", "S1001", "Tom", "Bad Gateway", "html", "\"a\""})
            QVERIFY2(!line.contains(QLatin1String(secret)), qPrintable(line));
    }

    // A reply is read from its bytes where it can be, and reads exactly as its decoded text
    // would: another character set, ill-formed UTF-8 (a replacement character) and a body
    // that is no JSON (one log line) included.
    void replyReadsAsItsText_data() {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QByteArray>("charset");
        QTest::addColumn<QString>("value"); // of "a"; null when the body is no JSON
        QTest::newRow("UTF-8") << QByteArray(R"({"a":"王 \u00e9"})") << QByteArray()
                               << QStringLiteral("王 é");
        QTest::newRow("UTF-8 named")
            << QByteArray(R"({"a":"王"})") << QByteArray("utf-8") << QStringLiteral("王");
        // parse() refuses this byte when given the raw body, as the invalid UTF-8 row above shows.
        // readReply() must still give a value, with U+FFFD in place of the byte, and log nothing.
        QTest::newRow("a stray byte")
            << QByteArray("{\"a\":\"x\xffy\"}") << QByteArray() << QStringLiteral("x\uFFFDy");
        // In Latin-1 the byte E9 is é, but before a quote it is no well-formed UTF-8, so the named
        // character set has to decide.
        QTest::newRow("Latin-1") << QByteArray("{\"a\":\"caf\xe9\"}") << QByteArray("iso-8859-1")
                                 << QStringLiteral("café");
        QTest::newRow("no JSON") << QByteArray("<html>") << QByteArray() << QString();
        // Neither the bytes nor the decoded text is JSON here, and still just one line may be
        // logged.
        QTest::newRow("no JSON, a stray byte")
            << QByteArray("<html>\xff") << QByteArray() << QString();
    }
    void replyReadsAsItsText() {
        QFETCH(QByteArray, body);
        QFETCH(QByteArray, charset);
        QFETCH(QString, value);
        Reply r;
        r.bytes = body;
        r.charset = charset;
        const JsonNode n = readReply(r, QStringLiteral("test reply"));
        QCOMPARE(n["a"].text(), value);
        // Must stay above the next check, which parses again and can add a log line of its own for
        // a body that is no JSON.
        QCOMPARE(log.lines.size(), value.isNull() ? 1 : 0);
        // Comparing the dumps covers the whole tree, not just "a".
        QCOMPARE(n.dump(), JsonNode::parse(r.text()).dump());
    }

    // A key and a value led by U+FEFF read back as they were sent and compare equal to it.
    void leadingFeffIsACharacter() {
        // A C++ hex escape runs on while hex digits follow. The k and v end it here; a letter such
        // as "a" right after \xBF would become part of the escape.
        const JsonNode n = JsonNode::parse(QByteArray("{\"\xEF\xBB\xBFk\":\"\xEF\xBB\xBFv\"}"));
        QCOMPARE(n.keyAt(0), QStringLiteral("\uFEFFk"));
        QCOMPARE(n.keys(), QStringList{QStringLiteral("\uFEFFk")});
        // A key taken from keyAt() must find its value again, which fails if the mark is dropped
        // in the stored key or in the lookup but not in both.
        QVERIFY(n[n.keyAt(0)].equals(n[n.keyAt(0)].text()));
    }
    void wellFormedScalarsParse() {
        // A reply may be a single value; that is no parse error.
        QCOMPARE(JsonNode::parse(QByteArray("42")).text(), QString("42"));
        QVERIFY(JsonNode::parse(QByteArray("null")).isNull());
        QCOMPARE(JsonNode::parse(QByteArray(R"("ok")")) == QString("ok"), true);
        // Covers all three parses above, since the log is cleared only between tests.
        QVERIFY(log.lines.isEmpty());
    }

    void serializerIsByteExact() {
        Sample s;
        s.zeta = QStringLiteral("王小明 \"Ming\"");
        s.alpha = -7;
        s.flag = true;
        s.ratio = 2.5;
        // A null text in a list keeps its place and is written as "", so the list still has two
        // entries.
        s.tags = {QStringLiteral("a"), QString()};
        s.items = {Inner{1, QStringLiteral("x")}, Inner{2, {}}};
        s.main = Inner{3, QStringLiteral("m")};
        // Keys come in the order in which fields() names them, zeta before alpha, with no spaces
        // between tokens. Unset texts become "" and the unset list [], so no key is left out.
        const QByteArray expected =
            "{\"zeta\":\"王小明 "
            "\\\"Ming\\\"\",\"alpha\":-7,\"flag\":true,\"ratio\":2.5,\"none\":\"\","
            R"("tags":["a",""],"items":[{"id":1,"name":"x"},{"id":2,"name":""}],)"
            R"("nothing":[],"main":{"id":3,"name":"m"}})";
        QCOMPARE(toJson(s), expected);
    }

    // Each `json` value is used twice, as the exact output expected from the writer and as input
    // for the reader, so it must be right in both directions.
    void textEscaping_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("json");
        QTest::newRow("no value") << QString() << QByteArray(R"({"text":""})");
        QTest::newRow("Chinese as UTF-8")
            << QStringLiteral("你好，老師") << QByteArray(R"({"text":"你好，老師"})");
        QTest::newRow("emoji as UTF-8")
            << QStringLiteral("🙂") << QByteArray("{\"text\":\"\xF0\x9F\x99\x82\"}");
        QTest::newRow("quote") << QStringLiteral("say \"hi\"")
                               << QByteArray("{\"text\":\"say \\\"hi\\\"\"}");
        QTest::newRow("backslash")
            << QStringLiteral("C:\\dir") << QByteArray("{\"text\":\"C:\\\\dir\"}");
        QTest::newRow("line break and tab")
            << QStringLiteral("a\nb\tc\r") << QByteArray("{\"text\":\"a\\nb\\tc\\r\"}");
        QTest::newRow("control character")
            << QString(QChar(0x01)) << QByteArray("{\"text\":\"\\u0001\"}");
        // The reader accepts "\/" for a slash, but the writer leaves the slash bare.
        QTest::newRow("slash kept")
            << QStringLiteral("2024/05") << QByteArray(R"({"text":"2024/05"})");
    }
    void textEscaping() {
        QFETCH(QString, text);
        QFETCH(QByteArray, json);
        QCOMPARE(toJson(OneText{text}), json);
        // A null text is written as "", so once read back it can only be expected as an empty one.
        QCOMPARE(fromJson<OneText>(JsonNode::parse(json)).text, text.isNull() ? QString("") : text);
    }

    void readerIgnoresUnknownAndKeepsDefaults() {
        const auto s = fromJson<Sample>(JsonNode::parse(QByteArray(
            R"({"extra":{"deep":[1]},"alpha":"12","tags":["x","y"],"items":[{"id":5,"other":1}],"main":{"name":"n"}})")));
        // The reply holds the text "12"; a numeric text fills an int member just as a number
        // would.
        QCOMPARE(s.alpha, 12);
        QVERIFY(s.zeta.isEmpty());
        QCOMPARE(s.flag, false);
        QCOMPARE(s.ratio, 0.0);
        QCOMPARE(s.tags, QStringList({"x", "y"}));
        QCOMPARE(s.items.size(), 1);
        QCOMPARE(s.items[0].id, 5);
        QVERIFY(s.items[0].name.isEmpty());
        // "main" is present but lacks "id", so that member keeps its default while "name" beside
        // it is filled.
        QCOMPARE(s.main.id, 0);
        QCOMPARE(s.main.name, QString("n"));
    }

    void roundTrip() {
        Sample s;
        s.zeta = QStringLiteral("中\"\\\n");
        // The largest value of a 32-bit int, which must pass through text and back unchanged.
        s.alpha = 2147483647;
        s.tags = {QStringLiteral("標籤")};
        s.items = {Inner{9, QStringLiteral("九")}};
        const QByteArray once = toJson(s);
        // The records are compared by their JSON, since Sample has no operator==. Members left
        // unset, null at first and perhaps merely empty after reading, then still count as the
        // same.
        QCOMPARE(toJson(fromJson<Sample>(JsonNode::parse(once))), once);
    }
};

// Runs on a QCoreApplication, without a GUI; a test that creates widgets would need QTEST_MAIN
// instead.
QTEST_GUILESS_MAIN(TestJson)
#include "tst_json.moc"
