#pragma once
// Benchmarks that start the stand-in server find it, the fixtures and the certificates in this
// build when run by hand; the environment `./dev bench` sets still wins.
#include <QByteArray>
#include <QtGlobal>

namespace bench {

inline void useBuildDefaults() {
    auto fallback = [](const char* name, const char* value) {
        if (qEnvironmentVariableIsEmpty(name)) qputenv(name, QByteArray(value));
    };
    fallback("ZUVO_SERVER_BIN", ZUVO_SERVER_BIN_DEFAULT);
    fallback("ZUVO_SOURCE_DIR", ZUVO_SOURCE_DIR_DEFAULT);
    fallback("ZUVO_BUILD_DIR", ZUVO_BUILD_DIR_DEFAULT);
}

} // namespace bench
