#include "JsonNode.h"
#include "platform/Http.h"
#include "platform/Log.h"
#include <QLocale>
#include <QStringDecoder>
#include <charconv>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace zuvo {

// The parsed reply: its bytes (shared with whoever holds them, not copied) and the structure.
// An entry is a value: its type in the top three bits and, below, the byte offset where a
// scalar starts or the index of an array's or object's record. The children of a record are
// consecutive entries; an object's are key, value, key, value... (a key is a string entry).
struct JsonDoc {
    struct Container {
        quint32 offset; // where "[" or "{" stands
        quint32 first;  // first child entry
        quint32 count;  // items, or members of an object
    };
    QByteArray bytes;
    // Inner containers close first, so their children stand before those of the outer one. For
    // {"a":[1,2]} the entries are number at byte 6, number at byte 8, string at byte 1, array
    // record 1; the array's record has first 0 and count 2, the object's has first 2 and count 1.
    std::vector<quint32> entries;
    std::vector<Container> containers;
    quint32 root = 0;
};

namespace {

using Type = JsonNode::Type;
// Three bits allow at most eight types and leave 29 for the payload, so the largest payload is
// 536870911. JsonNode::parse turns away longer texts before any offset is made.
constexpr int kTypeShift = 29;
constexpr quint32 kPayloadMask = (1u << kTypeShift) - 1;
// Replies nest a few levels; a hostile one nested deeper counts as malformed.
constexpr int kMaxDepth = 512;

// The payload is not masked: one wider than 29 bits would change the type, so callers must keep it
// in range.
inline quint32 makeEntry(Type t, quint32 payload) {
    return (quint32(t) << kTypeShift) | payload;
}
inline Type typeOf(quint32 e) {
    return Type(e >> kTypeShift);
}
inline quint32 payloadOf(quint32 e) {
    return e & kPayloadMask;
}

inline bool isSpace(char c) {
    return c == ' ' || c == '\n' || c == '\r' || c == '\t';
}
inline bool isDigit(char c) {
    return c >= '0' && c <= '9';
}
// Eight bytes at a time: whether any of them needs a closer look (word tricks on a 64-bit
// load; a flagged word is read byte by byte, so a byte flagged wrongly costs only time).
constexpr quint64 kOnes = 0x0101010101010101ULL;
constexpr quint64 kHighBits = 0x8080808080808080ULL;
inline quint64 load8(const char* p) {
    quint64 v;
    std::memcpy(&v, p, sizeof v);
    return v;
}
inline quint64 hasZeroByte(quint64 v) {
    return (v - kOnes) & ~v & kHighBits;
}
inline quint64 hasByte(quint64 v, unsigned char c) {
    return hasZeroByte(v ^ (kOnes * c));
}
// Inside a string: a quote or a backslash.
inline bool quoteOrEscape8(const char* p) {
    const quint64 v = load8(p);
    return hasByte(v, '"') | hasByte(v, '\\');
}
// Inside a string while reading it: a quote, a backslash, a control character or a non-ASCII
// byte (the first ends it, the others are checked one by one).
inline bool special8(const char* p) {
    const quint64 v = load8(p);
    return hasByte(v, '"') | hasByte(v, '\\') | ((v - kOnes * 0x20) & ~v & kHighBits) |
           (v & kHighBits);
}

inline int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// A strict reader (RFC 8259: no comments, no trailing commas, well-formed UTF-8 and escapes)
// that records where each value starts instead of copying it.
class Scanner {
  public:
    // Keeps bare pointers and a reference, so the text and the document must outlive the scanner.
    // Reads are bounded by `end`, not by a closing zero byte.
    Scanner(const char* data, qsizetype size, JsonDoc& doc)
        : p(data), begin(data), end(data + size), doc(doc) {}

    // Where reading stopped, and whether it was the nesting limit that stopped it.
    qsizetype offset() const { return p - begin; }
    bool tooDeep = false;
    bool badUtf8 = false; // it stopped at a byte that is not well-formed UTF-8

    // True only for exactly one value with nothing but white space after it. The nesting lives in
    // a vector instead of in recursive calls, so deep input does not use up the call stack. On
    // false the document is only partly filled and must be dropped, while offset() tells where
    // reading stopped.
    bool run() {
        if (end - p >= 3 && std::memcmp(p, "\xEF\xBB\xBF", 3) == 0) p += 3; // a UTF-8 mark
        // An open container: its record, and the size of `temp` when it opened, which is where its
        // own children begin.
        struct Frame {
            quint32 container;
            size_t tempStart;
            bool object;
        };
        std::vector<Frame> stack;
        std::vector<quint32> temp; // children of the open containers, innermost last
        bool haveRoot = false;
        for (;;) {
            skipSpace();
            if (p == end) return false;
            // A value: a scalar, or the start of a container.
            quint32 entry = 0;
            const char c = *p;
            if (c == '{' || c == '[') {
                // Checked before the push, so 512 open containers are accepted and the 513th is
                // refused.
                if (int(stack.size()) >= kMaxDepth) {
                    tooDeep = true;
                    return false;
                }
                const bool object = c == '{';
                const quint32 index = quint32(doc.containers.size());
                // `first` and `count` stay zero until closeContainer knows the children.
                doc.containers.push_back({quint32(p - begin), 0, 0});
                stack.push_back({index, temp.size(), object});
                ++p;
                skipSpace();
                // An empty container is finished here, because the loop would otherwise demand a
                // key or a value. A comma does not lead back to this test, so in [1,] the bracket
                // is read as a value and refused.
                if (p < end && *p == (object ? '}' : ']')) {
                    ++p;
                    entry = closeContainer(stack, temp);
                } else {
                    // The first key goes on `temp` before its value, which gives the key, value
                    // order the lookups count on.
                    if (object && !readKey(temp)) return false;
                    continue;
                }
            } else if (!readScalar(&entry)) {
                return false;
            }
            // A value is complete (possibly closing containers in turn).
            for (;;) {
                if (stack.empty()) {
                    if (haveRoot) return false;
                    haveRoot = true;
                    doc.root = entry;
                    skipSpace();
                    return p == end;
                }
                temp.push_back(entry);
                skipSpace();
                if (p == end) return false;
                const bool object = stack.back().object;
                if (*p == ',') {
                    ++p;
                    if (object) {
                        skipSpace();
                        if (!readKey(temp)) return false;
                    }
                    break; // the next value
                }
                if (*p != (object ? '}' : ']')) return false;
                ++p;
                // The closed container is itself a finished value, so the loop goes round again
                // and hands it to its parent; in [[1]] both brackets close here without a return
                // to the outer loop.
                entry = closeContainer(stack, temp);
            }
        }
    }

  private:
    // Moves the children of the innermost container from `temp` to the end of `entries`. They wait
    // in `temp` because nested containers write their own children to `entries` first, which would
    // break up the consecutive run that at() indexes into.
    template <class Stack> quint32 closeContainer(Stack& stack, std::vector<quint32>& temp) {
        // Copied, since a reference to the top frame would dangle after pop_back.
        const auto f = stack.back();
        stack.pop_back();
        JsonDoc::Container& c = doc.containers[f.container];
        c.first = quint32(doc.entries.size());
        const size_t n = temp.size() - f.tempStart;
        // An object's children are keys and values, so six entries make three members.
        c.count = quint32(f.object ? n / 2 : n);
        doc.entries.insert(doc.entries.end(), temp.begin() + qsizetype(f.tempStart), temp.end());
        temp.resize(f.tempStart);
        return makeEntry(f.object ? Type::Object : Type::Array, f.container);
    }

    void skipSpace() {
        while (p < end && isSpace(*p))
            ++p;
    }

    // Takes the key and its colon, leaving the value next. Repeated keys are not refused; both
    // members are stored.
    bool readKey(std::vector<quint32>& temp) {
        skipSpace();
        if (p == end || *p != '"') return false;
        const quint32 at = quint32(p - begin);
        if (!skipString()) return false;
        skipSpace();
        if (p == end || *p != ':') return false;
        ++p;
        temp.push_back(makeEntry(Type::String, at));
        return true;
    }

    // The entry is filled in before the text is checked, so it means something only when the
    // result is true.
    bool readScalar(quint32* entry) {
        const quint32 at = quint32(p - begin);
        switch (*p) {
        case '"':
            *entry = makeEntry(Type::String, at);
            return skipString();
        case 't':
            *entry = makeEntry(Type::Bool, at);
            return literal("true", 4);
        case 'f':
            *entry = makeEntry(Type::Bool, at);
            return literal("false", 5);
        case 'n':
            *entry = makeEntry(Type::Null, at);
            return literal("null", 4);
        // Any other character is tried as a number, and skipNumber refuses what cannot start one,
        // such as a stray bracket.
        default:
            *entry = makeEntry(Type::Number, at);
            return skipNumber();
        }
    }

    // Only the word itself is compared. In truex the x is refused by run(), which accepts a comma,
    // a closing bracket or the end after a value.
    bool literal(const char* word, int n) {
        if (end - p < n || std::memcmp(p, word, size_t(n)) != 0) return false;
        p += n;
        return true;
    }

    bool skipNumber() {
        if (p < end && *p == '-') ++p;
        if (p == end) return false;
        // A leading zero ends the whole part, so 01 stops after the 0 and run() refuses the 1 that
        // follows.
        if (*p == '0') {
            ++p;
        } else if (*p >= '1' && *p <= '9') {
            while (p < end && isDigit(*p))
                ++p;
        } else {
            return false;
        }
        if (p < end && *p == '.') {
            ++p;
            if (p == end || !isDigit(*p)) return false;
            while (p < end && isDigit(*p))
                ++p;
        }
        if (p < end && (*p == 'e' || *p == 'E')) {
            ++p;
            if (p < end && (*p == '+' || *p == '-')) ++p;
            if (p == end || !isDigit(*p)) return false;
            while (p < end && isDigit(*p))
                ++p;
        }
        return true;
    }

    bool hex4(const char* q, int* out) const {
        if (end - q < 4) return false;
        int v = 0;
        for (int i = 0; i < 4; ++i) {
            const int h = hexValue(q[i]);
            if (h < 0) return false;
            v = v * 16 + h;
        }
        *out = v;
        return true;
    }

    // Past the closing quote; false on a control character, a bad escape or ill-formed UTF-8.
    bool skipString() {
        ++p; // the opening quote
        for (;;) {
            // Plain ASCII runs are the common case.
            while (end - p >= 8 && !special8(p))
                p += 8;
            while (p < end) {
                const unsigned char c = uchar(*p);
                if (c < 0x20 || c == '"' || c == '\\' || c >= 0x80) break;
                ++p;
            }
            if (p == end) return false;
            const unsigned char c = uchar(*p);
            if (c == '"') {
                ++p;
                return true;
            }
            if (c < 0x20) return false;
            if (c == '\\') {
                if (!skipEscape()) return false;
                continue;
            }
            if (!skipUtf8()) {
                badUtf8 = true;
                return false;
            }
        }
    }

    bool skipEscape() {
        ++p;
        if (p == end) return false;
        switch (*p) {
        case '"':
        case '\\':
        case '/':
        case 'b':
        case 'f':
        case 'n':
        case 'r':
        case 't':
            ++p;
            return true;
        case 'u': {
            int u = 0;
            if (!hex4(p + 1, &u)) return false;
            // Steps over the u and its four digits.
            p += 5;
            if (u >= 0xDC00 && u <= 0xDFFF) return false; // a low half alone
            // A high half must be followed directly by an escaped low half. stringValue joins the
            // two without looking again, so this check protects its reads.
            if (u >= 0xD800 && u <= 0xDBFF) {
                int low = 0;
                if (end - p < 6 || p[0] != '\\' || p[1] != 'u' || !hex4(p + 2, &low) ||
                    low < 0xDC00 || low > 0xDFFF)
                    return false;
                p += 6;
            }
            return true;
        }
        default:
            return false;
        }
    }

    // One multi-byte UTF-8 sequence: no overlong forms, no surrogates, nothing past U+10FFFF.
    bool skipUtf8() {
        const unsigned char c = uchar(*p);
        int n = 0;
        // Limits for the second byte, narrowed below for four lead bytes: E0 and F0 would
        // otherwise allow overlong forms, ED surrogates, and F4 values past U+10FFFF.
        unsigned char lo = 0x80, hi = 0xBF;
        if (c >= 0xC2 && c <= 0xDF) {
            n = 1;
        } else if (c >= 0xE0 && c <= 0xEF) {
            n = 2;
            if (c == 0xE0) lo = 0xA0;
            if (c == 0xED) hi = 0x9F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            n = 3;
            if (c == 0xF0) lo = 0x90;
            if (c == 0xF4) hi = 0x8F;
        } else {
            return false;
        }
        // The sequence takes n + 1 bytes, so with n = 2 at least three must be left.
        if (end - p <= n) return false;
        const unsigned char c1 = uchar(p[1]);
        if (c1 < lo || c1 > hi) return false;
        for (int i = 2; i <= n; ++i)
            if ((uchar(p[i]) & 0xC0) != 0x80) return false;
        p += n + 1;
        return true;
    }

    const char* p;
    const char* begin;
    const char* end;
    JsonDoc& doc;
};

// Splits the code point into groups of six bits, lowest last. U+20AC takes the three-byte branch
// and gives E2 82 AC.
void appendUtf8(std::string& out, quint32 cp) {
    if (cp < 0x80) {
        out += char(cp);
    } else if (cp < 0x800) {
        out += char(0xC0 | (cp >> 6));
        out += char(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += char(0xE0 | (cp >> 12));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    } else {
        out += char(0xF0 | (cp >> 18));
        out += char(0x80 | ((cp >> 12) & 0x3F));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    }
}

// The value of the (well-formed) string starting at `at`, as UTF-8.
QByteArray stringValue(const QByteArray& bytes, quint32 at) {
    const char* s = bytes.constData() + at + 1;
    const char* q = s;
    // No end test is needed: the scanner has made sure that a closing quote follows. A string
    // without escapes is copied out in one piece, and only one with a backslash goes through the
    // slower loop below.
    while (*q != '"' && *q != '\\')
        ++q;
    if (*q == '"') return QByteArray(s, q - s);
    std::string out(s, size_t(q - s));
    for (;;) {
        const char c = *q;
        if (c == '"') break;
        if (c != '\\') {
            out += c;
            ++q;
            continue;
        }
        const char e = q[1];
        q += 2;
        switch (e) {
        case 'b':
            out += '\b';
            break;
        case 'f':
            out += '\f';
            break;
        case 'n':
            out += '\n';
            break;
        case 'r':
            out += '\r';
            break;
        case 't':
            out += '\t';
            break;
        case 'u': {
            auto hex = [](const char* h) {
                quint32 v = 0;
                for (int i = 0; i < 4; ++i)
                    v = v * 16 + quint32(hexValue(h[i]));
                return v;
            };
            quint32 cp = hex(q);
            q += 4;
            if (cp >= 0xD800 && cp <= 0xDBFF) {
                // Each half carries ten bits. For D83D and DE00 this is 10000 + F400 + 200 in hex,
                // which is 1F600. The q + 2 skips the backslash and u of the second half.
                cp = 0x10000 + ((cp - 0xD800) << 10) + (hex(q + 2) - 0xDC00);
                q += 6;
            }
            appendUtf8(out, cp);
            break;
        }
        default: // '"', '\\', '/'
            out += e;
            break;
        }
    }
    return QByteArray(out.data(), qsizetype(out.size()));
}

// The span of a number's text as written.
QByteArrayView numberSpan(const QByteArray& bytes, quint32 at) {
    const char* s = bytes.constData() + at;
    const char* q = s;
    const char* end = bytes.constData() + bytes.size();
    while (q < end &&
           (isDigit(*q) || *q == '-' || *q == '+' || *q == '.' || *q == 'e' || *q == 'E'))
        ++q;
    return QByteArrayView(s, q - s);
}

QByteArray numberText(const QByteArray& bytes, quint32 at) {
    return numberSpan(bytes, at).toByteArray();
}

// A string as compact JSON writes it: UTF-8 kept, only what must be escaped escaped.
void appendQuoted(std::string& out, const QByteArray& value) {
    out += '"';
    for (char c : value) {
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\b':
            out += "\\b";
            break;
        case '\f':
            out += "\\f";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            // The cast is needed where char is signed: bytes of multi-byte UTF-8 would be negative
            // there and be escaped as control characters.
            if (uchar(c) < 0x20) {
                char buf[8];
                std::snprintf(buf, sizeof buf, "\\u%04x", unsigned(uchar(c)));
                out += buf;
            } else {
                out += c;
            }
        }
    }
    out += '"';
}

// Calls itself for children, with a depth held down by kMaxDepth at parsing. Numbers come out as
// they were written, so 1.50 stays 1.50, while strings are decoded and escaped anew, so an escaped
// slash comes out plain.
void dumpEntry(const JsonDoc& d, quint32 e, std::string& out) {
    const quint32 at = payloadOf(e);
    switch (typeOf(e)) {
    case Type::Missing:
        break;
    case Type::Null:
        out += "null";
        break;
    case Type::Bool:
        out += d.bytes[at] == 't' ? "true" : "false";
        break;
    case Type::Number:
        out += numberText(d.bytes, at).toStdString();
        break;
    case Type::String:
        appendQuoted(out, stringValue(d.bytes, at));
        break;
    case Type::Array:
    case Type::Object: {
        const JsonDoc::Container& c = d.containers[at];
        const bool object = typeOf(e) == Type::Object;
        out += object ? '{' : '[';
        for (quint32 i = 0; i < c.count; ++i) {
            if (i) out += ',';
            if (object) {
                dumpEntry(d, d.entries[c.first + 2 * i], out);
                out += ':';
                dumpEntry(d, d.entries[c.first + 2 * i + 1], out);
            } else {
                dumpEntry(d, d.entries[c.first + i], out);
            }
        }
        out += object ? '}' : ']';
        break;
    }
    }
}

// True when the key starting at `at` reads exactly `key` (UTF-8).
bool keyEquals(const QByteArray& bytes, quint32 at, QByteArrayView key) {
    const char* s = bytes.constData() + at + 1;
    const qsizetype left = bytes.size() - at - 1;
    // Most keys of an object differ in their first byte: no call for those.
    if (!key.isEmpty() && *s != key.front() && *s != '\\') return false;
    if (left > key.size() && std::memcmp(s, key.constData(), size_t(key.size())) == 0 &&
        s[key.size()] == '"') {
        // The same bytes; equal unless an escape inside makes the value differ.
        return std::memchr(s, '\\', size_t(key.size())) == nullptr;
    }
    // An escaped key can still read the same.
    const void* slash = std::memchr(s, '\\', size_t(std::min<qsizetype>(left, key.size() + 1)));
    return slash && QByteArrayView(stringValue(bytes, at)) == key;
}

// The span of a string's value when it holds no escape (its bytes are its value); empty and
// false otherwise.
bool plainString(const QByteArray& bytes, quint32 at, QByteArrayView* out) {
    const char* s = bytes.constData() + at + 1;
    const char* q = s;
    const char* end = bytes.constData() + bytes.size();
    while (end - q >= 8 && !quoteOrEscape8(q))
        q += 8;
    while (*q != '"' && *q != '\\')
        ++q;
    if (*q != '"') return false;
    *out = QByteArrayView(s, q - s);
    return true;
}

} // namespace

JsonNode JsonNode::parse(const QByteArray& text, const QString& what) {
    return parse(text, what, nullptr);
}

JsonNode JsonNode::parse(const QByteArray& text, const QString& what, bool* badUtf8) {
    auto doc = std::make_shared<JsonDoc>();
    doc->bytes = text;
    Scanner scanner(text.constData(), text.size(), *doc);
    const bool tooLarge = text.size() >= qsizetype(kPayloadMask);
    if (tooLarge || !scanner.run()) {
        if (badUtf8 && scanner.badUtf8) {
            *badUtf8 = true; // the caller reads it another way, and logs if that fails too
            return {};
        }
        // Never the body itself: any reply may carry a password (the roster, the login).
        QString why;
        if (tooLarge)
            why = QStringLiteral("too large to read");
        else if (scanner.tooDeep)
            why = QStringLiteral("nested too deep at byte %1").arg(scanner.offset());
        else if (scanner.offset() >= text.size())
            why = QStringLiteral("cut short at byte %1").arg(scanner.offset());
        else
            why = QStringLiteral("unexpected text at byte %1").arg(scanner.offset());
        logWarning(QStringLiteral("Malformed JSON reply%1: %2 bytes, %3")
                       .arg(what.isEmpty() ? QString() : QStringLiteral(" (") + what + ")")
                       .arg(text.size())
                       .arg(why));
        return {};
    }
    doc->entries.shrink_to_fit();
    doc->containers.shrink_to_fit();
    const quint32 root = doc->root;
    return JsonNode(std::move(doc), root);
}

JsonNode JsonNode::parse(const QString& text, const QString& what) {
    // The tree keeps these bytes: not the room for three bytes a character toUtf8 sets aside.
    QByteArray utf8 = text.toUtf8();
    utf8.squeeze();
    return parse(utf8, what);
}

JsonNode readReply(const Reply& r, const QString& what, bool dropEscapedBreaks) {
    if (r.bytesAreUtf8()) {
        bool badUtf8 = false;
        JsonNode n;
        if (!dropEscapedBreaks || !r.bytes.contains('\\')) {
            n = JsonNode::parse(r.bytes, what, &badUtf8);
        } else {
            QByteArray bytes = r.bytes;
            bytes.replace(QByteArrayView("\\n"), QByteArrayView());
            bytes.replace(QByteArrayView("\\r"), QByteArrayView());
            n = JsonNode::parse(bytes, what, &badUtf8);
        }
        // Bytes that are not well-formed UTF-8 read as their text does (each bad sequence a
        // replacement character); only such a reply is decoded.
        if (!badUtf8) return n;
    }
    if (!dropEscapedBreaks) return JsonNode::parse(r.text(), what);
    QString text = r.text();
    text.remove(QStringLiteral("\\n"));
    text.remove(QStringLiteral("\\r"));
    return JsonNode::parse(text, what);
}

JsonNode JsonNode::at(const QString& key) const {
    if (typeOf(m_entry) != Type::Object) return {};
    return at(QByteArrayView(key.toUtf8()));
}

JsonNode JsonNode::at(QByteArrayView k) const {
    if (typeOf(m_entry) != Type::Object) return {};
    const JsonDoc::Container& c = m_doc->containers[payloadOf(m_entry)];
    for (quint32 i = 0; i < c.count; ++i) {
        const quint32 keyEntry = m_doc->entries[c.first + 2 * i];
        if (keyEquals(m_doc->bytes, payloadOf(keyEntry), k))
            return JsonNode(m_doc, m_doc->entries[c.first + 2 * i + 1]);
    }
    return {};
}

JsonNode JsonNode::at(int index) const {
    const Type t = typeOf(m_entry);
    if (index < 0 || (t != Type::Array && t != Type::Object)) return {};
    const JsonDoc::Container& c = m_doc->containers[payloadOf(m_entry)];
    if (quint32(index) >= c.count) return {};
    // For an object the index counts members and gives the value: in {"a":1,"b":2} index 1 is
    // entry 3 of the run, the 2. keyAt with the same index gives the name.
    return JsonNode(
        m_doc,
        m_doc->entries[c.first + (t == Type::Object ? 2 * quint32(index) + 1 : quint32(index))]);
}

JsonNode::Type JsonNode::type() const {
    return typeOf(m_entry);
}

// A value's UTF-8 as text. QString::fromUtf8 drops a leading U+FEFF as a byte-order mark; in
// a value it is a character (a text would then differ from the value it was read from).
static QString utf8Text(QByteArrayView raw) {
    if (!raw.startsWith("\xEF\xBB\xBF")) return QString::fromUtf8(raw);
    QStringDecoder decode(QStringConverter::Utf8, QStringConverter::Flag::ConvertInitialBom);
    return decode(raw);
}

QByteArray JsonNode::rawText() const {
    switch (typeOf(m_entry)) {
    case Type::String:
        return stringValue(m_doc->bytes, payloadOf(m_entry));
    case Type::Number:
        return numberText(m_doc->bytes, payloadOf(m_entry));
    default:
        return {};
    }
}

QString JsonNode::text() const {
    switch (typeOf(m_entry)) {
    case Type::String: {
        // Most strings hold no escape: decoded straight from the reply's bytes.
        QByteArrayView plain;
        const QByteArray escaped =
            plainString(m_doc->bytes, payloadOf(m_entry), &plain) ? QByteArray() : rawText();
        const QByteArrayView raw = escaped.isNull() ? plain : QByteArrayView(escaped);
        // An empty string has a value: an empty, not a null, text.
        return raw.isEmpty() ? QString(QLatin1String("")) : utf8Text(raw);
    }
    case Type::Number:
        return QString::fromLatin1(numberSpan(m_doc->bytes, payloadOf(m_entry)));
    case Type::Bool:
        return m_doc->bytes[payloadOf(m_entry)] == 't' ? QStringLiteral("true")
                                                       : QStringLiteral("false");
    case Type::Array:
    case Type::Object:
        return dump();
    default:
        return {};
    }
}

double parseDecimal(const QString& text, bool* ok) {
    bool good = false;
    const QString t = text.trimmed();
    // The C locale keeps the decimal point a point whatever the device's language.
    double v = t.isEmpty() ? 0 : QLocale::c().toDouble(t, &good);
    // Any failure, an infinite result included, gives 0 with `ok` false, so a caller that passes
    // no `ok` cannot tell it from a real zero.
    if (!good || !std::isfinite(v)) v = 0, good = false;
    if (ok) *ok = good;
    return v;
}

double JsonNode::number() const {
    const Type t = typeOf(m_entry);
    if (t == Type::Number) {
        // A JSON number is already in the invariant form: read from its bytes.
        const QByteArrayView n = numberSpan(m_doc->bytes, payloadOf(m_entry));
        double v = 0;
        const auto r = std::from_chars(n.data(), n.data() + n.size(), v);
        if (r.ec == std::errc() && r.ptr == n.data() + n.size() && std::isfinite(v)) return v;
        return 0;
    }
    if (t != Type::String) return 0;
    return parseDecimal(QString::fromUtf8(rawText()));
}

// Whole numbers are read exactly: through a double, ids past 2^53 would change.
static bool exactInteger(const QByteArray& text, qint64* out) {
    bool ok = false;
    *out = text.trimmed().toLongLong(&ok);
    return ok;
}

qint64 JsonNode::toInt() const {
    qint64 exact = 0;
    const Type t = typeOf(m_entry);
    if ((t == Type::String || t == Type::Number) && exactInteger(rawText(), &exact)) return exact;
    // Reached when the text is not a plain whole number: 12.9 gives 12, -3.7 gives -3 and 1e3
    // gives 1000.
    const double v = std::trunc(number());
    // Converting a double outside the qint64 range is undefined, so values near or past the limits
    // of about 9.22e18 give 0.
    if (v >= 9.2e18 || v <= -9.2e18) return 0;
    return qint64(v);
}

bool JsonNode::toBool() const {
    if (typeOf(m_entry) == Type::Bool) return m_doc->bytes[payloadOf(m_entry)] == 't';
    // Anything but a JSON Bool goes by its number: "1" is true, while "0" and the quoted word
    // "true", which is no number, are false.
    return number() != 0;
}

int JsonNode::count() const {
    const Type t = typeOf(m_entry);
    if (t != Type::Array && t != Type::Object) return 0;
    return int(m_doc->containers[payloadOf(m_entry)].count);
}

// Names in document order, repeated ones included, so positions match at(int) and keyAt.
QStringList JsonNode::keys() const {
    QStringList out;
    if (typeOf(m_entry) != Type::Object) return out;
    const JsonDoc::Container& c = m_doc->containers[payloadOf(m_entry)];
    for (quint32 i = 0; i < c.count; ++i)
        out << utf8Text(stringValue(m_doc->bytes, payloadOf(m_doc->entries[c.first + 2 * i])));
    return out;
}

QString JsonNode::keyAt(int index) const {
    if (typeOf(m_entry) != Type::Object || index < 0) return {};
    const JsonDoc::Container& c = m_doc->containers[payloadOf(m_entry)];
    if (quint32(index) >= c.count) return {};
    const QByteArray k =
        stringValue(m_doc->bytes, payloadOf(m_doc->entries[c.first + 2 * quint32(index)]));
    // A member with an empty name gives an empty text, which stays distinct from the null text for
    // an index out of range.
    return k.isEmpty() ? QString(QLatin1String("")) : utf8Text(k);
}

bool JsonNode::equals(qint64 value) const {
    // The type must match: the string "1" does not equal 1, though toInt() reads both as 1.
    if (typeOf(m_entry) != Type::Number) return false;
    const QByteArray raw = rawText();
    qint64 exact = 0;
    if (exactInteger(raw, &exact)) return exact == value;
    bool ok = false;
    // Other spellings of a whole number still match: 1.0 equals 1 and 1e2 equals 100.
    const double v = parseDecimal(QString::fromLatin1(raw), &ok);
    return ok && v == double(value);
}

bool JsonNode::equals(const QString& value) const {
    // Compares decoded bytes, so an escaped spelling matches, but the number 5 does not equal the
    // text 5.
    return typeOf(m_entry) == Type::String && rawText() == value.toUtf8();
}

QString JsonNode::dump() const {
    // Has to come before m_doc is dereferenced, as a missing node need not have a document.
    if (typeOf(m_entry) == Type::Missing) return {};
    std::string out;
    dumpEntry(*m_doc, m_entry, out);
    return QString::fromStdString(out);
}

// An absent or null value succeeds with 0. When the result is false, `out` is left untouched.
bool readWholeNumber(const JsonNode& node, qint64* out) {
    if (!node.exists() || node.isNull()) {
        *out = 0;
        return true;
    }
    if (!node.isNumber() && !node.isString()) return false;
    bool ok = false;
    const double v = parseDecimal(node.text().trimmed(), &ok);
    // Refuses fractions and unreadable or empty text: 12.0 gives 12, 12.5 fails. The limit of 9e15
    // lies just under 2^53, the range in which a double holds each whole number exactly.
    if (!ok || std::floor(v) != v || std::fabs(v) > 9e15) return false;
    *out = qint64(v);
    return true;
}

} // namespace zuvo
