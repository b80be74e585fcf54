#include "soak/ResidentMemory.h"

#include <fstream>
#include <sstream>
#include <string>

namespace soak {

double ResidentMemory::megabytes() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) != 0) continue;
        std::istringstream fields(line.substr(6));
        double kilobytes = -1;
        fields >> kilobytes;
        return fields ? kilobytes / 1024.0 : -1;
    }
    return -1;
}

}  // namespace soak
