#pragma once

#include <string>

#include "orvanta/levels/PartUtils.h"

namespace orvanta::levels {

// Whether a parts list that could be read is of any use, held against the libraries
// loaded. Kept apart from the list's reader, which reads text alone.
class PartsListFault {
public:
    PartsListFault() = delete;

    // Why the list is of no use: it names no parts, or parts that no library loaded holds
    // (garbage, or a name cut short), the first of them named. Empty when the list is
    // sound, and when the library `libraryId` that gives its parts did not load: that loss
    // is told on its own.
    static std::string of(const PartsList& list, const std::string& libraryId);
};

}  // namespace orvanta::levels
