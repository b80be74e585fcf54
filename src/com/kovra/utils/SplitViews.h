#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace com::kovra::utils {

// A data text cut at a separator, with empty items kept ("a,,b" has three items and ""
// one empty item), as views into the text: a reader that only looks at the items pays
// for no copy of each of them. The text must outlive the views. Items are counted from 1
// and read as SplitList reads them: an item beyond the end is missing, no text, equal to
// nothing.
class SplitViews {
public:
    SplitViews(std::string_view text, char separator);

    std::size_t size() const { return items_.size(); }
    bool has(std::size_t position) const { return position >= 1 && position <= items_.size(); }
    const std::vector<std::string_view>& items() const { return items_; }
    // The item counted from 1, or "" when it is missing.
    std::string_view textOrEmpty(std::size_t position) const {
        return has(position) ? items_[position - 1] : std::string_view();
    }
    // A copy of the item, for a record that keeps it.
    std::optional<std::string> text(std::size_t position) const;
    bool is(std::size_t position, std::string_view value) const {
        return has(position) && items_[position - 1] == value;
    }

    // Calls visit(item) for each item in order, without collecting them.
    template <class Visit>
    static void each(std::string_view text, char separator, Visit&& visit) {
        std::size_t start = 0;
        for (std::size_t at = text.find(separator); at != std::string_view::npos; at = text.find(separator, start)) {
            visit(text.substr(start, at - start));
            start = at + 1;
        }
        visit(text.substr(start));
    }

private:
    std::vector<std::string_view> items_;
};

}  // namespace com::kovra::utils
