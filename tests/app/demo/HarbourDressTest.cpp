#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "PlaceFixture.h"
#include "com/kovra/bitmap/BitmapLibrary.h"
#include "orvanta/levels/entities/persistent/hero/HeroState.h"
#include "orvanta/levels/entities/persistent/hero/HeroView.h"
#include "orvanta/levels/entities/persistent/hero/IdleState.h"

namespace {
namespace PELAGRIN_TEST_FILE {

struct Place {
    const char* level;
    int dress;
    const char* suffix;
};

void PrintTo(const Place& place, std::ostream* out) { *out << place.level; }

// The harbour places as the player enters them from the menu: the night puts the hero
// in its coat (the dress table's "Dark") as it walks in, and the place brings the coat's
// parts; the day's harbour and the bay keep the plain look.
class HarbourDressTest : public test_support::PlaceFixture, public ::testing::WithParamInterface<Place> {
protected:
    HarbourDressTest() : PlaceFixture("HarbourDress") { startIn(GetParam().level); }
};

TEST_P(HarbourDressTest, TheHeroWearsThePlacesDressFromItsArrival) {
    const Place& place = GetParam();
    ASSERT_TRUE(reachScene(place.level));
    ASSERT_TRUE(tickUntil([&] { return heroStands(); }));
    EXPECT_EQ(hero().status(), place.dress);
    ASSERT_NE(hero().idleState().heroView(), nullptr);
    EXPECT_EQ(hero().idleState().heroView()->dressSuffix(), place.suffix);
    if (place.dress != 0) {
        for (const char* part : {"hero_head", "hero_body", "hero_arm", "hero_hand"}) {
            EXPECT_NE(com::kovra::bitmap::BitmapLibrary::getInstance().getPart(part + std::string(place.suffix)),
                      nullptr)
                << part;
        }
    }
    for (const std::string& message : errors.messages()) ADD_FAILURE() << message;
}

INSTANTIATE_TEST_SUITE_P(Places, HarbourDressTest,
                         ::testing::Values(Place{"harbour", 0, ""}, Place{"harbourBay", 0, ""},
                                           Place{"harbourNight", 3, "_Dark"}),
                         [](const ::testing::TestParamInfo<Place>& info) { return std::string(info.param.level); });

}  // namespace PELAGRIN_TEST_FILE
}  // namespace
