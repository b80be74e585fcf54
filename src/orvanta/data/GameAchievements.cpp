/*
 * Looks an id up in a fixed table by exact, case-sensitive comparison.
 */
#include "orvanta/data/GameAchievements.h"

#include <algorithm>
#include <array>

namespace orvanta::data {

namespace {
// Keep the size equal to the number of ids: a larger one would add empty entries, and has("")
// would then be true.
constexpr std::array<std::string_view, 9> ACHIEVEMENTS = {
    "Collect10MirelTokens", "Collect20MirelTokens", "Collect30MirelTokens",
    "Collect40MirelTokens", "Collect50MirelTokens", "Collect60MirelTokens",
    "WatchFlashbackVideo",  "OpenGameCredits",      "harbourLever",
};
}  // namespace

bool GameAchievements::has(std::string_view id) { return std::ranges::find(ACHIEVEMENTS, id) != ACHIEVEMENTS.end(); }

}  // namespace orvanta::data
