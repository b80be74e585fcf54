/*
 * Checks how a store of display objects keyed by id treats duplicates and level entries. Each test
 * builds its own store with a null token, which is reported but still yields a working object.
 * Lookups then compare pointers, so they show which object an id holds, and a null pointer stands
 * for an unknown id.
 */
#include <memory>

#include <gtest/gtest.h>

#include "com/kovra/memory/AssetsCommon.h"
#include "platform/core/ErrorHook.h"
#include "platform/display/Shape.h"

namespace {
namespace PELAGRIN_TEST_FILE {

using com::kovra::memory::AssetsCommon;
using platform::core::ErrorCapture;
using platform::display::Shape;

TEST(AssetsCommonTest, AReportWhenMadeWithoutTheToken) {
    ErrorCapture errors;
    AssetsCommon own(nullptr);
    EXPECT_TRUE(errors.contains("this is a singleton"));
    own.addAsset(std::make_shared<Shape>(), "x");
    EXPECT_NE(own.getAsset("x"), nullptr);
    // The object made here and the shared instance do not share entries.
    EXPECT_EQ(AssetsCommon::getInstance().getAsset("x"), nullptr);
}

TEST(AssetsCommonTest, TheFirstObjectUnderAnIdStaysAndLevelEntriesGoTogether) {
    ErrorCapture errors;
    AssetsCommon assets(nullptr);
    // Drops the constructor's report, so the final empty check covers the asset calls alone.
    errors.clear();
    const auto background = std::make_shared<Shape>();
    const auto pause = std::make_shared<Shape>();
    const auto icon = std::make_shared<Shape>();
    const auto other = std::make_shared<Shape>();

    assets.addAsset(background, "modalBackground");
    assets.addAsset(pause, "Pause_Button");
    assets.addAsset(icon, "key", true);
    EXPECT_TRUE(assets.hasLevelAssets());

    // A taken id keeps its first object, and the level flag of the second is not kept.
    assets.addAsset(other, "modalBackground", true);
    // Added without the level flag, yet "key" stays a level entry, as the clearing below shows.
    assets.addAsset(other, "key");
    EXPECT_EQ(assets.getAsset("modalBackground"), background);
    EXPECT_EQ(assets.getAsset("key"), icon);
    EXPECT_EQ(assets.getAsset("never"), nullptr);

    assets.clearLevelAssets();
    EXPECT_FALSE(assets.hasLevelAssets());
    EXPECT_EQ(assets.getAsset("key"), nullptr);
    EXPECT_EQ(assets.getAsset("modalBackground"), background);
    EXPECT_EQ(assets.getAsset("Pause_Button"), pause);

    // The id is free again.
    assets.addAsset(other, "key", true);
    EXPECT_EQ(assets.getAsset("key"), other);
    EXPECT_TRUE(errors.empty());
}

}  // namespace PELAGRIN_TEST_FILE
}  // namespace
