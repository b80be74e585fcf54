#pragma once

#include <string>

#include "platform/library/LibraryData.h"

namespace platform::library {

// A person's view of a library: the exported assets in order, the bitmaps, and for each
// symbol its frames, labels, stop frames and children with their instance names and
// the frames they stand on. One item a line; the inspector tool prints it.
class LibrarySummary {
public:
    static std::string describe(const LibraryData& data);
};

}  // namespace platform::library
