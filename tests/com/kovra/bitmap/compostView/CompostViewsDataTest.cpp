/*
 * Checks the registry that turns the a elements of animation XML into named animation records.
 * Tests make their own registry, feed parsed documents in under the common, level or state scope,
 * and read records back by id. Three rules run through them: clearing a scope removes the ids it
 * added, damaged attributes are reported while the record stays usable, and the number of frame
 * records one file may ask for is limited. Making a registry without its token reports an error,
 * so a test that expects silence has to clear the capture first.
 */
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "com/kovra/bitmap/compostView/CompostViewData.h"
#include "com/kovra/bitmap/compostView/CompostViewsData.h"
#include "com/kovra/errors/RejectedRecords.h"
#include "platform/core/ErrorHook.h"
#include "platform/io/XmlDocument.h"

namespace {
namespace PELAGRIN_TEST_FILE {

using com::kovra::bitmap::compostView::CompostViewData;
using com::kovra::bitmap::compostView::CompostViewLayerData;
using com::kovra::bitmap::compostView::CompostViewsData;
using platform::core::ErrorCapture;
using platform::io::XmlDocument;

// A function that returns a value cannot use ASSERT, so a parse failure is recorded here and null
// still goes back to the caller. The caller owns the document, which must live as long as its
// root() is in use.
std::unique_ptr<XmlDocument> xml(const std::string& text) {
    auto document = XmlDocument::parse(text);
    EXPECT_NE(document, nullptr) << text;
    return document;
}

// The fields that follow a layer's name: visible in frames 0 to 9, pivot 0,0, scale 1,1, no mask,
// and eight tracks held through frame 99. Later frames of a longer animation are hidden and take
// no track values, so the layer also fits large frame counts without running out.
const std::string kLayer = "%0,9%0,0%1,1%0%99]0%99]0%99]0%99]1%99]1%99]0%99]0%99]1";

TEST(CompostViewsDataTest, AReportWhenMadeWithoutTheToken) {
    ErrorCapture errors;
    CompostViewsData own(nullptr);
    EXPECT_TRUE(errors.contains("this is a singleton"));
}

TEST(CompostViewsDataTest, AnAnimationElementGivesItsRecord) {
    com::kovra::errors::RejectedRecords rejected;
    ErrorCapture errors;
    CompostViewsData registry(nullptr);
    errors.clear();
    // The text is split at '#' into body_mc, the mark g and head, which gives two layers and a
    // glow. Labels are name,frame pairs split at '/'. h holds an x and a y track, so "2]5" means y
    // = 5 for frames 0 to 2. The element sits inside a group, so nested ones have to be found too.
    const auto file =
        xml("<root><group><a id=\"walk\" f=\"3\" l=\"open_1,1/close,2/fx_step,1\" h=\"1,2,3/2]5\" "
            "io=\"in1/out1\">body_mc" +
            kLayer + "#g#head" + kLayer + "</a></group></root>");
    registry.addCommonAnimations(file->root(), rejected, {});
    EXPECT_TRUE(errors.empty()) << errors.messages().front();
    const std::shared_ptr<CompostViewData> walk = registry.getAnimation("walk");
    ASSERT_NE(walk, nullptr);
    EXPECT_EQ(walk->name, "walk");
    EXPECT_EQ(walk->frames, 3);
    ASSERT_EQ(walk->pieces.size(), 2u);
    EXPECT_EQ(walk->pieces[0]->assetId, "body");
    EXPECT_EQ(walk->pieces[0]->type, CompostViewLayerData::MOVIE);
    EXPECT_EQ(walk->pieces[1]->assetId, "head");
    EXPECT_EQ(walk->pieces[1]->framesData.size(), 3u);
    // The glow mark sets the glow even without g="1".
    EXPECT_TRUE(walk->hasGlow);
    // The mark is no layer itself: glowLayer is 1, the index that head gets after body.
    EXPECT_EQ(walk->glowLayer, 1);
    // A later label of the same frame replaces the earlier; names are cut before "_".
    EXPECT_TRUE(walk->hasLabels);
    EXPECT_EQ(walk->labels, (std::map<std::int32_t, std::string>{{1, "fx"}, {2, "close"}}));
    EXPECT_TRUE(walk->hasHero);
    EXPECT_EQ(walk->heroXPos, (std::vector<double>{1, 2, 3}));
    EXPECT_EQ(walk->heroYPos, (std::vector<double>{5, 5, 5}));
    EXPECT_TRUE(walk->hasInAndOut);
    EXPECT_EQ(walk->inPos, "in1");
    EXPECT_EQ(walk->outPos, "out1");
}

TEST(CompostViewsDataTest, OptionalAttributesStayUnset) {
    com::kovra::errors::RejectedRecords rejected;
    CompostViewsData registry(nullptr);
    // g="1" alone turns the glow on at layer 0, and an empty l counts as having no labels.
    const auto file = xml("<r><a id=\"still\" f=\"1\" g=\"1\" l=\"\">rock" + kLayer + "</a></r>");
    registry.addCommonAnimations(file->root(), rejected, {});
    const auto still = registry.getAnimation("still");
    ASSERT_NE(still, nullptr);
    EXPECT_TRUE(still->hasGlow);
    EXPECT_EQ(still->glowLayer, 0);
    EXPECT_FALSE(still->hasLabels);
    EXPECT_FALSE(still->hasHero);
    EXPECT_FALSE(still->hasInAndOut);
    EXPECT_FALSE(still->inPos.has_value());
    EXPECT_EQ(registry.getAnimation("never"), nullptr);
    EXPECT_FALSE(registry.hasAnimation("never"));
}

TEST(CompostViewsDataTest, ScopesClearWhatTheyAdded) {
    com::kovra::errors::RejectedRecords rejected;
    CompostViewsData registry(nullptr);
    // Both state files define x, and the later one replaces it. Clearing the state scope must take
    // the ids of both files, so keep goes too, and the first x must not come back.
    const auto first = xml("<r><a id=\"x\" f=\"1\">a" + kLayer + "</a><a id=\"keep\" f=\"1\">a" + kLayer + "</a></r>");
    const auto second = xml("<r><a id=\"x\" f=\"2\">b" + kLayer + "</a></r>");
    const auto place = xml("<r><a id=\"y\" f=\"1\">a" + kLayer + "</a></r>");
    const auto common = xml("<r><a id=\"hero\" f=\"1\">a" + kLayer + "</a></r>");
    registry.addCommonAnimations(common->root(), rejected, {});
    registry.addLevelAnimations(place->root(), rejected, {});
    registry.addStateAnimations(first->root(), rejected, {});
    registry.addStateAnimations(second->root(), rejected, {});
    EXPECT_EQ(registry.getAnimation("x")->frames, 2);

    registry.clearStateAnimations();
    EXPECT_FALSE(registry.hasAnimation("x"));
    EXPECT_FALSE(registry.hasAnimation("keep"));
    EXPECT_TRUE(registry.hasAnimation("y"));

    // A permanent animation replaced by a level one goes with the level scope.
    const auto override = xml("<r><a id=\"hero\" f=\"1\">b" + kLayer + "</a></r>");
    registry.addLevelAnimations(override->root(), rejected, {});
    registry.clearLevelAnimations();
    EXPECT_FALSE(registry.hasAnimation("y"));
    EXPECT_FALSE(registry.hasAnimation("hero"));
    // Once cleared, the level scope must have forgotten hero: if it still counted the id as its
    // own, the second clear would remove the common animation added here.
    registry.addCommonAnimations(common->root(), rejected, {});
    registry.clearLevelAnimations();
    registry.clearStateAnimations();
    EXPECT_TRUE(registry.hasAnimation("hero"));
}

TEST(CompostViewsDataTest, BrokenAnimationsAreReportedAndKeptDrawable) {
    com::kovra::errors::RejectedRecords rejected;
    struct Case {
        std::string element;
        std::string report;
    };
    // A frame count must be refused when it does not fit, because a forced one would look valid:
    // 4294967297 is 2^32 + 1 and would wrap to 1 in 32 bits. With f="3" the label frames are 0 to
    // 2, so 3 is the first one refused.
    const std::vector<Case> cases{
        {"<a id=\"none\" f=\"0\">rock" + kLayer + "</a>", "composite animation with layers and no frames: none"},
        {"<a id=\"huge\" f=\"2000000000\">rock" + kLayer + "</a>", "composite animation with too many frames: huge"},
        // Cut or wrapped to one frame; left out, none.
        {"<a id=\"half\" f=\"1.5\">rock" + kLayer + "</a>",
         "composite animation half: \"1.5\" is not a whole number (-2147483648 to 2147483647)"},
        {"<a id=\"wrap\" f=\"4294967297\">rock" + kLayer + "</a>",
         "composite animation wrap: \"4294967297\" is not a whole number (-2147483648 to 2147483647)"},
        {"<a id=\"empty\" f=\"\">rock" + kLayer + "</a>", "composite animation empty: \"\" is not a number"},
        {"<a id=\"lost\">rock" + kLayer + "</a>", "composite animation lost: \"\" is not a number"},
        // A label is at one of the animation's frames, counted from 0.
        {"<a id=\"step\" f=\"3\" l=\"fx_step,2.5\">rock" + kLayer + "</a>",
         "composite animation step: \"2.5\" is not a frame of its animation (0 to 2)"},
        {"<a id=\"late\" f=\"3\" l=\"fx_step,3\">rock" + kLayer + "</a>",
         "composite animation late: \"3\" is not a frame of its animation (0 to 2)"},
        {"<a id=\"none\" f=\"3\" l=\"fx_step,\">rock" + kLayer + "</a>",
         "composite animation none: \"\" is not a frame of its animation (0 to 2)"},
        {"<a id=\"hero\" f=\"3\" h=\"1,2\">rock" + kLayer + "</a>",
         "composite animation hero track out of values: hero"},
        {"<a id=\"far\" f=\"3\" h=\"1,1e400,3/nan,2,inf\">rock" + kLayer + "</a>",
         "composite animation hero position that is no number: far"},
        {"<a id=\"gap\" f=\"3\" h=\"1,,3/0,0,0\">rock" + kLayer + "</a>",
         "composite animation hero position that is no number: gap"},
    };
    for (const auto& c : cases) {
        ErrorCapture errors;
        CompostViewsData registry(nullptr);
        errors.clear();
        const auto file = xml("<r>" + c.element + "</r>");
        registry.addStateAnimations(file->root(), rejected, {});
        EXPECT_TRUE(errors.contains(c.report)) << c.element;
    }
    CompostViewsData registry(nullptr);
    ErrorCapture errors;
    // The temporary document dies at the end of this statement, so the record read back below must
    // not depend on it.
    registry.addStateAnimations(xml("<r><a id=\"none\" f=\"0\">rock" + kLayer + "</a></r>")->root(), rejected, {});
    // The layers are dropped but the record stays, so a lookup by id still finds an animation.
    EXPECT_TRUE(registry.getAnimation("none")->pieces.empty());
    registry.addStateAnimations(xml("<r><a id=\"hero\" f=\"3\" h=\"1,2\">rock" + kLayer + "</a></r>")->root(), rejected,
                                {});
    // A short hero track leaves the hero where it was last.
    EXPECT_EQ(registry.getAnimation("hero")->heroXPos, (std::vector<double>{1, 2, 2}));
    // No y track was given, so there is no last position to hold and y stays at 0.
    EXPECT_EQ(registry.getAnimation("hero")->heroYPos, (std::vector<double>{0, 0, 0}));
    // So does a position that is not a finite number.
    const std::string far = "<a id=\"far\" f=\"3\" h=\"1,1e400,3/nan,2,inf\">rock" + kLayer + "</a>";
    registry.addStateAnimations(xml("<r>" + far + "</r>")->root(), rejected, {});
    // x takes 1, keeps it over 1e400, then takes 3: a bad value uses up its own frame and no more.
    EXPECT_EQ(registry.getAnimation("far")->heroXPos, (std::vector<double>{1, 1, 3}));
    // The nan comes before any good value, so y is 0 there; then 2 is taken, and inf keeps it.
    EXPECT_EQ(registry.getAnimation("far")->heroYPos, (std::vector<double>{0, 2, 2}));
}

// A few kilobytes of layer marks under the largest frame count asked for gigabytes of
// frame records; the file's other animations still load.
TEST(CompostViewsDataTest, AFileOfEmptyLayersUnderManyFramesIsRefusedNotAllocated) {
    com::kovra::errors::RejectedRecords rejected;
    std::ifstream in(std::filesystem::path(PELAGRIN_FIXTURES) / "data" / "animations-frame-flood.xml");
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // A file that cannot be opened reads as an empty string, so a missing fixture stops the test
    // here with a clear cause.
    ASSERT_FALSE(text.empty());
    ErrorCapture errors;
    CompostViewsData registry(nullptr);
    registry.addStateAnimations(xml(text)->root(), rejected, {});
    EXPECT_TRUE(errors.contains("composite animations of one file with too many frame records: flood"));
    ASSERT_NE(registry.getAnimation("flood"), nullptr);
    EXPECT_TRUE(registry.getAnimation("flood")->pieces.empty());
    ASSERT_NE(registry.getAnimation("door"), nullptr);
    ASSERT_EQ(registry.getAnimation("door")->pieces.size(), 1u);
    EXPECT_EQ(registry.getAnimation("door")->pieces[0]->framesData.size(), 3u);
}

// The limit counts every layer and the hero's track of all the file's animations
// together, and a new file starts from nothing.
TEST(CompostViewsDataTest, TheFrameRecordLimitIsPerFile) {
    com::kovra::errors::RejectedRecords rejected;
    // The limit must divide by 4: a remainder would leave room for the single record of "more",
    // and that animation would load.
    const std::string frames = std::to_string(CompostViewsData::kMaxFrameRecordsPerFile / 4);
    // Three layers and a hero track: the whole allowance in one animation.
    const std::string full =
        "<a id=\"full\" f=\"" + frames + "\" h=\"\">a" + kLayer + "#b" + kLayer + "#g#c" + kLayer + "</a>";
    ErrorCapture errors;
    CompostViewsData registry(nullptr);
    registry.addStateAnimations(xml("<r>" + full + "<a id=\"more\" f=\"1\">d" + kLayer + "</a></r>")->root(), rejected,
                                {});
    EXPECT_EQ(registry.getAnimation("full")->pieces.size(), 3u);
    EXPECT_FALSE(errors.contains("too many frame records: full"));
    // "full" used four times its frame count: three layers plus the hero track that even an empty
    // h asks for. One layer of one frame is then the first record over the limit.
    EXPECT_TRUE(errors.contains("too many frame records: more"));
    EXPECT_TRUE(registry.getAnimation("more")->pieces.empty());
    // Using the same registry matters here: a new one could not show that the count restarts with
    // the file.
    registry.addLevelAnimations(xml("<r><a id=\"next\" f=\"1\">e" + kLayer + "</a></r>")->root(), rejected, {});
    EXPECT_EQ(registry.getAnimation("next")->pieces.size(), 1u);
}

}  // namespace PELAGRIN_TEST_FILE
}  // namespace
