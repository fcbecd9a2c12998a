// The JSON tree the app used before its compact one (a string and two vectors per value, built
// from nlohmann's SAX events), kept here only as the "before" of the reading benchmark.
#pragma once
#include "app/JsonNode.h"
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace before {

using zuvo::JsonNode;

// A member is its own struct, not a std::pair: a pair of a type still being defined does not
// compile with clang's standard library checks.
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
        parent->members.push_back({pendingKey, std::move(v)});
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


inline std::shared_ptr<JsonValue> parse(const QByteArray& text) {
    TreeBuilder sax;
    if (!nlohmann::json::sax_parse(text.begin(), text.end(), &sax,
                                   nlohmann::json::input_format_t::json, true))
        return {};
    return std::make_shared<JsonValue>(std::move(sax.root));
}

} // namespace before
