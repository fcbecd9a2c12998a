// The JSON reader: any bytes parse to a tree or to a missing node, and every accessor keeps
// the reading rules on every node of the tree.
#include "FuzzSupport.h"
#include "app/JsonNode.h"
#include <cmath>

using namespace zuvo;
using zuvo::fuzz::bytes;

namespace {

bool isContainer(const JsonNode& n) {
    return n.isArray() || n.isObject();
}

void walk(const JsonNode& n) {
    const QString text = n.text();
    const double number = n.number();
    const qint64 whole = n.toInt();
    n.toBool();
    const int count = n.count();
    FUZZ_CHECK(std::isfinite(number), text);
    FUZZ_CHECK(isContainer(n) || count == 0, text);
    FUZZ_CHECK(n.exists() || (text.isNull() && number == 0 && count == 0), text);
    if (n.isNull() || !n.exists()) FUZZ_CHECK(text.isNull(), text);
    // Typed comparisons: only a number equals an integer, only a string a text.
    FUZZ_CHECK(n.equals(text) == n.isString(), text);
    if (!n.isNumber()) FUZZ_CHECK(!n.equals(whole) && !n.equals(qint64(0)), text);
    // A number too large for a double (1e400) reads as 0 but equals nothing.
    bool readable = false;
    if (n.isNumber()) parseDecimal(text, &readable);
    if (readable && number == std::trunc(number) && std::fabs(number) < 9e15)
        FUZZ_CHECK(n.equals(whole) && whole == qint64(number), text);
    if (n.isObject())
        FUZZ_CHECK(n.keys().size() == count, text);
    else
        FUZZ_CHECK(n.keys().isEmpty() && n.keyAt(0).isNull(), text);

    for (const int outside : {-1, count, count + 1})
        FUZZ_CHECK(!n.at(outside).exists(), text);
    FUZZ_CHECK(!n["\x01no such key"].exists(), text);
    for (int i = 0; i < count; ++i) {
        const JsonNode child = n[i];
        FUZZ_CHECK(child.exists(), text);
        if (n.isObject()) {
            // A repeated key reads its first value; the key itself always leads somewhere.
            FUZZ_CHECK(n[n.keyAt(i)].exists(), n.keyAt(i));
        }
        walk(child);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray in = bytes(data, size);
    const JsonNode root = JsonNode::parse(in, QStringLiteral("fuzz"));
    walk(root);
    // The compact form reads back as the same tree.
    const QString dumped = root.dump();
    FUZZ_CHECK(root.exists() != dumped.isEmpty(), dumped);
    if (root.exists()) {
        const JsonNode again = JsonNode::parse(dumped);
        FUZZ_CHECK(again.exists() && again.dump() == dumped, dumped);
    }
    // The text overload (invalid UTF-8 already replaced) follows the same rules.
    walk(JsonNode::parse(QString::fromUtf8(in)));
    return 0;
}
