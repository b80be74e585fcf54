/*
 * Cuts a text at construction and looks items up by position, checking has() before shifting the
 * position to the vector's index from 0.
 */
#include "com/kovra/utils/SplitList.h"

#include "platform/core/Convert.h"

namespace com::kovra::utils {

using platform::core::Convert;

namespace {
// Outlives every call, so textOrEmpty can return a reference even for a missing item.
const std::string kEmpty;
}

SplitList::SplitList(std::string_view text, std::string_view separator) : items_(Convert::split(text, separator)) {}

std::optional<std::string> SplitList::text(std::size_t position) const {
    if (!has(position)) return std::nullopt;
    return items_[position - 1];
}

const std::string& SplitList::textOrEmpty(std::size_t position) const {
    return has(position) ? items_[position - 1] : kEmpty;
}

bool SplitList::is(std::size_t position, std::string_view value) const {
    return has(position) && items_[position - 1] == value;
}

}  // namespace com::kovra::utils
