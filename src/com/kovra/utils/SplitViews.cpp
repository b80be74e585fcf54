#include "com/kovra/utils/SplitViews.h"

#include <algorithm>
#include <limits>

#include "platform/core/Convert.h"

namespace com::kovra::utils {

using platform::core::Convert;

SplitViews::SplitViews(std::string_view text, char separator) {
    // Counted first: one allocation for the items instead of one for each doubling.
    items_.reserve(static_cast<std::size_t>(std::count(text.begin(), text.end(), separator)) + 1);
    each(text, separator, [this](std::string_view item) { items_.push_back(item); });
}

std::optional<std::string> SplitViews::text(std::size_t position) const {
    if (!has(position)) return std::nullopt;
    return std::string(items_[position - 1]);
}

std::int32_t SplitViews::integer(std::size_t position) const {
    return has(position) ? Convert::toInt(items_[position - 1]) : 0;
}

double SplitViews::number(std::size_t position) const {
    return has(position) ? Convert::toNumber(items_[position - 1]) : std::numeric_limits<double>::quiet_NaN();
}

}  // namespace com::kovra::utils
