// One screen's reply handlers and user paths under hostile replies; the build names the screen
// target (ZUVO_SCREEN_TARGET, one of ScreenTargets.cpp).
#include "ScreenFuzz.h"
#include <cstdio>
#include <cstdlib>

using namespace zuvo::fuzz;

static const ScreenTarget* g_target = nullptr;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    initScreenFuzzing();
    g_target = findScreenTarget(QStringLiteral(ZUVO_SCREEN_TARGET));
    if (!g_target) {
        std::fprintf(stderr, "no screen target %s\n", ZUVO_SCREEN_TARGET);
        std::exit(2);
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    runScreen(*g_target, QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    return 0;
}
