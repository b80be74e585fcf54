#include "com/kovra/errors/RejectedRecords.h"

#include "com/kovra/errors/throwError.h"

namespace com::kovra::errors {
namespace {
thread_local RejectedRecords* gathering = nullptr;
}  // namespace

RejectedRecords::RejectedRecords() : outer_(gathering) { gathering = this; }

RejectedRecords::~RejectedRecords() { gathering = outer_; }

void RejectedRecords::report(std::string_view why) {
    throwError(why);
    if (gathering != nullptr) gathering->reasons_.emplace_back(why);
}

}  // namespace com::kovra::errors
