/*
 * Puts a recorder into the look-ups that appends each name heard to lines_, and hands the previous
 * recorder back on destruction; the lambda holds this object's address.
 */
#include "support/NamesHeard.h"

#include <string_view>
#include <utility>

namespace test_support {

NamesHeard::NamesHeard() {
    previous_ = platform::core::NameLookups::setRecorder(
        [this](std::string_view kind, std::string_view file, std::string_view name) {
            lines_.push_back(std::string(kind) + "|" + std::string(file) + "|" + std::string(name));
        });
}

NamesHeard::~NamesHeard() { platform::core::NameLookups::setRecorder(std::move(previous_)); }

}  // namespace test_support
