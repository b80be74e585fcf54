#include "com/kovra/utils/SplitViews.h"

#include <algorithm>

namespace com::kovra::utils {

SplitViews::SplitViews(std::string_view text, char separator) {
    // Counted first: one allocation for the items instead of one for each doubling.
    items_.reserve(static_cast<std::size_t>(std::count(text.begin(), text.end(), separator)) + 1);
    each(text, separator, [this](std::string_view item) { items_.push_back(item); });
}

std::optional<std::string> SplitViews::text(std::size_t position) const {
    if (!has(position)) return std::nullopt;
    return std::string(items_[position - 1]);
}

}  // namespace com::kovra::utils
