/*
 * Tests a name against length, dot and character rules, stopping at the first it breaks.
 */
#include "platform/services/DocumentName.h"

namespace platform::services {

bool DocumentName::isValid(std::string_view name) {
    if (name.empty() || name.size() > DocumentName::MAX_LENGTH) return false;
    if (name == "." || name.find("..") != std::string_view::npos) return false;
    for (const char c : name) {
        // Where char is signed, bytes from 0x80 up would compare below 0x20.
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7f || c == '/' || c == '\\' || c == ':') return false;
    }
    return true;
}

}  // namespace platform::services
