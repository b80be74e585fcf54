#pragma once

#include <optional>
#include <string>

#include "platform/library/LibraryData.h"

namespace platform::library {

// The rules a library's content must keep beyond its syntax: counts and sizes within
// LibraryFormat's limits, unique names, references to bitmaps, images and symbols that
// exist, no symbol inside itself however deeply, frame numbers within the symbol, and
// placements in frame order without overlap.
class LibraryValidator {
public:
    // What breaks a rule, or nothing when the content is sound.
    static std::optional<std::string> problemIn(const LibraryData& data);
};

}  // namespace platform::library
