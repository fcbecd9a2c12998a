#pragma once
// One line per measured figure, collected by `./dev bench` into its table:
//   @figure <what> \t <value> \t <unit> \t <goal> \t <met|not met>
#include <cstdio>

namespace bench {

inline void figure(const char* what, double value, const char* unit, const char* goal, bool met) {
    std::printf("@figure %s\t%.2f\t%s\t%s\t%s\n", what, value, unit, goal, met ? "met" : "not met");
    std::fflush(stdout);
}

} // namespace bench
