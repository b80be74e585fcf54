#include "com/kovra/utils/SplitViews.h"

namespace com::kovra::utils {

SplitViews::SplitViews(std::string_view text, char separator) {
    each(text, separator, [this](std::string_view item) { items_.push_back(item); });
}

}  // namespace com::kovra::utils
