#include "JsonNode.h"
#include "platform/Log.h"
#include <QLocale>
#include <cmath>
#include <nlohmann/json.hpp>

namespace zuvo {

// A member is its own struct: std::pair may not hold JsonValue before JsonValue is complete.
struct JsonMember;

struct JsonValue {
    JsonNode::Type type = JsonNode::Type::Null;
    std::string text; // string value, or a number as written
    bool boolean = false;
    std::vector<JsonMember> members;
    std::vector<JsonValue> items;
};

struct JsonMember {
    std::string first;
    JsonValue second;
};

namespace {

// Builds our tree from nlohmann's SAX events so that numbers keep their written form.
class TreeBuilder : public nlohmann::json_sax<nlohmann::json> {
  public:
    // Replies nest a few levels; a hostile one nested deeper would overflow the stack when
    // the tree is walked or freed, so it counts as malformed.
    static constexpr std::size_t kMaxDepth = 512;
    JsonValue root;
    std::vector<JsonValue*> stack;
    std::string pendingKey;
    bool started = false;

    JsonValue* place(JsonValue v) {
        if (stack.empty()) {
            root = std::move(v);
            started = true;
            return &root;
        }
        JsonValue* parent = stack.back();
        if (parent->type == JsonNode::Type::Array) {
            parent->items.push_back(std::move(v));
            return &parent->items.back();
        }
        parent->members.push_back(JsonMember{pendingKey, std::move(v)});
        return &parent->members.back().second;
    }
    bool scalar(JsonNode::Type t, std::string text = {}, bool b = false) {
        JsonValue v;
        v.type = t;
        v.text = std::move(text);
        v.boolean = b;
        place(std::move(v));
        return true;
    }
    bool null() override { return scalar(JsonNode::Type::Null); }
    bool boolean(bool val) override { return scalar(JsonNode::Type::Bool, {}, val); }
    // JSON integers have one written form, so their decimal text is the text as written.
    bool number_integer(number_integer_t val) override {
        return scalar(JsonNode::Type::Number, std::to_string(val));
    }
    bool number_unsigned(number_unsigned_t val) override {
        return scalar(JsonNode::Type::Number, std::to_string(val));
    }
    bool number_float(number_float_t, const string_t& s) override {
        return scalar(JsonNode::Type::Number, s);
    }
    bool string(string_t& val) override { return scalar(JsonNode::Type::String, val); }
    bool binary(binary_t&) override { return false; }
    bool start_object(std::size_t) override {
        if (stack.size() >= kMaxDepth) return false;
        JsonValue v;
        v.type = JsonNode::Type::Object;
        stack.push_back(place(std::move(v)));
        return true;
    }
    bool key(string_t& val) override {
        pendingKey = val;
        return true;
    }
    bool end_object() override {
        stack.pop_back();
        return true;
    }
    bool start_array(std::size_t) override {
        if (stack.size() >= kMaxDepth) return false;
        JsonValue v;
        v.type = JsonNode::Type::Array;
        stack.push_back(place(std::move(v)));
        return true;
    }
    bool end_array() override {
        stack.pop_back();
        return true;
    }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override {
        return false;
    }
};

void dumpValue(const JsonValue& v, std::string& out) {
    switch (v.type) {
    case JsonNode::Type::Missing:
        break;
    case JsonNode::Type::Null:
        out += "null";
        break;
    case JsonNode::Type::Bool:
        out += v.boolean ? "true" : "false";
        break;
    case JsonNode::Type::Number:
        out += v.text;
        break;
    case JsonNode::Type::String:
        out += nlohmann::json(v.text).dump(-1, ' ', false);
        break;
    case JsonNode::Type::Array:
        out += '[';
        for (size_t i = 0; i < v.items.size(); ++i) {
            if (i) out += ',';
            dumpValue(v.items[i], out);
        }
        out += ']';
        break;
    case JsonNode::Type::Object:
        out += '{';
        for (size_t i = 0; i < v.members.size(); ++i) {
            if (i) out += ',';
            out += nlohmann::json(v.members[i].first).dump(-1, ' ', false);
            out += ':';
            dumpValue(v.members[i].second, out);
        }
        out += '}';
        break;
    }
}

} // namespace

JsonNode JsonNode::parse(const QByteArray& text, const QString& what) {
    TreeBuilder sax;
    bool ok = false;
    try {
        ok = nlohmann::json::sax_parse(text.begin(), text.end(), &sax,
                                       nlohmann::json::input_format_t::json, true);
    } catch (const std::exception&) {
        ok = false;
    }
    if (!ok || !sax.started) {
        logWarning(QStringLiteral("Malformed JSON reply%1: %2")
                       .arg(what.isEmpty() ? QString() : QStringLiteral(" (") + what + ")",
                            QString::fromUtf8(text.left(120))));
        return {};
    }
    auto root = std::make_shared<JsonValue>(std::move(sax.root));
    const JsonValue* node = root.get();
    return JsonNode(std::move(root), node);
}

JsonNode JsonNode::parse(const QString& text, const QString& what) {
    return parse(text.toUtf8(), what);
}

JsonNode JsonNode::at(const QString& key) const {
    if (!m_node || m_node->type != Type::Object) return {};
    const std::string k = key.toStdString();
    for (const auto& [name, value] : m_node->members)
        if (name == k) return JsonNode(m_root, &value);
    return {};
}

JsonNode JsonNode::at(int index) const {
    if (!m_node || index < 0) return {};
    if (m_node->type == Type::Array && index < int(m_node->items.size()))
        return JsonNode(m_root, &m_node->items[size_t(index)]);
    if (m_node->type == Type::Object && index < int(m_node->members.size()))
        return JsonNode(m_root, &m_node->members[size_t(index)].second);
    return {};
}

JsonNode::Type JsonNode::type() const {
    return m_node ? m_node->type : Type::Missing;
}

QString JsonNode::text() const {
    if (!m_node) return {};
    switch (m_node->type) {
    case Type::String:
    case Type::Number:
        return QString::fromStdString(m_node->text);
    case Type::Bool:
        return m_node->boolean ? QStringLiteral("true") : QStringLiteral("false");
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
    double v = t.isEmpty() ? 0 : QLocale::c().toDouble(t, &good);
    if (!good || !std::isfinite(v)) v = 0, good = false;
    if (ok) *ok = good;
    return v;
}

double JsonNode::number() const {
    if (!m_node) return 0;
    if (m_node->type == Type::Bool) return 0;
    if (m_node->type != Type::String && m_node->type != Type::Number) return 0;
    return parseDecimal(QString::fromStdString(m_node->text));
}

// Whole numbers are read exactly: through a double, ids past 2^53 would change.
static bool exactInteger(const std::string& text, qint64* out) {
    bool ok = false;
    *out = QString::fromStdString(text).trimmed().toLongLong(&ok);
    return ok;
}

qint64 JsonNode::toInt() const {
    qint64 exact = 0;
    if (m_node && (m_node->type == Type::String || m_node->type == Type::Number) &&
        exactInteger(m_node->text, &exact))
        return exact;
    const double v = std::trunc(number());
    if (v >= 9.2e18 || v <= -9.2e18) return 0;
    return qint64(v);
}

bool JsonNode::toBool() const {
    if (!m_node) return false;
    if (m_node->type == Type::Bool) return m_node->boolean;
    return number() != 0;
}

int JsonNode::count() const {
    if (!m_node) return 0;
    if (m_node->type == Type::Array) return int(m_node->items.size());
    if (m_node->type == Type::Object) return int(m_node->members.size());
    return 0;
}

QStringList JsonNode::keys() const {
    QStringList out;
    if (m_node && m_node->type == Type::Object)
        for (const auto& m : m_node->members)
            out << QString::fromStdString(m.first);
    return out;
}

QString JsonNode::keyAt(int index) const {
    if (!m_node || m_node->type != Type::Object || index < 0 ||
        index >= int(m_node->members.size()))
        return {};
    return QString::fromStdString(m_node->members[size_t(index)].first);
}

bool JsonNode::equals(qint64 value) const {
    if (!m_node || m_node->type != Type::Number) return false;
    qint64 exact = 0;
    if (exactInteger(m_node->text, &exact)) return exact == value;
    bool ok = false;
    const double v = parseDecimal(QString::fromStdString(m_node->text), &ok);
    return ok && v == double(value);
}

bool JsonNode::equals(const QString& value) const {
    return m_node && m_node->type == Type::String && QString::fromStdString(m_node->text) == value;
}

QString JsonNode::dump() const {
    if (!m_node) return {};
    std::string out;
    dumpValue(*m_node, out);
    return QString::fromStdString(out);
}

} // namespace zuvo
