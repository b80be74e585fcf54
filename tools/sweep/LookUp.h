#pragma once

#include <compare>
#include <string>

namespace tools::sweep {

// One name play looked up, as the look-up said it: the kind of name, the file it should
// be found in (a path in the application folder; a look-up that searches several files
// joins them with " or "), and the name.
struct LookUp {
    std::string kind;
    std::string file;
    std::string name;

    auto operator<=>(const LookUp&) const = default;
};

}  // namespace tools::sweep
