#pragma once
// Small pieces the fuzz targets share: a check that stops the run with a message (libFuzzer
// then saves the input as a crash), and cutting one input into several texts.
#include <QByteArray>
#include <QList>
#include <QString>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace zuvo::fuzz {

[[noreturn]] inline void fail(const char* what, const QString& detail = {}) {
    std::fprintf(stderr, "fuzz check failed: %s\n%s\n", what, detail.toUtf8().constData());
    std::abort();
}

#define FUZZ_CHECK(cond, detail)                                                                   \
    do {                                                                                           \
        if (!(cond)) ::zuvo::fuzz::fail(#cond, (detail));                                          \
    } while (0)

inline QByteArray bytes(const uint8_t* data, size_t size) {
    return QByteArray(reinterpret_cast<const char*>(data), qsizetype(size));
}

// The input cut at each NUL byte: the parts a target feeds to several arguments or replies.
inline QList<QByteArray> parts(const uint8_t* data, size_t size) {
    return bytes(data, size).split('\0');
}

// Percent sequences decoded (only "%" and two hex digits; anything else stays as it is).
inline QByteArray percentDecoded(const QByteArray& in) {
    auto hex = [](char c) {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    };
    QByteArray out;
    for (qsizetype i = 0; i < in.size(); ++i) {
        if (in[i] == '%' && i + 2 < in.size() && hex(in[i + 1]) >= 0 && hex(in[i + 2]) >= 0) {
            out += char(hex(in[i + 1]) * 16 + hex(in[i + 2]));
            i += 2;
        } else {
            out += in[i];
        }
    }
    return out;
}

} // namespace zuvo::fuzz
