/*
 * Scans the kernel's status text for one line and converts its figure.
 */
#include "support/PeakResident.h"

#include <fstream>
#include <string>

namespace bench_support {

double peakResidentMegabytes() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmHWM:", 0) != 0) continue;
        try {
            // stod skips the blanks and stops at the unit: 2048 kB gives 2.0.
            return std::stod(line.substr(6)) / 1024.0;
        } catch (...) {
            return -1;
        }
    }
    return -1;
}

}  // namespace bench_support
