#pragma once
// Read-only JSON tree with the reading rules the server's replies rely on:
// a missing key or position is an empty node (text "", number 0, count 0); a number's text
// is the number as written; comparisons are typed ("0" is not 0, missing is not 0).
//
// The tree is compact: one 32-bit entry per value (its type and where it starts in the reply's
// bytes), one small record per array or object; texts are read from the bytes when asked.
#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <memory>

namespace zuvo {

struct JsonDoc;
struct Reply;

class JsonNode {
  public:
    enum class Type { Missing, Null, Bool, Number, String, Array, Object };

    JsonNode() = default;
    // Parses `text`. A malformed text gives a missing node and a log line naming `what`.
    static JsonNode parse(const QByteArray& text, const QString& what = {});
    static JsonNode parse(const QString& text, const QString& what = {});

    JsonNode operator[](const char* key) const { return at(QByteArrayView(key)); }
    JsonNode operator[](const QString& key) const { return at(key); }
    JsonNode operator[](int index) const { return at(index); }
    JsonNode at(const QString& key) const;
    JsonNode at(QByteArrayView utf8Key) const;
    JsonNode at(int index) const; // arrays by position, objects in the order of their keys

    Type type() const;
    bool exists() const { return type() != Type::Missing; }
    bool isNull() const { return type() == Type::Null; }
    bool isString() const { return type() == Type::String; }
    bool isNumber() const { return type() == Type::Number; }
    bool isBool() const { return type() == Type::Bool; }
    bool isArray() const { return type() == Type::Array; }
    bool isObject() const { return type() == Type::Object; }

    // String value; a number as written; "true"/"false"; a null QString for missing and null.
    QString text() const;
    double number() const; // the text as a decimal number, 0 when it is not one
    qint64 toInt() const;  // number() with the fraction dropped
    bool toBool() const;   // JSON true, or a number other than 0
    int count() const;     // entries of an array or object, 0 for anything else
    QStringList keys() const;
    QString keyAt(int index) const;

    bool equals(qint64 value) const;         // only a JSON number of that value
    bool equals(const QString& value) const; // only a JSON string with exactly that text
    bool operator==(qint64 v) const { return equals(v); }
    bool operator==(int v) const { return equals(qint64(v)); }
    bool operator==(const QString& v) const { return equals(v); }
    bool operator==(const char* v) const { return equals(QString::fromUtf8(v)); }

    // Compact JSON text of this node (numbers as written); "" for a missing node.
    QString dump() const;

  private:
    friend JsonNode readReply(const Reply& r, const QString& what, bool dropEscapedBreaks);
    // As parse(); a text stopped by bytes that are not well-formed UTF-8 sets `badUtf8` (when
    // given) instead of logging.
    static JsonNode parse(const QByteArray& text, const QString& what, bool* badUtf8);
    JsonNode(std::shared_ptr<const JsonDoc> doc, quint32 entry)
        : m_doc(std::move(doc)), m_entry(entry) {}
    QByteArray rawText() const; // a string's value or a number's text, as UTF-8
    std::shared_ptr<const JsonDoc> m_doc;
    quint32 m_entry = 0; // type in the top bits; 0 is a missing node
};

// A JSON reply, read from its bytes when they are UTF-8 (no decoded copy of a long list), from
// its decoded text otherwise. With `dropEscapedBreaks` every backslash-n and backslash-r goes
// first (the message lists' titles keep no line breaks).
JsonNode readReply(const Reply& r, const QString& what = {}, bool dropEscapedBreaks = false);

// Reads a decimal number the invariant way ("." as the point); 0 when it is not a number.
double parseDecimal(const QString& text, bool* ok = nullptr);

// An integer JSON field: a missing field reads as 0; a number with a fraction or a text that
// is not a whole number is refused (false).
bool readWholeNumber(const JsonNode& node, qint64* out);

} // namespace zuvo
