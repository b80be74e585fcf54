/*
 * Checks the hero's dress table by sampling entries at fixed indexes and probing the bounds of
 * hasDress on both sides.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "orvanta/levels/entities/persistent/hero/HeroDresses.h"

namespace {
namespace PELAGRIN_TEST_FILE {

using orvanta::levels::entities::persistent::hero::HeroDresses;

TEST(HeroDressesTest, TheTableHoldsEveryLookAtItsIndex) {
    const HeroDresses table;
    // Fatal, because the loop below dereferences entries up to index 38 and must not run on a
    // shorter table.
    ASSERT_EQ(table.dresses().size(), 39u);
    struct Case {
        int index;
        std::string dress;
        bool isNormal;
    };
    const std::vector<Case> cases{{0, "Normal", true}, {1, "Shadow", true},   {2, "WaterShadow", false},
                                  {4, "Small", false}, {12, "3D", true},      {17, "RobotNormal", true},
                                  {22, "Duck", false}, {24, "Worried", true}, {32, "Worried", true},
                                  {33, "Room", true},  {38, "Shadow2", true}};
    for (const Case& c : cases) {
        const auto& dress = *table.dresses()[static_cast<std::size_t>(c.index)];
        EXPECT_EQ(dress.dress, c.dress) << c.index;
        EXPECT_EQ(dress.isNormal, c.isNormal) << c.index;
    }
    // The valid indexes run from 0 to 38, so -1 and 39 are the first ones outside at either end.
    for (int index : {-1, 39, 1000}) EXPECT_FALSE(table.hasDress(index)) << index;
    EXPECT_TRUE(table.hasDress(0));
    EXPECT_TRUE(table.hasDress(38));
}

}  // namespace PELAGRIN_TEST_FILE
}  // namespace
