// URL escaping, form bodies, and what a completed request hands back.
#include "app/RequestLayer.h"
#include "testsupport/CoreTestPlatform.h"
#include <QBuffer>
#include <QImage>
#include <QTest>

using namespace zuvo;

namespace {

// These tests check both directions of a request without a network. Going out, escapeUrl and
// encodeForm turn addresses and form parts into the bytes to send; coming back, makeReply turns a
// status, a body and a content type into a Reply with its error, text, picture or sound. The last
// test calls the sending functions themselves and reads what the test platform's HTTP side
// recorded. Pictures are encoded in memory, so the decoding tests need no files.
QByteArray encodedImage(const char* format, QSize size) {
    QImage img(size, QImage::Format_RGB32);
    img.fill(Qt::red);
    QByteArray out;
    QBuffer buf(&out);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, format);
    return out;
}

// Sets just the name and the value. With no file among its parts, encodeForm picks the URL-encoded
// form, which is what the value tests need.
FormPart field(const QString& name, const QString& value) {
    FormPart p;
    p.name = name;
    p.value = value;
    return p;
}

} // namespace

class TestRequestLayer : public QObject {
    Q_OBJECT

  private slots:
    void urlEscaping_data() {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("sent");
        const QString b = QStringLiteral("https://api.test/api/x/");
        QTest::newRow("space") << b + "Mary Lee" << b + "Mary%20Lee";
        // Each of the three characters takes three bytes in UTF-8, and each byte becomes one
        // escape, so nine in all.
        QTest::newRow("Chinese from UTF-8") << b + "王小明" << b + "%E7%8E%8B%E5%B0%8F%E6%98%8E";
        QTest::newRow("slash inside a segment") << b + "2024/05/01" << b + "2024/05/01";
        // Existing escapes keep their lower-case digits too; writing them anew as %E4 would change
        // the address.
        QTest::newRow("existing escape left alone") << b + "a%20b%e4%b8%ad" << b + "a%20b%e4%b8%ad";
        // A percent sign counts as an escape only if two hex digits follow. Here nothing follows,
        // so the sign itself is escaped to %25.
        QTest::newRow("lone percent") << b + "100%" << b + "100%25";
        QTest::newRow("percent without hex") << b + "%zz" << b + "%25zz";
        // One digit is left where two are needed, so the look ahead must stop at the end of the
        // string.
        QTest::newRow("percent with one hex digit at the end") << b + "%4" << b + "%254";
        // A whole address is passed in, so the characters that give it its structure have to stay:
        // port, query, separators and fragment.
        QTest::newRow("reserved left alone")
            << QStringLiteral("https://h:8443/api/x?a=1&b=2:3#top")
            << QStringLiteral("https://h:8443/api/x?a=1&b=2:3#top");
        QTest::newRow("unsafe ASCII") << b + "a\"b<c>{d}|e\\f" << b + "a%22b%3Cc%3E%7Bd%7D%7Ce%5Cf";
        QTest::newRow("query with Chinese and space")
            << b + "?name=王 明" << b + "?name=%E7%8E%8B%20%E6%98%8E";
    }
    void urlEscaping() {
        QFETCH(QString, url);
        QFETCH(QString, sent);
        QCOMPARE(escapeUrl(url), sent);
        QCOMPARE(escapeUrl(sent), sent); // escaping is done once: a second pass changes nothing
    }

    void formValueEncoding_data() {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QByteArray>("encoded");
        // In a form body "+" stands for a space, so an unescaped "1+1" would arrive as "1 1".
        QTest::newRow("plus is encoded") << QStringLiteral("1+1") << QByteArray("k=1%2B1");
        QTest::newRow("space as plus") << QStringLiteral("a b") << QByteArray("k=a+b");
        QTest::newRow("ampersand and equals")
            << QStringLiteral("a&b=c") << QByteArray("k=a%26b%3Dc");
        QTest::newRow("percent") << QStringLiteral("50%") << QByteArray("k=50%25");
        QTest::newRow("Chinese from UTF-8") << QStringLiteral("王") << QByteArray("k=%E7%8E%8B");
        QTest::newRow("line break") << QStringLiteral("a\r\nb") << QByteArray("k=a%0D%0Ab");
        // An empty value, here a null QString, still sends its field, name and equals sign
        // included.
        QTest::newRow("empty") << QString() << QByteArray("k=");
    }
    void formValueEncoding() {
        QFETCH(QString, value);
        QFETCH(QByteArray, encoded);
        const EncodedBody e = encodeForm({field("k", value)});
        QCOMPARE(e.contentType, QByteArray("application/x-www-form-urlencoded"));
        QCOMPARE(e.body, encoded);
    }

    // The order of the add calls is the order sent, and the repeated "zeta" is kept both times, so
    // the parts cannot live in a map keyed by name. Names are encoded just as values are.
    void formKeepsFieldOrder() {
        Form f;
        f.add("zeta", "1").add("名", "x").add("alpha", "2").add("zeta", "3");
        QCOMPARE(encodeForm(f.parts()).body, QByteArray("zeta=1&%E5%90%8D=x&alpha=2&zeta=3"));
    }

    void multipartWithFile() {
        // The length is given because the bytes hold a zero: without it QByteArray would stop
        // there and keep 8 of the 10.
        const QByteArray bytes("\x89PNG\r\n\x1a\n\0\xff", 10);
        Form f;
        f.add("account", "stu1").add("title", "王").addFile("photo", "me.png", "image/png", bytes);
        // A fixed boundary makes the whole body predictable, so it can be compared byte for byte.
        const EncodedBody e = encodeForm(f.parts(), "BND");
        QCOMPARE(e.contentType, QByteArray("multipart/form-data; boundary=BND"));
        // Text values go out as raw UTF-8 here, not percent-escaped as in the URL-encoded form.
        // Joining "bytes" as a QByteArray carries its zero byte along, and the line break after it
        // belongs to the closing boundary, not to the file.
        const QByteArray expected =
            "--BND\r\nContent-Disposition: form-data; name=\"account\"\r\n\r\nstu1\r\n"
            "--BND\r\nContent-Disposition: form-data; name=\"title\"\r\n\r\n\xE7\x8E\x8B\r\n"
            "--BND\r\nContent-Disposition: form-data; name=\"photo\"; filename=\"me.png\"\r\n"
            "Content-Type: image/png\r\n\r\n" +
            bytes +
            "\r\n"
            "--BND--\r\n";
        QCOMPARE(e.body, expected);
    }

    void multipartBoundaryIsFresh() {
        Form f;
        // One file part is enough to switch encodeForm to multipart, even without a boundary
        // argument.
        f.addFile("f", "a.bin", "application/octet-stream", "x");
        const EncodedBody a = encodeForm(f.parts()), b = encodeForm(f.parts());
        QVERIFY(a.contentType.startsWith("multipart/form-data; boundary="));
        QVERIFY(a.contentType != b.contentType);
        // The boundary is cut out of the header, where the first "=" is the one before it, to
        // prove that the body uses the one announced.
        const QByteArray boundary = a.contentType.mid(a.contentType.indexOf('=') + 1);
        QVERIFY(a.body.startsWith("--" + boundary + "\r\n"));
        QVERIFY(a.body.endsWith("--" + boundary + "--\r\n"));
    }

    void outcome_data() {
        QTest::addColumn<bool>("transport");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("reason");
        QTest::addColumn<bool>("failed");
        QTest::addColumn<QString>("error");
        QTest::newRow("200") << false << 200 << "OK" << false << "";
        QTest::newRow("304 is no failure") << false << 304 << "Not Modified" << false << "";
        // The last status that is no failure; 400 in the next row is the first that is.
        QTest::newRow("399") << false << 399 << "" << false << "";
        QTest::newRow("400") << false << 400 << "Bad Request" << true << "HTTP/1.1 400 Bad Request";
        QTest::newRow("404") << false << 404 << "Not Found" << true << "HTTP/1.1 404 Not Found";
        QTest::newRow("503") << false << 503 << "Service Unavailable" << true
                             << "HTTP/1.1 503 Service Unavailable";
        // No answer came, so the status stays 0 and the error is the transport's own message
        // rather than an HTTP status line.
        QTest::newRow("transport") << true << 0 << "" << true << "Host api.test not found";
    }
    void outcome() {
        QFETCH(bool, transport);
        QFETCH(int, status);
        QFETCH(QString, reason);
        QFETCH(bool, failed);
        QFETCH(QString, error);
        const Reply r =
            makeReply(RequestKind::Get, transport,
                      transport ? QStringLiteral("Host api.test not found") : QString(), status,
                      reason, transport ? QByteArray() : QByteArray("{\"a\":1}"));
        QCOMPARE(r.failed, failed);
        QCOMPARE(r.error, error);
        QCOMPARE(r.status, status);
        if (!transport) { // the body is handed back whatever the status
            QCOMPARE(r.text(), QString("{\"a\":1}"));
            QCOMPARE(r.bytes, QByteArray("{\"a\":1}"));
        }
    }

    void textureDecodes_data() {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("status");
        QTest::addColumn<QSize>("size"); // invalid: no picture
        QTest::newRow("png") << encodedImage("PNG", {980, 400}) << 200 << QSize(980, 400);
        QTest::newRow("jpeg") << encodedImage("JPG", {32, 16}) << 200 << QSize(32, 16);
        QTest::newRow("not a picture") << QByteArray("<html>oops</html>") << 200 << QSize();
        // The BMP is a sound picture, so it has to be turned down for its format and not because
        // it fails to decode.
        QTest::newRow("bmp is neither PNG nor JPEG")
            << encodedImage("BMP", {4, 4}) << 200 << QSize();
        // The same kind of bytes decode under status 200; the error status alone keeps the picture
        // empty.
        QTest::newRow("png with error status") << encodedImage("PNG", {4, 4}) << 404 << QSize();
    }
    void textureDecodes() {
        QFETCH(QByteArray, body);
        QFETCH(int, status);
        QFETCH(QSize, size);
        const Reply r = makeReply(RequestKind::Texture, false, {}, status, {}, body);
        if (size.isValid())
            QCOMPARE(r.picture.size(), size);
        else
            QVERIFY(r.picture.isNull());
        // The body stays available even when no picture came of it.
        QCOMPARE(r.bytes, body);
        QVERIFY(!r.sound);
    }

    void audioAcceptsOnlyMpeg_data() {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("sound");
        // The explicit length keeps the zero bytes of the tag header, which would otherwise end
        // the string after four.
        QTest::newRow("ID3 tag") << QByteArray("ID3\x04\0\0\0\0\0\0", 10) << true;
        QTest::newRow("frame sync") << QByteArray("\xFF\xFB\x90\x64", 4) << true;
        // An MPEG frame starts with eleven set bits: FF, then the top three of the next byte. FB
        // and F3 both begin with 111, while a JPEG's second byte, D8, begins with 110 and must not
        // pass.
        QTest::newRow("MPEG-2 frame sync") << QByteArray("\xFF\xF3\x40\xC4", 4) << true;
        QTest::newRow("wav") << QByteArray("RIFF\x24\0\0\0WAVE", 12) << false;
        QTest::newRow("jpeg") << encodedImage("JPG", {4, 4}) << false;
        // The first byte fits a frame sync, but there is no second one to look at, so the length
        // has to be checked first.
        QTest::newRow("one byte") << QByteArray("\xFF", 1) << false;
        QTest::newRow("empty") << QByteArray() << false;
        QTest::newRow("error page") << QByteArray("<html>404</html>") << false;
    }
    void audioAcceptsOnlyMpeg() {
        QFETCH(QByteArray, body);
        QFETCH(bool, sound);
        const Reply r = makeReply(RequestKind::Audio, false, {}, 200, {}, body);
        QCOMPARE(bool(r.sound), sound);
        if (sound) QCOMPARE(r.sound->data, body);
        QVERIFY(r.picture.isNull());
    }

    void charsetFromContentType_data() {
        QTest::addColumn<QByteArray>("contentType");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("text");
        QTest::newRow("no content type means UTF-8")
            << QByteArray() << QByteArray("\xE4\xB8\xAD") << "中";
        QTest::newRow("no charset means UTF-8")
            << QByteArray("application/json") << QByteArray("\xE4\xB8\xAD") << "中";
        QTest::newRow("latin-1") << QByteArray("text/plain; charset=ISO-8859-1")
                                 << QByteArray("caf\xE9") << "café";
        // The parameter name matches in any case, and the quotes are not part of the charset's
        // name.
        QTest::newRow("quoted, upper-case key")
            << QByteArray("text/html; CHARSET=\"iso-8859-1\"") << QByteArray("\xE9") << "é";
        QTest::newRow("big5") << QByteArray("text/plain;charset=big5") << QByteArray("\xA4\xA4")
                              << "中";
        // The two bytes 2D 4E, low byte first, are U+4E2D. The charset name has to end at the
        // semicolon, or "utf-16le; x=1" would be looked up as a whole.
        QTest::newRow("followed by a parameter")
            << QByteArray("text/plain; charset=utf-16le; x=1") << QByteArray("-N", 2) << "中";
        QTest::newRow("unknown charset falls back to UTF-8")
            << QByteArray("text/plain; charset=x-bogus") << QByteArray("\xE4\xB8\xAD") << "中";
    }
    void charsetFromContentType() {
        QFETCH(QByteArray, contentType);
        QFETCH(QByteArray, body);
        QFETCH(QString, text);
        QCOMPARE(makeReply(RequestKind::Get, false, {}, 200, {}, body, contentType).text(), text);
    }

    // Each kind leaves with its method, content type and body.
    void kindsGoOutAsSent() {
        CoreTestPlatform tp;
        QObject ctx;
        Form form;
        form.add("a", "1 2");
        // The callbacks are left empty, since this test checks what goes out and no answer is
        // given.
        httpGet("https://api.test/api/g/王", &ctx, {});
        formPost("https://api.test/api/f", form, &ctx, {});
        jsonPost("https://api.test/api/j", R"({"x":1})", &ctx, {});
        downloadTexture("https://api.test/p.png", &ctx, {});
        downloadAudio("https://api.test/s.mp3", &ctx, {});
        // The requests are listed in the order of the calls above, which the indexes below depend
        // on.
        const auto& s = tp.http.sent();
        QCOMPARE(s.size(), 5);
        QCOMPARE(s[0].method, QByteArray("GET"));
        QCOMPARE(s[0].url, QString("https://api.test/api/g/%E7%8E%8B"));
        QCOMPARE(s[1].method, QByteArray("POST"));
        QCOMPARE(s[1].headers.value("Content-Type"),
                 QByteArray("application/x-www-form-urlencoded"));
        QCOMPARE(s[1].body, QByteArray("a=1+2"));
        QCOMPARE(s[2].method, QByteArray("POST"));
        QCOMPARE(s[2].headers.value("Content-Type"), QByteArray("application/json"));
        QCOMPARE(s[2].body, QByteArray(R"({"x":1})"));
        // Pictures and sounds both go out as a plain GET; the kind is what tells makeReply how to
        // treat the body.
        QCOMPARE(s[3].request.kind, RequestKind::Texture);
        QCOMPARE(s[3].method, QByteArray("GET"));
        QCOMPARE(s[4].request.kind, RequestKind::Audio);
        QCOMPARE(s[4].method, QByteArray("GET"));
    }
};

QTEST_MAIN(TestRequestLayer)
#include "tst_requestlayer.moc"
