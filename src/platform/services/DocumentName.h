#pragma once

#include <cstddef>
#include <string_view>

namespace platform::services {

// The names a cloud document may have: one plain file name that stays inside the
// documents folder. Empty names, ".", anything with "..", separators of any system, control
// characters and overlong names are refused.
class DocumentName {
public:
    static constexpr std::size_t MAX_LENGTH = 255;
    static bool isValid(std::string_view name);
};

}  // namespace platform::services
