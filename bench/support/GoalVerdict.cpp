/*
 * Prints one goal's verdict to standard output, where an empty optional means not measured.
 */
#include "support/GoalVerdict.h"

#include <cstdio>

namespace bench_support {

void printGoal(const std::string& goal, std::optional<bool> met) {
    std::printf("goal %s: %s\n", goal.c_str(), !met ? "not measured" : *met ? "met" : "not met");
}

}  // namespace bench_support
