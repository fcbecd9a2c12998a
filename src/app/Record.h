#pragma once
// Plain records that travel as JSON. A record lists its fields once, in declaration order:
//
//   struct photoDTO {
//       QString account;
//       QString photo;
//       template <class IO> void fields(IO& io) { io("account", account); io("photo", photo); }
//   };
//
// toJson() writes every field in that order, compact, UTF-8 ("" for a text without value,
// [] for an absent list); fromJson() reads fields by name, ignores unknown keys, and leaves
// missing keys at 0 / empty.
#include "JsonNode.h"
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <nlohmann/json.hpp>
#include <type_traits>

namespace zuvo {

namespace record_detail {

template <class T, class = void> struct IsRecord : std::false_type {};
struct Probe {
    template <class V> void operator()(const char*, V&) {}
};
template <class T>
struct IsRecord<T, std::void_t<decltype(std::declval<T&>().fields(std::declval<Probe&>()))>>
    : std::true_type {};

template <class T> struct IsList : std::false_type {};
template <class T> struct IsList<QList<T>> : std::true_type {};

template <class T> nlohmann::ordered_json toValue(const T& v);

struct Writer {
    nlohmann::ordered_json obj = nlohmann::ordered_json::object();
    template <class V> void operator()(const char* name, V& value) { obj[name] = toValue(value); }
};

template <class T> nlohmann::ordered_json toValue(const T& v) {
    if constexpr (std::is_same_v<T, QString>) {
        return v.toStdString();
    } else if constexpr (std::is_same_v<T, bool>) {
        return v;
    } else if constexpr (std::is_integral_v<T> || std::is_floating_point_v<T>) {
        return v;
    } else if constexpr (std::is_same_v<T, QStringList> || IsList<T>::value) {
        auto arr = nlohmann::ordered_json::array();
        for (const auto& item : v)
            arr.push_back(toValue(item));
        return arr;
    } else {
        static_assert(IsRecord<T>::value, "field type has no JSON form");
        Writer w;
        const_cast<T&>(v).fields(w);
        return w.obj;
    }
}

template <class T> void fromValue(const JsonNode& n, T& out);

struct Reader {
    JsonNode node;
    template <class V> void operator()(const char* name, V& value) {
        const JsonNode child = node[name];
        if (child.exists()) fromValue(child, value);
    }
};

template <class T> void fromValue(const JsonNode& n, T& out) {
    if constexpr (std::is_same_v<T, QString>) {
        out = n.isNull() ? QString() : n.text();
    } else if constexpr (std::is_same_v<T, bool>) {
        out = n.toBool();
    } else if constexpr (std::is_integral_v<T>) {
        out = T(n.toInt());
    } else if constexpr (std::is_floating_point_v<T>) {
        out = T(n.number());
    } else if constexpr (std::is_same_v<T, QStringList> || IsList<T>::value) {
        out.clear();
        for (int i = 0; i < n.count(); ++i) {
            typename T::value_type item{};
            fromValue(n[i], item);
            out.push_back(item);
        }
    } else {
        static_assert(IsRecord<T>::value, "field type has no JSON form");
        Reader r{n};
        out.fields(r);
    }
}

} // namespace record_detail

template <class T> QByteArray toJson(const T& record) {
    const auto v = record_detail::toValue(record);
    return QByteArray::fromStdString(v.dump(-1, ' ', false));
}

template <class T> T fromJson(const JsonNode& node) {
    T out{};
    record_detail::fromValue(node, out);
    return out;
}

} // namespace zuvo
