#include <string>

#include <gtest/gtest.h>

#include "orvanta/data/GameAchievements.h"
#include "orvanta/enterState/TitleNCredits.h"
#include "orvanta/prizes/ExtraVideo.h"

namespace {
namespace PELAGRIN_TEST_FILE {

using orvanta::data::GameAchievements;

// What the game's own code reports is among the achievements it has, or the player could
// never unlock it; a scene's misspelling of one is not.
TEST(GameAchievementsTest, EveryAchievementTheCodeReportsIsOneTheGameHas) {
    EXPECT_TRUE(GameAchievements::has(orvanta::enterState::TitleNCredits::ACHIEVEMENT));
    EXPECT_TRUE(GameAchievements::has(orvanta::prizes::ExtraVideo::ACHIEVEMENT));
    for (int tokens = 10; tokens <= 60; tokens += 10) {
        const std::string id = "Collect" + std::to_string(tokens) + "MirelTokens";
        EXPECT_TRUE(GameAchievements::has(id)) << id;
    }
    for (const char* id : {"harbourLeverX", "Collect70MirelTokens", ""}) EXPECT_FALSE(GameAchievements::has(id)) << id;
}

}  // namespace PELAGRIN_TEST_FILE
}  // namespace
