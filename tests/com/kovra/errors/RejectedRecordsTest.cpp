#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "com/kovra/errors/RejectedRecords.h"
#include "platform/core/ErrorHook.h"

namespace {
namespace PELAGRIN_TEST_FILE {

using com::kovra::errors::RejectedRecords;
using platform::core::ErrorCapture;
using Reasons = std::vector<std::string>;

// A reader's report is a detail of the run wherever it is made, and goes to the innermost
// gathering of its thread only: a file read while another is read is told as its own.
TEST(RejectedRecordsTest, AReportIsADetailAndGoesToTheInnermostGathering) {
    ErrorCapture errors;
    RejectedRecords::report("before any");
    const RejectedRecords outer;
    RejectedRecords::report("outer first");
    {
        const RejectedRecords inner;
        RejectedRecords::report("inner");
        EXPECT_EQ(inner.reasons(), Reasons{"inner"});
    }
    RejectedRecords::report("outer again");
    EXPECT_EQ(outer.reasons(), (Reasons{"outer first", "outer again"}));
    EXPECT_EQ(errors.messages(), (Reasons{"before any", "outer first", "inner", "outer again"}));
    EXPECT_TRUE(errors.notices().empty());
}

}  // namespace PELAGRIN_TEST_FILE
}  // namespace
