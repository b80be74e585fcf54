#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace com::kovra::utils {

// A data text cut at a separator, with empty items kept ("a,,b" has three items and ""
// one empty item). Items are counted from 1, as the record formats number them. An item
// beyond the end is missing: no text, equal to nothing. Every record reader goes through
// this so that no short record can be read past its end, and reads an item's number
// through RecordValues, by the one rule of a data file's numbers.
class SplitList {
public:
    SplitList() = default;
    SplitList(std::string_view text, std::string_view separator);
    explicit SplitList(std::vector<std::string> items) : items_(std::move(items)) {}

    std::size_t size() const { return items_.size(); }
    bool has(std::size_t position) const { return position >= 1 && position <= items_.size(); }
    const std::vector<std::string>& items() const { return items_; }

    std::optional<std::string> text(std::size_t position) const;
    // The item, or "" when it is missing.
    const std::string& textOrEmpty(std::size_t position) const;
    // Exact text comparison; a missing item equals nothing.
    bool is(std::size_t position, std::string_view value) const;
    // Present and empty. A missing item is not empty.
    bool isEmpty(std::size_t position) const { return has(position) && items_[position - 1].empty(); }

private:
    std::vector<std::string> items_;
};

}  // namespace com::kovra::utils
