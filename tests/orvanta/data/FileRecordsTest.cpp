/*
 * Checks how a batch of rejected records from one game file becomes a single damage notice. Each
 * case pairs a description of the loss with the reasons to report, then gives the expected text
 * and whether the run is marked unplayable. The loop reports the reasons into a fresh FileRecords,
 * calls tell, and compares the captured notices and the mark. Both results are shared state, so
 * each case resets the singletons first.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "com/kovra/errors/RejectedRecords.h"
#include "orvanta/data/DamageNotice.h"
#include "orvanta/data/FileRecords.h"
#include "platform/core/ErrorHook.h"
#include "platform/core/Singletons.h"

namespace {
namespace PELAGRIN_TEST_FILE {

using com::kovra::errors::RejectedRecords;
using orvanta::data::DamageNotice;
using orvanta::data::FileRecords;
using platform::core::ErrorCapture;
using Cost = RejectedRecords::Cost;

struct Reason {
    std::string why;
    // A case that gives only the text therefore reports a breaking reason.
    Cost cost = Cost::Breaks;
};

// The whole line a file's rejected records make, and whether it marks the run: the
// reason that costs most comes first with the count of the others, and a file whose
// every reason costs a look or a sound only plays without some of its pictures or sounds.
// A list the game plays without keeps its own weight.
TEST(FileRecordsTest, AFilesRecordsAreToldInOneLineWithTheReasonThatCostsMost) {
    const DamageNotice::Loss level{.whole = "the scene pier", .role = "its level file"};
    // With this weight even a reason of cost Breaks leaves the run playable, as the last case
    // expects.
    const DamageNotice::Loss sounds{.whole = "the scene pier",
                                    .weight = DamageNotice::Weight::PlaysWithout,
                                    .part = "its sounds",
                                    .role = "the sound list"};
    const struct {
        DamageNotice::Loss loss;
        std::vector<Reason> reasons;
        // Empty means that no notice at all is expected, not a blank one.
        std::string line;
        bool unplayable;
    } cases[] = {
        {level, {}, "", false},
        {level,
         {{"entity door starts in Shtu, a state it does not have"}},
         "the scene pier cannot be played: its level file /g/lev has a damaged record (entity door starts in Shtu, a "
         "state it does not have)",
         true},
        {level,
         {{"the picture a", Cost::Look}, {"the state b"}, {"the state c"}},
         "the scene pier cannot be played: its level file /g/lev has a damaged record (the state b; and 2 more)",
         true},
        {level,
         {{"the picture a", Cost::Look}, {"the picture b", Cost::Look}},
         "the scene pier plays without some of its pictures: its level file /g/lev has a damaged record (the picture "
         "a; and 1 more)",
         false},
        {level,
         {{"entity lever in state Down: \"\" is not a volume (0 to 1)", Cost::Sound}},
         "the scene pier plays without some of its sounds: its level file /g/lev has a damaged record (entity lever in "
         "state Down: \"\" is not a volume (0 to 1))",
         false},
        {level,
         {{"the sound a", Cost::Sound}, {"the picture b", Cost::Look}},
         "the scene pier plays without some of its pictures and sounds: its level file /g/lev has a damaged record "
         "(the sound a; and 1 more)",
         false},
        {sounds,
         {{"the sound waves: \"0.5x\" is not a number"}},
         "the scene pier plays without its sounds: the sound list /g/lev has a damaged record (the sound waves: "
         "\"0.5x\" is not a number)",
         false},
    };
    for (const auto& [loss, reasons, line, unplayable] : cases) {
        SCOPED_TRACE(line);
        // Cases that end unplayable come before ones that expect false, so the mark must not carry
        // over.
        platform::core::Singletons::resetAll();
        ErrorCapture errors;
        // The path holds a redundant "." step, while the expected lines say /g/lev, so the notice
        // must show the normalized path.
        FileRecords records(loss, "/g/./lev");
        // Order matters among equal costs: for a (Look), b and c (both Breaks), the line names b,
        // the first of the costliest, and counts 3 - 1 = 2 more.
        for (const auto& [why, cost] : reasons) records.rejected().report(why, cost);
        records.tell();
        // Comparing the whole list also fails a case that gives a second notice.
        EXPECT_EQ(errors.notices(), line.empty() ? std::vector<std::string>{} : std::vector<std::string>{line});
        EXPECT_EQ(DamageNotice::toldUnplayable(), unplayable);
    }
}

}  // namespace PELAGRIN_TEST_FILE
}  // namespace
