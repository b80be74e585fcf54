#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "com/kovra/errors/RejectedRecords.h"

namespace com::kovra::utils {

// Reads the numbers, flags and numbered choices of one record and reports each item that
// holds none of them: a number with stray characters or none at all reads as 0, and a
// flag or a choice that is not one of its values as unset, each leaving the record other
// than its author meant, with nothing said in play. A number is one by Convert's one rule
// for a data file's numbers (toFiniteNumber: finite, not empty or blank, no control
// character but a tab or a line's end; toWholeNumber where it is an integer: no fraction,
// within 32 bits), which play keeps too where it reads a number from a record's text. A
// field the format lets its author leave out is asked whether it is empty by its reader,
// which then takes its own "none"; an empty flag is unset. Each reads as it always did. A
// report shows a control character as its escape, and costs what the caller says the
// field's loss costs (a record that breaks, unless it says a look or a sound).
class RecordValues {
public:
    using Cost = errors::RejectedRecords::Cost;

    // `where` begins each report: "entity crate in state Open".
    RecordValues(errors::RejectedRecords& rejected, std::string where);

    std::int32_t integer(std::string_view text, Cost cost = Cost::Breaks) const;
    double number(std::string_view text, Cost cost = Cost::Breaks) const;
    // "1" is set; "0" and "" are not.
    bool flag(std::string_view text) const;
    // A whole number from `first` to `last`, named `what` in the report ("a forward step").
    std::int32_t within(std::string_view text, std::int32_t first, std::int32_t last, std::string_view what,
                        Cost cost = Cost::Breaks) const;
    // One of 0 to `last`, named `what` in the report ("an animation kind").
    std::int32_t choice(std::string_view text, std::int32_t last, std::string_view what,
                        Cost cost = Cost::Breaks) const {
        return within(text, 0, last, what, cost);
    }
    // A number from `first` to `last`, named `what` in the report ("a volume").
    double numberWithin(std::string_view text, double first, double last, std::string_view what,
                        Cost cost = Cost::Breaks) const;

private:
    void report(std::string_view text, std::string_view isNot, Cost cost) const;

    errors::RejectedRecords& rejected_;
    std::string where_;
};

}  // namespace com::kovra::utils
