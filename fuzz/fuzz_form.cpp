// Form bodies: the url-encoded body decodes back to the fields in order, and a multipart body
// splits back into its parts at the boundary it names.
// Input: a mode part, then name and value parts, cut at NUL bytes. A mode starting with an odd
// byte makes the last field a file part (multipart).
#include "FuzzSupport.h"
#include "app/RequestLayer.h"

using namespace zuvo;
using zuvo::fuzz::percentDecoded;

namespace {

// Builds a form from the fuzz input, encodes it with encodeForm, takes the body apart with readers
// of its own and compares the result with the fields that went in. The last field picks the route:
// a plain one goes through decodeUrlEncoded, a file through splitMultipart. Both readers accept
// just the layout spelled out here, so a change to the encoder's framing has to be matched in
// them.
QList<QPair<QString, QString>> decodeUrlEncoded(const QByteArray& body) {
    QList<QPair<QString, QString>> out;
    // Splitting an empty body would still give one empty field, which would fail the check for '='
    // below.
    if (body.isEmpty()) return out;
    for (QByteArray field : body.split('&')) {
        // Plus signs become spaces before the percent decoding, so an escaped plus survives:
        // a+b%2Bc reads as "a b+c".
        field.replace('+', ' ');
        const qsizetype eq = field.indexOf('=');
        FUZZ_CHECK(eq >= 0, QString::fromLatin1(body));
        out.append({QString::fromUtf8(percentDecoded(field.left(eq))),
                    QString::fromUtf8(percentDecoded(field.mid(eq + 1)))});
    }
    return out;
}

// Reads a quoted header value starting at `at` (just after the opening quote).
QByteArray unquote(const QByteArray& s, qsizetype& at) {
    // On return `at` stands just past the closing quote, so the caller can go on with the rest of
    // the header. A backslash makes the next byte literal, so an escaped quote does not end the
    // value.
    QByteArray out;
    for (; at < s.size(); ++at) {
        if (s[at] == '\\' && at + 1 < s.size())
            out += s[++at];
        else if (s[at] == '"')
            return ++at, out;
        else
            out += s[at];
    }
    fuzz::fail("unterminated quoted value", QString::fromUtf8(s));
}

struct Part {
    QByteArray name, fileName, content;
    bool isFile = false;
};

QList<Part> splitMultipart(const EncodedBody& e) {
    const qsizetype at = e.contentType.indexOf("boundary=");
    FUZZ_CHECK(e.contentType.startsWith("multipart/form-data; ") && at > 0,
               QString::fromLatin1(e.contentType));
    // 9 is the length of "boundary=". Everything after it counts as the boundary, so it has to be
    // the last parameter and stand without quotes.
    const QByteArray boundary = e.contentType.mid(at + 9);
    const QByteArray delimiter = "\r\n--" + boundary;
    // The added line break gives the first delimiter the same form as the later ones, so one
    // search text finds them all and the first must stand at 0.
    const QByteArray body = "\r\n" + e.body;
    FUZZ_CHECK(body.endsWith(delimiter + "--\r\n"), QString::fromUtf8(e.body.right(200)));
    QList<Part> out;
    qsizetype pos = body.indexOf(delimiter);
    FUZZ_CHECK(pos == 0, QString());
    while (true) {
        pos += delimiter.size();
        if (body.mid(pos, 2) == "--") break;
        FUZZ_CHECK(body.mid(pos, 2) == "\r\n", QString());
        pos += 2;
        const qsizetype next = body.indexOf(delimiter, pos);
        FUZZ_CHECK(next >= 0, QString());
        const QByteArray section = body.mid(pos, next - pos);
        const qsizetype headEnd = section.indexOf("\r\n\r\n");
        FUZZ_CHECK(headEnd >= 0, QString::fromUtf8(section));
        const QByteArray head = section.left(headEnd);
        Part p;
        // The line break before the next delimiter belongs to the delimiter, so content that ends
        // in a line break of its own keeps it.
        p.content = section.mid(headEnd + 4);
        static const QByteArray kStart = "Content-Disposition: form-data; name=\"";
        FUZZ_CHECK(head.startsWith(kStart), QString::fromUtf8(head));
        qsizetype h = kStart.size();
        p.name = unquote(head, h);
        if (head.mid(h, 12) == "; filename=\"") {
            h += 12;
            p.isFile = true;
            p.fileName = unquote(head, h);
            FUZZ_CHECK(head.mid(h, 16) == "\r\nContent-Type: ", QString::fromUtf8(head));
            // The type itself is not compared; the head counts as read to its end, which lets the
            // check below serve both kinds of part.
            h = head.size();
        }
        FUZZ_CHECK(h == head.size(), QString::fromUtf8(head));
        out.append(p);
        pos = next;
    }
    return out;
}

QByteArray headerText(const QString& s) {
    QByteArray b = s.toUtf8();
    b.replace('\r', "").replace('\n', "");
    return b;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QList<QByteArray> in = fuzz::parts(data, size);
    // The lowest bit of the first byte decides: '1' (0x31) asks for a file, '0' (0x30) does not.
    const bool withFile = !in[0].isEmpty() && (uchar(in[0][0]) & 1);
    Form form;
    for (qsizetype i = 1; i < in.size(); i += 2) {
        const QString name = QString::fromUtf8(in[i]);
        const QByteArray value = i + 1 < in.size() ? in[i + 1] : QByteArray();
        // True for the last pair only, with or without its value: of 5 parts, i = 3 gives 5 >= 5;
        // of 4 parts, i = 3 gives 5 >= 4.
        if (withFile && i + 2 >= in.size())
            form.addFile(name, name + QStringLiteral(".jpg"), QStringLiteral("image/jpeg"), value);
        else
            form.add(name, QString::fromUtf8(value));
    }
    const QList<FormPart>& fields = form.parts();

    // The empty test comes first because last() needs a field; an empty form goes the url-encoded
    // way and must give an empty list back.
    if (fields.isEmpty() || !fields.last().isFile) {
        const EncodedBody e = encodeForm(fields);
        FUZZ_CHECK(e.contentType == "application/x-www-form-urlencoded", QString());
        const auto decoded = decodeUrlEncoded(e.body);
        FUZZ_CHECK(decoded.size() == fields.size(), QString::fromLatin1(e.body));
        for (qsizetype i = 0; i < fields.size(); ++i)
            FUZZ_CHECK(decoded[i].first == fields[i].name && decoded[i].second == fields[i].value,
                       QString::fromLatin1(e.body));
        return 0;
    }
    // A fixed boundary, so that a field holding it is within the fuzzer's reach.
    const EncodedBody e = encodeForm(fields, "zuvo-fuzz");
    const QList<Part> back = splitMultipart(e);
    FUZZ_CHECK(back.size() == fields.size(), QString::fromUtf8(e.body));
    for (qsizetype i = 0; i < fields.size(); ++i) {
        const FormPart& f = fields[i];
        FUZZ_CHECK(back[i].isFile == f.isFile && back[i].name == headerText(f.name),
                   QString::fromUtf8(e.body));
        FUZZ_CHECK(back[i].content == (f.isFile ? f.data : f.value.toUtf8()),
                   QString::fromUtf8(e.body));
        if (f.isFile) FUZZ_CHECK(back[i].fileName == headerText(f.fileName), f.fileName);
    }
    return 0;
}
