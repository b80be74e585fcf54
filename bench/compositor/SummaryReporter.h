#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

namespace compositor {

// Prints Google Benchmark's table and keeps each benchmark's frames per second.
class SummaryReporter : public benchmark::ConsoleReporter {
public:
    SummaryReporter();

    void ReportRuns(const std::vector<Run>& runs) override;
    // 0 when the benchmark did not run (filtered out or failed).
    double fps(const std::string& name) const;

private:
    std::map<std::string, double> fps_;
};

}  // namespace compositor
