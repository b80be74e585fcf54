#include "compositor/SummaryReporter.h"

#include <unistd.h>

namespace compositor {

// Colours only on a terminal, so that a log stays readable.
SummaryReporter::SummaryReporter() : ConsoleReporter(isatty(STDOUT_FILENO) != 0 ? OO_ColorTabular : OO_Tabular) {}

void SummaryReporter::ReportRuns(const std::vector<Run>& runs) {
    for (const Run& run : runs) {
        if (run.error_occurred || run.run_type != Run::RT_Iteration || run.real_accumulated_time <= 0) continue;
        fps_[run.benchmark_name()] = static_cast<double>(run.iterations) / run.real_accumulated_time;
    }
    ConsoleReporter::ReportRuns(runs);
}

double SummaryReporter::fps(const std::string& name) const {
    for (const auto& [runName, value] : fps_) {
        // The run's name carries the settings after the registered name.
        if (runName == name || runName.rfind(name + "/", 0) == 0) return value;
    }
    return 0;
}

}  // namespace compositor
