#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "orvanta/data/DamageNotice.h"
#include "platform/core/ErrorHook.h"

namespace {
namespace PELAGRIN_TEST_FILE {

using orvanta::data::DamageNotice;
using platform::core::ErrorCapture;

// The scenes of a place reach its shared files through "..": a damaged file is one line
// a run however a scene spells its way to it, and the line names it without the detour.
TEST(DamageNoticeTest, AFileIsToldOnceHoweverAScenesPathSpellsIt) {
    ErrorCapture errors;
    EXPECT_FALSE(DamageNotice::toldUnplayable());
    for (const std::string file : {"/game/levels/harbour/soundCommons", "/game/levels/workshop/../harbour/soundCommons",
                                   "/game/levels/harbour/./soundCommons", "/game/levels//harbour/soundCommons"}) {
        DamageNotice::cannotBePlayed(file, "told of " + file);
    }
    EXPECT_EQ(errors.notices(), std::vector<std::string>{"told of /game/levels/harbour/soundCommons"});
    EXPECT_TRUE(DamageNotice::toldUnplayable());
    DamageNotice::cannotBePlayed("/game/levels/workshop/inventory", "another file");
    EXPECT_EQ(errors.notices().size(), 2u);
    EXPECT_EQ(DamageNotice::fileName("/game/levels/workshop/../harbour/inventory"), "/game/levels/harbour/inventory");
}

}  // namespace PELAGRIN_TEST_FILE
}  // namespace
