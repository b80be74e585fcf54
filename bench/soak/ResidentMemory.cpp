#include "soak/ResidentMemory.h"

#include <malloc.h>

#include <fstream>
#include <sstream>
#include <string>

namespace soak {

double ResidentMemory::megabytes() {
    // Free heap pages go back to the system first, so that the figure follows the memory
    // in use and not the allocator's high-water mark of some earlier busy frame.
    malloc_trim(0);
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
