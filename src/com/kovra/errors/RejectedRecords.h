#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace com::kovra::errors {

// What the readers of one data file reject or drop, record by record, and the names the
// file gives that lead nowhere. Whoever reads a file hands its readers the gathering of
// that file, and decides what the person running the program hears of it: a file read
// meanwhile (a shared list, another file's check) reports to its own gathering, so that
// each reason is charged to the file that holds it.
class RejectedRecords {
public:
    // What a rejected record takes from the player: what the file is for can no longer be
    // done in full (a change that never happens, an item never given, an extra never
    // counted), or play goes on with a picture missing or out of place, or a sound missing
    // or at another volume.
    enum class Cost { Breaks, Look, Sound };

    RejectedRecords() = default;
    RejectedRecords(const RejectedRecords&) = delete;
    RejectedRecords& operator=(const RejectedRecords&) = delete;

    // A reader's word on a record it could not take whole: a detail of the run, and kept
    // here.
    void report(std::string_view why, Cost cost = Cost::Breaks);

    // Every reason, in the order reported.
    const std::vector<std::string>& reasons() const { return reasons_; }
    bool empty() const { return reasons_.empty(); }
    // Whether every reason costs a look or a sound only (false when there is none).
    bool playsOn() const { return !reasons_.empty() && !firstBreaking_; }
    // Whether any reason costs `cost`.
    bool costs(Cost cost) const { return costs_[static_cast<std::size_t>(cost)]; }
    // The first reason that breaks, else the first of all; empty when none.
    const std::string& mostCostly() const;

private:
    std::vector<std::string> reasons_;
    std::optional<std::size_t> firstBreaking_;
    std::array<bool, 3> costs_{};
};

}  // namespace com::kovra::errors
