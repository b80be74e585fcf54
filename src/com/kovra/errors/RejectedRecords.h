#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace com::kovra::errors {

// What the readers of the game's data files reject or drop, record by record, and the
// names a record gives that lead nowhere. A reader only reports; whoever reads a file
// for a scene gathers on its thread what the read met, and decides what the person
// running the program hears of it. Gatherings nest: a report goes to the innermost.
class RejectedRecords {
public:
    RejectedRecords();
    ~RejectedRecords();
    RejectedRecords(const RejectedRecords&) = delete;
    RejectedRecords& operator=(const RejectedRecords&) = delete;

    // A reader's word on a record it could not take whole: a detail of the run, and kept
    // by this thread's gathering when one lives.
    static void report(std::string_view why);

    const std::vector<std::string>& reasons() const { return reasons_; }
    bool empty() const { return reasons_.empty(); }

private:
    std::vector<std::string> reasons_;
    RejectedRecords* outer_;
};

}  // namespace com::kovra::errors
