#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace orvanta::levels {

// A parts list: the names of still parts and of animations ("_bmp" anywhere in the
// name) that a library holds, in file order.
struct PartsList {
    std::vector<std::string> animated;
    std::vector<std::string> frame;
};

class PartUtils {
public:
    PartUtils() = delete;

    // The list in the file at that native path; an unreadable file is reported by the
    // file reader and gives an empty list, and why in `why`, when given.
    static PartsList getParts(const std::string& file, std::string* why = nullptr);
    // The names of a list's text, split at "," and kept as they are (an empty piece is
    // an empty name).
    static PartsList splitParts(std::string_view text);
};

}  // namespace orvanta::levels
