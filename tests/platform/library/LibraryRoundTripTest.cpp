/*
 * Writes the sample library, reads it back and checks the result at three levels: the plain
 * LibraryData, the display objects that Library builds from it, and the text summary. The tests
 * start from readSample, so a fault in writing or reading shows up in several of them at once. The
 * expected names, frames and numbers repeat those of the sample, and a change to the sample has to
 * be followed here.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "SampleLibrary.h"
#include "platform/core/ErrorHook.h"
#include "platform/display/Bitmap.h"
#include "platform/display/BitmapData.h"
#include "platform/display/MovieClip.h"
#include "platform/display/Shape.h"
#include "platform/display/Sprite.h"
#include "platform/library/Library.h"
#include "platform/library/LibraryReader.h"
#include "platform/library/LibrarySummary.h"

namespace {
namespace PELAGRIN_TEST_FILE {

using namespace platform::display;
using platform::core::ErrorCapture;
using platform::library::Library;
using platform::library::LibraryData;
using platform::library::LibraryReader;
using platform::library::LibrarySummary;

LibraryData readSample() {
    const std::vector<std::uint8_t> bytes = sample::writer().bytes();
    std::optional<LibraryData> data = LibraryReader::read(bytes);
    EXPECT_TRUE(data.has_value());
    // An ASSERT cannot be used in a function that returns a value, so a failed read is recorded
    // above and the test goes on with empty data.
    return data ? std::move(*data) : LibraryData{};
}

// Gives the names in the order of the child list; a child without a name adds an empty string.
std::vector<std::string> childNamesOf(const DisplayObjectContainer& container) {
    std::vector<std::string> names;
    for (const auto& child : container.children()) names.push_back(child->name());
    return names;
}

// Null if there is no child of that name, and also if the child is not a MovieClip.
std::shared_ptr<MovieClip> clipChild(const DisplayObjectContainer& parent, const std::string& name) {
    return std::dynamic_pointer_cast<MovieClip>(parent.getChildByName(name));
}

void expectSamePlacements(const std::vector<Timeline::Placement>& actual,
                          const std::vector<Timeline::Placement>& expected) {
    // Stops before the loop can index past the shorter list. It leaves only this helper; the
    // calling test goes on.
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < actual.size(); ++i) {
        EXPECT_EQ(actual[i].firstFrame, expected[i].firstFrame);
        EXPECT_EQ(actual[i].lastFrame, expected[i].lastFrame);
        // Numbers are written in their shortest exact form: they come back bit for bit.
        EXPECT_EQ(actual[i].matrix, expected[i].matrix);
        EXPECT_EQ(actual[i].alpha, expected[i].alpha);
        EXPECT_EQ(actual[i].visible, expected[i].visible);
    }
}

TEST(LibraryRoundTripTest, TheReaderGivesBackWhatTheWriterWasGiven) {
    ErrorCapture errors;
    const LibraryData data = readSample();
    // The message after << is evaluated only on failure, when there is at least one error, so
    // front() never meets an empty list.
    EXPECT_TRUE(errors.empty()) << errors.messages().front();

    ASSERT_EQ(data.bitmaps.size(), 1u);
    EXPECT_EQ(data.bitmaps[0].name, "dot");
    EXPECT_EQ(data.bitmaps[0].resolution, 2);
    EXPECT_FALSE(data.bitmaps[0].smoothing);
    ASSERT_EQ(data.images.size(), 1u);
    EXPECT_EQ(data.images[0].pixels, sample::dotImage().pixels);

    ASSERT_EQ(data.symbols.size(), 2u);
    const auto& hero = data.symbols[1];
    EXPECT_EQ(hero.className, "Hero");
    EXPECT_EQ(hero.totalFrames, 4);
    EXPECT_EQ(hero.labels, (std::map<int, std::string>{{1, "idle"}, {3, "walk_2"}}));
    EXPECT_EQ(hero.stops, (std::set<int>{4}));
    ASSERT_EQ(hero.children.size(), 3u);
    EXPECT_EQ(hero.children[0].kind, LibraryData::Child::Kind::Bitmap);
    EXPECT_EQ(hero.children[0].ref, "dot");
    EXPECT_EQ(hero.children[0].name, "body");
    EXPECT_EQ(hero.children[1].kind, LibraryData::Child::Kind::Symbol);
    EXPECT_EQ(hero.children[1].ref, "Blink");
    EXPECT_EQ(hero.children[1].name, "Glow");
    // One third has no finite decimal form, so it would show any rounding in the written text.
    expectSamePlacements(hero.children[0].placements, {sample::place(1, 4, Matrix(1, 0, 0, 1, 1.0 / 3, -2))});
    // The range has a gap: the child is absent on frame 3 and returns on frame 4 with another
    // matrix and alpha.
    expectSamePlacements(hero.children[1].placements,
                         {sample::place(1, 2), sample::place(4, 4, Matrix(2, 0.5, -0.25, 2, 7, 8), 0.25)});
    EXPECT_EQ(hero.children[2].kind, LibraryData::Child::Kind::Rectangle);
    EXPECT_EQ(hero.children[2].name, "");
    EXPECT_EQ(hero.children[2].color, 0xFF0000FFu);
    EXPECT_EQ(hero.children[2].width, 3);
    EXPECT_EQ(hero.children[2].height, 4);
    expectSamePlacements(data.symbols[0].children[0].placements,
                         {sample::place(1, 2, Matrix(1, 0, 0, 1, 5, 0), 0.5), sample::place(3, 3, {}, 1, false)});

    ASSERT_EQ(data.exports.size(), 2u);
    EXPECT_EQ(data.exports[0].name, "hero");
    EXPECT_EQ(data.exports[0].className, "Hero");
    EXPECT_EQ(data.exports[0].matrix, Matrix(1, 0, 0, 1, 100, 50));
    EXPECT_EQ(data.exports[1].name, "blink");
}

TEST(LibraryRoundTripTest, ALoadedClipPlaysItsTimeline) {
    const auto library = Library::build(readSample());
    ASSERT_NE(library, nullptr);
    // Class names come in the order of the symbols, asset names in the order of the exports.
    EXPECT_EQ(library->classNames(), (std::vector<std::string>{"Blink", "Hero"}));
    EXPECT_EQ(library->assetNames(), (std::vector<std::string>{"hero", "blink"}));
    EXPECT_EQ(childNamesOf(*library->root()), (std::vector<std::string>{"hero", "blink"}));

    const auto hero = library->asset("hero");
    ASSERT_NE(hero, nullptr);
    EXPECT_EQ(hero->x(), 100);
    EXPECT_EQ(hero->y(), 50);
    EXPECT_EQ(hero->totalFrames(), 4);
    EXPECT_EQ(hero->currentLabels(), (std::vector<std::pair<int, std::string>>{{1, "idle"}, {3, "walk_2"}}));

    // The bitmap is shown at 1 / its resolution, under its placement.
    const auto body = std::dynamic_pointer_cast<Bitmap>(hero->getChildByName("body"));
    ASSERT_NE(body, nullptr);
    EXPECT_DOUBLE_EQ(body->scaleX(), 0.5);
    EXPECT_DOUBLE_EQ(body->x(), 1.0 / 3);
    EXPECT_FALSE(body->smoothing());
    EXPECT_EQ(body->bitmapData()->getPixel32(0, 0), 0xFFFF0000u);
    // The image is 4 pixels wide and has resolution 2, so it shows at a width of 2.
    EXPECT_DOUBLE_EQ(body->width(), 2);

    // The nested clip keeps its own playhead while the outer one moves within its range.
    const auto glow = clipChild(*hero, "Glow");
    ASSERT_NE(glow, nullptr);
    EXPECT_EQ(glow->totalFrames(), 3);
    // Only the nested clip moves here, from frame 1 to 2. The outer clip then goes to frame 2,
    // still within Glow's placement of frames 1 to 2, so the same object with its playhead must
    // remain.
    glow->advanceFrame();
    hero->gotoAndStop(2);
    EXPECT_EQ(clipChild(*hero, "Glow"), glow);
    EXPECT_EQ(glow->currentFrame(), 2);
    // Frame 2 has no label of its own, but the label "on" of frame 1 still applies to it.
    EXPECT_EQ(glow->currentFrameLabel(), std::nullopt);
    EXPECT_EQ(glow->currentLabel(), "on");
    const auto light = std::dynamic_pointer_cast<Shape>(glow->getChildByName("light"));
    ASSERT_NE(light, nullptr);
    ASSERT_EQ(light->graphics().shapes().size(), 1u);
    EXPECT_EQ(light->graphics().shapes()[0].color, 0xFF0000u);
    // The colour 80ff0000 is split: ff0000 becomes the fill colour and 0x80 becomes its alpha, 128
    // / 255. The placement's alpha of 0.5 stays apart, on the shape itself.
    EXPECT_NEAR(light->graphics().shapes()[0].alpha, 128.0 / 255, 1e-9);
    EXPECT_DOUBLE_EQ(light->alpha(), 0.5);

    // The nested clip's stop frame stops it.
    glow->advanceFrame();
    EXPECT_EQ(glow->currentFrame(), 3);
    EXPECT_FALSE(glow->isPlaying());
    // The placement on frame 3 keeps the shape in the clip but makes it invisible.
    EXPECT_FALSE(light->visible());

    hero->gotoAndStop("walk_2");
    // The label stands on frame 3, where Glow has no placement and the unnamed rectangle has its
    // only one.
    EXPECT_EQ(childNamesOf(*hero), (std::vector<std::string>{"body", ""}));
    hero->gotoAndPlay(4);
    // Frame 4 is a stop frame, so the clip halts there although it was told to play.
    EXPECT_FALSE(hero->isPlaying());
    const auto newGlow = clipChild(*hero, "Glow");
    ASSERT_NE(newGlow, nullptr);
    // Glow left the clip on frame 3, so frame 4 gets a new instance that starts at its own frame
    // 1.
    EXPECT_NE(newGlow, glow);
    EXPECT_EQ(newGlow->currentFrame(), 1);
    EXPECT_DOUBLE_EQ(newGlow->alpha(), 0.25);
    EXPECT_EQ(newGlow->matrix(), Matrix(2, 0.5, -0.25, 2, 7, 8));
    // Bounds: the bitmap (2x1 at 1/3, -2) and the nested box (10x6 at 5, 0) through its matrix.
    const Rectangle bounds = hero->getBounds(hero.get());
    // The bitmap sets both minimums: the nested box, once transformed, starts at about x 15.5 and
    // y 10.5.
    EXPECT_NEAR(bounds.x, 1.0 / 3, 1e-9);
    EXPECT_NEAR(bounds.y, -2, 1e-9);
}

TEST(LibraryRoundTripTest, AssetsAreKeptWhileInstancesAreNew) {
    const auto library = Library::build(readSample());
    ASSERT_NE(library, nullptr);
    const auto hero = library->asset("hero");
    Sprite elsewhere;
    // Adding the clip to another parent takes it out of the library's root, yet the library must
    // still find it by name.
    elsewhere.addChild(hero);
    EXPECT_EQ(library->root()->getChildByName("hero"), nullptr);
    EXPECT_EQ(library->asset("hero"), hero);
    EXPECT_EQ(library->asset("nothing"), nullptr);

    const auto first = library->createInstance("Hero");
    const auto second = library->createInstance("Hero");
    ASSERT_NE(first, nullptr);
    EXPECT_NE(first, second);
    EXPECT_NE(first, hero);
    // Instances of a class differ as objects but have the same timeline, so playing one must not
    // change it.
    EXPECT_EQ(first->timeline(), hero->timeline());
    EXPECT_EQ(library->createInstance("Nope"), nullptr);
    EXPECT_FALSE(library->hasClass("Nope"));
    // Every instance of a bitmap shares the one image.
    EXPECT_EQ(std::dynamic_pointer_cast<Bitmap>(first->getChildByName("body"))->bitmapData(),
              std::dynamic_pointer_cast<Bitmap>(hero->getChildByName("body"))->bitmapData());
}

TEST(LibraryRoundTripTest, TheSummaryListsAssetsSymbolsAndChildren) {
    // Pins the whole text, including when a detail is left out: blink has no position, and the
    // unnamed rectangle has no name part. Placements are listed as ranges, so "1-2, 4" shows that
    // frame 3 is a gap.
    EXPECT_EQ(LibrarySummary::describe(readSample()),
              "assets: 2\n"
              "  hero (Hero) at (100, 50)\n"
              "  blink (Blink)\n"
              "bitmaps: 1\n"
              "  dot 4x2, resolution 2\n"
              "symbols: 2\n"
              "  Blink: 3 frames\n"
              "    labels: 1 \"on\" 3 \"off_1\"\n"
              "    stops: 3\n"
              "    rectangle 10x6 #80ff0000 named \"light\", frames 1-2, 3\n"
              "  Hero: 4 frames\n"
              "    labels: 1 \"idle\" 3 \"walk_2\"\n"
              "    stops: 4\n"
              "    bitmap \"dot\" named \"body\", frames 1-4\n"
              "    instance of Blink named \"Glow\", frames 1-2, 4\n"
              "    rectangle 3x4 #ff0000ff, frames 3\n");
}

// Built from data it may take apart, the library takes each image's pixels over; an image
// two bitmaps name is still there for both.
TEST(LibraryRoundTripTest, AnImageTwoBitmapsNameShowsInBothWhenTheDataIsTakenOver) {
    LibraryData data = readSample();
    ASSERT_FALSE(data.bitmaps.empty());
    // Copied before push_back, which may move the vector's elements. The twin keeps the image
    // index and changes only its name.
    LibraryData::Bitmap twin = data.bitmaps[0];
    twin.name += "_twin";
    data.bitmaps.push_back(twin);
    auto hero = std::find_if(data.symbols.begin(), data.symbols.end(),
                             [](const LibraryData::Symbol& symbol) { return symbol.className == "Hero"; });
    ASSERT_NE(hero, data.symbols.end());
    const auto body = std::find_if(hero->children.begin(), hero->children.end(),
                                   [&](const LibraryData::Child& child) { return child.ref == data.bitmaps[0].name; });
    ASSERT_NE(body, hero->children.end());
    ASSERT_EQ(body->name, "body");
    // A copy, because adding to the children may invalidate the iterator body.
    LibraryData::Child copy = *body;
    copy.ref = twin.name;
    copy.name = "twin";
    hero->children.push_back(copy);

    // Moving the data lets the library take the pixels instead of copying them. The iterators into
    // data must not be used after this.
    const auto library = Library::build(std::move(data));
    ASSERT_NE(library, nullptr);
    const auto shown = library->asset("hero");
    for (const char* name : {"body", "twin"}) {
        const auto bitmap = std::dynamic_pointer_cast<Bitmap>(shown->getChildByName(name));
        ASSERT_NE(bitmap, nullptr) << name;
        // Reads a pixel through each bitmap: if the first had emptied the shared image, the second
        // would not show the red of the sample.
        EXPECT_EQ(bitmap->bitmapData()->getPixel32(0, 0), 0xFFFF0000u) << name;
    }
}

}  // namespace PELAGRIN_TEST_FILE
}  // namespace
