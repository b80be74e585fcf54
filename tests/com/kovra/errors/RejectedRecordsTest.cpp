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
using Cost = RejectedRecords::Cost;

// A file read while another is (a shared list, a check of another file's names) reports
// to the gathering its reader was given, never to the other: each reason is charged to
// the file that holds it. Every report is a detail of the run as well.
TEST(RejectedRecordsTest, AReportIsADetailKeptByTheGatheringItIsGivenOnly) {
    ErrorCapture errors;
    RejectedRecords level;
    level.report("level first", Cost::Look);
    {
        RejectedRecords sounds;
        sounds.report("sound");
        EXPECT_EQ(sounds.reasons(), Reasons{"sound"});
    }
    level.report("level again");
    EXPECT_EQ(level.reasons(), (Reasons{"level first", "level again"}));
    EXPECT_EQ(level.mostCostly(), "level again") << "a look lost weighs less than a record that breaks";
    EXPECT_FALSE(level.playsOn());
    EXPECT_EQ(errors.messages(), (Reasons{"level first", "sound", "level again"}));
    EXPECT_TRUE(errors.notices().empty());
}

}  // namespace PELAGRIN_TEST_FILE
}  // namespace
