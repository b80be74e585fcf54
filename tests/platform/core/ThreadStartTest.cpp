#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/ErrorHook.h"
#include "platform/core/ThreadStart.h"

namespace {
namespace PELAGRIN_TEST_FILE {

using platform::core::ErrorCapture;
using platform::core::ErrorHook;
using platform::core::ThreadStart;

// One machine limit met by every pool and renderer is told once a run for each piece:
// a piece told already stays quiet, and never silences another piece, nor is silenced by
// a notice of another kind that happens to bear its name.
TEST(ThreadStartTest, EachPieceThatFallsShortIsToldOnceApartFromTheOthers) {
    ErrorCapture errors;
    ErrorHook::noticeOnce("video", "video: a notice about something else");
    errors.clear();

    struct Telling {
        const char* piece;
        ThreadStart::Shortfall shortfall;
        bool toldNow;
    };
    const std::vector<Telling> tellings = {
        {"worker pool", {2, 3, "no more"}, true},  {"renderer", {1, 4, "no more"}, true},
        {"worker pool", {0, 3, "no more"}, false}, {"video", {0, 3, "no more"}, true},
        {"renderer", {3, 4, "no more"}, false},
    };
    for (const Telling& t : tellings) {
        EXPECT_EQ(ThreadStart::tellShortfall(t.piece, t.shortfall, "it copes"), t.toldNow)
            << t.piece << ", " << t.shortfall.text();
    }
    EXPECT_EQ(errors.notices(), (std::vector<std::string>{
                                    "worker pool: 2 of 3 threads could be started (no more): it copes",
                                    "renderer: 1 of 4 threads could be started (no more): it copes",
                                    "video: 0 of 3 threads could be started (no more): it copes",
                                }));
}

}  // namespace PELAGRIN_TEST_FILE
}  // namespace
