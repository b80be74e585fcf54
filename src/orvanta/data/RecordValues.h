#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace com::kovra::errors {
class RejectedRecords;
}

namespace orvanta::data {

// Reads the numbers, flags and numbered choices of one record and reports each item that
// holds none of them: a number with stray characters reads as 0, and a flag or a choice
// that is not one of its values as unset, each leaving the record other than its author
// meant, with nothing said in play. A number is one by Convert's one rule for a data
// file's numbers (toFiniteNumber: finite, no control character but a tab or a line's end;
// toWholeNumber where it is an integer: no fraction, within 32 bits), which play keeps too
// where it reads a number from a record's text. Each reads as it always did; an empty item
// is the format's own "none" and reads as 0 or unset without a word. A report shows a
// control character as its escape.
class RecordValues {
public:
    // `where` begins each report: "entity crate in state Open".
    RecordValues(com::kovra::errors::RejectedRecords& rejected, std::string where);

    std::int32_t integer(std::string_view text) const;
    double number(std::string_view text) const;
    // "1" is set; "0" and "" are not.
    bool flag(std::string_view text) const;
    // A whole number from `first` to `last`, named `what` in the report ("a forward step").
    std::int32_t within(std::string_view text, std::int32_t first, std::int32_t last, std::string_view what) const;
    // One of 0 to `last`, named `what` in the report ("an animation kind").
    std::int32_t choice(std::string_view text, std::int32_t last, std::string_view what) const {
        return within(text, 0, last, what);
    }

private:
    void report(std::string_view text, std::string_view isNot) const;

    com::kovra::errors::RejectedRecords& rejected_;
    std::string where_;
};

}  // namespace orvanta::data
