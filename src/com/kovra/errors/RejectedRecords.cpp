/*
 * Passes each reason on as it comes and keeps it, remembering where the first breaking one sits.
 */
#include "com/kovra/errors/RejectedRecords.h"

#include "com/kovra/errors/throwError.h"

namespace com::kovra::errors {

void RejectedRecords::report(std::string_view why, Cost cost) {
    throwError(why);
    // Taken before the append below, so the size is the new reason's index.
    if (cost == Cost::Breaks && !firstBreaking_) firstBreaking_ = reasons_.size();
    costs_[static_cast<std::size_t>(cost)] = true;
    reasons_.emplace_back(why);
}

const std::string& RejectedRecords::mostCostly() const {
    static const std::string none;
    if (reasons_.empty()) return none;
    return reasons_[firstBreaking_.value_or(0)];
}

}  // namespace com::kovra::errors
