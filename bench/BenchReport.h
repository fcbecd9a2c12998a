#pragma once
// One line per measured figure, collected by `./dev bench` into its table:
//   @figure <what> \t <value> \t <unit> \t <goal> \t <met|not met>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <malloc.h>
#include <string>
#include <string_view>
#include <vector>

namespace bench {

inline void figure(const char* what, double value, const char* unit, const char* goal, bool met) {
    // A figure without a goal is only a measurement: nothing was met or missed.
    const bool noGoal = std::string_view(goal) == "-";
    std::printf("@figure %s\t%.2f\t%s\t%s\t%s\n", what, value, unit, goal,
                noGoal ? "-" : (met ? "met" : "not met"));
    std::fflush(stdout);
}
inline void figure(const std::string& what, double value, const char* unit, const char* goal,
                   bool met) {
    figure(what.c_str(), value, unit, goal, met);
}
// A measured figure that has no goal.
inline void measured(const std::string& what, double value, const char* unit) {
    figure(what.c_str(), value, unit, "-", false);
}

// The median of the runs (the mean of the middle two for an even count); NaN when there were
// none, so a figure that was never measured can never read as met.
template <class Runs> double median(Runs runs) {
    std::vector<double> v(runs.begin(), runs.end());
    if (v.empty()) return std::nan("");
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// The heap in use now (glibc's count of allocated bytes).
inline double heapInUseKiB() {
    return double(mallinfo2().uordblks) / 1024.0;
}

} // namespace bench
