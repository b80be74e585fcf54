#pragma once

#include <optional>
#include <string>

// Every benchmark ends with one line per goal it names, in one form that scripts can
// read: "goal <the goal>: met", "goal <the goal>: not met", or "not measured" when the
// figure could not be taken (a benchmark filtered out, a run that failed).
namespace bench_support {

void printGoal(const std::string& goal, std::optional<bool> met);

}  // namespace bench_support
