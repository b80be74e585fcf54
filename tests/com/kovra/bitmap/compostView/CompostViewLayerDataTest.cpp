/*
 * Checks how one layer of a composite animation is read from its packed text and turned into one
 * record per frame. The text is split at '%' into a name, visible ranges, pivot, part scale, mask
 * flag and eight tracks; parseData() fills the layer and its framesData from these, and a track
 * hands out values frame by frame until it runs out. One test reads a Track alone, the others
 * parse layers and look at the result. Damaged input has to give usable neutral values and a
 * single report, which an ErrorCapture collects.
 */
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "com/kovra/bitmap/compostView/CompostViewLayerData.h"
#include "com/kovra/errors/RejectedRecords.h"
#include "platform/core/ErrorHook.h"

namespace {
namespace PELAGRIN_TEST_FILE {

using com::kovra::bitmap::compostView::CompostViewFrameData;
using com::kovra::bitmap::compostView::CompostViewLayerData;
using platform::core::ErrorCapture;

// Frames are asked for in rising order, since a track moves forward as it is read. The first
// refusal ends the loop, so a result shorter than the asked frame count shows where the track ran
// out.
std::vector<double> readTrack(const std::string& text, int frames) {
    CompostViewLayerData::Track track(text);
    std::vector<double> values;
    for (int frame = 0; frame < frames; ++frame) {
        double value = -999;
        if (!track.next(frame, value)) break;
        values.push_back(value);
    }
    return values;
}

TEST(CompostViewLayerDataTest, TracksServeFramesUntilTheirLimit) {
    struct Case {
        std::string track;
        int frames;
        std::vector<double> expected;
    };
    // A limit is the last frame its value serves, counted from 0 and inclusive: in "5]0.5,1" the
    // 0.5 covers frames 0 to 5 and the 1 comes at frame 6. A value without a limit serves one
    // frame, so "1,2" gives two values out of the five asked for.
    const std::vector<Case> cases{
        {"5]0.5,1", 7, {0.5, 0.5, 0.5, 0.5, 0.5, 0.5, 1}},
        {"0]3,4,5", 3, {3, 4, 5}},
        {"1,2,3", 3, {1, 2, 3}},
        {"2]7,1]8,9", 4, {7, 7, 7, 8}},  // 1]8 is reached at once by frame 3
        {"x]4", 3, {4, 4, 4}},           // an unreadable limit is never reached
        {"]5,6", 2, {5, 5}},             // nor is an empty one, which reads as no frame
        {"0.5]5,6", 2, {5, 5}},          // nor one between frames
        {"1,2", 5, {1, 2}},              // runs out
        {"1]2]3,4", 3, {2, 2, 4}},       // the value ends at a second ']'
        {"", 2, {}},                     // a track left out has no values
    };
    for (const auto& c : cases) {
        EXPECT_EQ(readTrack(c.track, c.frames), c.expected) << c.track;
    }
}

TEST(CompostViewLayerDataTest, VisibilityRangesMoveOnAfterTheirLastFrame) {
    com::kovra::errors::RejectedRecords rejected;
    struct Case {
        std::string ranges;
        int frames;
        std::vector<bool> visible;
    };
    // Each pair is a first and a last visible frame, both inclusive. Moving to the next range
    // costs a frame: after 0,2 frame 3 is hidden although 3,3 names it, frame 4 is then already
    // past 3,3 and hidden as well, and 4,9 shows from frame 5. A range without a last frame, as in
    // "1", stays visible to the end.
    const std::vector<Case> cases{
        {"2,4", 8, {false, false, true, true, true, false, false, false}},
        {"0,2/3,3/4,9", 10, {true, true, true, false, false, true, true, true, true, true}},
        {"", 3, {true, true, true}},  // reported: the first frame is no number
        {"1", 3, {false, true, true}},
    };
    for (const auto& c : cases) {
        CompostViewLayerData layer;
        // Tracks long enough for any of the cases.
        const std::string track = "99]0";
        // The fields after the ranges are pivot 0,0, part scale 1,1 and mask 0; the eight tracks
        // added below each hold 0 through frame 99.
        std::string text = "rock%" + c.ranges + "%0,0%1,1%0";
        for (int t = 0; t < 8; ++t) text += "%" + track;
        layer.parseData(text, c.frames, rejected);
        ASSERT_EQ(layer.framesData.size(), c.visible.size()) << c.ranges;
        for (std::size_t i = 0; i < c.visible.size(); ++i) {
            EXPECT_EQ(layer.framesData[i]->visible, c.visible[i]) << c.ranges << " frame " << i;
            // A hidden frame keeps NaN as its x while a visible one gets the track's 0, so the two
            // flags must be opposite.
            EXPECT_EQ(std::isnan(layer.framesData[i]->x), !c.visible[i]) << c.ranges << " frame " << i;
        }
    }
}

TEST(CompostViewLayerDataTest, TheAssetNameGivesTheKind) {
    com::kovra::errors::RejectedRecords rejected;
    struct Case {
        std::string name;
        std::string assetId;
        int type;
        bool restart;
    };
    // A _mc or _cv ending is cut from the asset id, while _bmp and _rst stay in it. "arm_mc_cv"
    // loses both endings and counts as a movie, so _mc decides over _cv.
    const std::vector<Case> cases{
        {"door_mc", "door", CompostViewLayerData::MOVIE, false},
        {"door_rst_mc", "door_rst", CompostViewLayerData::MOVIE, true},
        {"glow_bmp", "glow_bmp", CompostViewLayerData::ANIMATED_BITMAP, false},
        {"hand_cv", "hand", CompostViewLayerData::COMPOST, false},
        {"rock", "rock", CompostViewLayerData::BITMAP, false},
        {"arm_mc_cv", "arm", CompostViewLayerData::MOVIE, false},
    };
    for (const auto& c : cases) {
        CompostViewLayerData layer;
        layer.parseData(c.name, 0, rejected);
        EXPECT_EQ(layer.assetId, c.assetId) << c.name;
        EXPECT_EQ(layer.type, c.type) << c.name;
        EXPECT_EQ(layer.restart, c.restart) << c.name;
    }
}

TEST(CompostViewLayerDataTest, AFullLayerReadsEveryFieldAndMarksChanges) {
    com::kovra::errors::RejectedRecords rejected;
    ErrorCapture errors;
    CompostViewLayerData layer;
    // The tracks come in the order x, y, rotation, scaleX, scaleY, skewX, skewY, alpha. Here x is
    // 1,1,2,2 and alpha holds 1 through frame 2, then drops to 0.5; the other six stay constant
    // over the four frames.
    layer.parseData("arm%0,3%4.5,-2%0.5,0.25%1%1,1,2,2%3]10%3]0%3]1%3]1%3]0%3]0%2]1,0.5", 4, rejected);
    EXPECT_TRUE(errors.empty());
    EXPECT_EQ(layer.transformationPointX, 4.5);
    EXPECT_EQ(layer.transformationPointY, -2);
    EXPECT_EQ(layer.partScaleX, 0.5);
    EXPECT_EQ(layer.partScaleY, 0.25);
    EXPECT_TRUE(layer.isMask);
    ASSERT_EQ(layer.framesData.size(), 4u);
    const std::vector<double> xs{1, 1, 2, 2};
    const std::vector<double> alphas{1, 1, 1, 0.5};
    // The first frame has no predecessor and counts as changed. Frame 1 repeats it, frame 2 moves
    // x from 1 to 2, and frame 3 changes alpha alone, which is enough to set the mark.
    const std::vector<bool> changed{true, false, true, true};
    for (std::size_t i = 0; i < 4; ++i) {
        const auto& frame = *layer.framesData[i];
        EXPECT_EQ(frame.x, xs[i]) << i;
        EXPECT_EQ(frame.y, 10) << i;
        EXPECT_EQ(frame.scaleX, 1) << i;
        EXPECT_EQ(frame.alpha, alphas[i]) << i;
        EXPECT_EQ(frame.hasChanged, changed[i]) << i;
    }
}

TEST(CompostViewLayerDataTest, HiddenFramesCountAsChangedAndTakeNothingFromTheTracks) {
    com::kovra::errors::RejectedRecords rejected;
    CompostViewLayerData layer;
    // Only frames 2 and 3 are visible, the pivot, part scale and mask fields are empty, and x has
    // just two values. They suffice for four frames because the hidden frames 0 and 1 use none of
    // them.
    layer.parseData("a%2,3%%%%7,8%9]0%9]0%9]1%9]1%9]0%9]0%9]1", 4, rejected);
    ASSERT_EQ(layer.framesData.size(), 4u);
    EXPECT_TRUE(layer.framesData[0]->hasChanged);
    EXPECT_TRUE(layer.framesData[1]->hasChanged);
    // The first visible frame takes the track's first value.
    EXPECT_EQ(layer.framesData[2]->x, 7);
    EXPECT_EQ(layer.framesData[3]->x, 8);
    // An empty pivot field holds no number and reads as the neutral 0; only a missing one
    // is NaN.
    EXPECT_EQ(layer.transformationPointX, 0);
    EXPECT_TRUE(std::isnan(layer.framesData[0]->x));
}

TEST(CompostViewLayerDataTest, AShortTrackIsReportedOnceAndRestsTheProperty) {
    com::kovra::errors::RejectedRecords rejected;
    ErrorCapture errors;
    CompostViewLayerData layer;
    // Only x is given, for one frame of three.
    layer.parseData("leg%0,2%0,0%1,1%0%5", 3, rejected);
    // The x track fails at frames 1 and 2 and seven tracks are absent, yet the whole layer makes
    // one report.
    ASSERT_EQ(errors.messages().size(), 1u);
    EXPECT_TRUE(errors.contains("composite animation track out of values: leg"));
    ASSERT_EQ(layer.framesData.size(), 3u);
    EXPECT_EQ(layer.framesData[0]->x, 5);
    // After running out, x goes back to 0 instead of holding its last value 5. Scale and alpha
    // rest at 1, because 0 would make the layer vanish.
    EXPECT_EQ(layer.framesData[1]->x, 0);
    EXPECT_EQ(layer.framesData[2]->scaleX, 1);
    EXPECT_EQ(layer.framesData[2]->alpha, 1);
    // The tracks left out serve no frame: the properties rest from the first.
    EXPECT_EQ(layer.framesData[0]->scaleX, 1);
    EXPECT_EQ(layer.framesData[0]->y, 0);
}

// The fields of a well-formed two-frame layer "leg"; each case breaks one of them.
struct LayerFields {
    std::string ranges = "0,1";
    std::string pivot = "0,0";
    std::string scale = "1,1";
    // The indexes used by the cases are 0 x, 1 y, 2 rotation, 3 scaleX, 4 scaleY, 5 skewX, 6
    // skewY, 7 alpha. A limit of 9 lies past the layer's two frames, so an unbroken track cannot
    // run out and add a report of its own.
    std::vector<std::string> tracks{"9]2", "9]3", "9]0", "9]1", "9]1", "9]0", "9]0", "9]1"};

    std::string text() const {
        std::string result = "leg%" + ranges + "%" + pivot + "%" + scale + "%0";
        for (const auto& track : tracks) result += "%" + track;
        return result;
    }
};

TEST(CompostViewLayerDataTest, ValuesThatHoldNoNumberAreReportedAndReadAsTheNeutralValue) {
    com::kovra::errors::RejectedRecords rejected;
    using Read = std::function<double(const CompostViewLayerData&)>;
    // The member pointer picks the field a case reads. at() throws when the frame is missing, so a
    // short framesData fails the test instead of being read past its end.
    const auto frame = [](std::size_t i, double CompostViewFrameData::*field) {
        return Read([=](const CompostViewLayerData& layer) { return (*layer.framesData.at(i)).*field; });
    };
    const auto visibleAt = [](std::size_t i) {
        return Read([=](const CompostViewLayerData& layer) { return layer.framesData.at(i)->visible ? 1.0 : 0.0; });
    };
    struct Case {
        std::string what;
        std::function<void(LayerFields&)> breakIt;
        Read read;
        double expected;
    };
    using F = CompostViewFrameData;
    // A bad value still uses up its frame: with "nan,5" frame 0 reads 0 and frame 1 reads 5.
    // Neutral means 0 for positions, rotation, skews and pivot, and 1 for scales and alpha. Text
    // such as 1e400 is too large for a double and counts as no number, just like inf and nan
    // spelled out.
    const std::vector<Case> cases{
        {"x nan", [](LayerFields& f) { f.tracks[0] = "nan,5"; }, frame(0, &F::x), 0},
        {"x inf", [](LayerFields& f) { f.tracks[0] = "inf,5"; }, frame(0, &F::x), 0},
        {"x after a bad one", [](LayerFields& f) { f.tracks[0] = "nan,5"; }, frame(1, &F::x), 5},
        {"y 1e400", [](LayerFields& f) { f.tracks[1] = "1e400,1"; }, frame(0, &F::y), 0},
        {"rotation -1e400", [](LayerFields& f) { f.tracks[2] = "9]-1e400"; }, frame(1, &F::rotation), 0},
        {"scaleX Infinity", [](LayerFields& f) { f.tracks[3] = "9]Infinity"; }, frame(0, &F::scaleX), 1},
        {"scaleY NaN", [](LayerFields& f) { f.tracks[4] = "9]NaN"; }, frame(0, &F::scaleY), 1},
        {"skewX 1e999", [](LayerFields& f) { f.tracks[5] = "9]1e999"; }, frame(0, &F::skewX), 0},
        {"skewY nan", [](LayerFields& f) { f.tracks[6] = "nan,nan"; }, frame(1, &F::skewY), 0},
        {"alpha 1e400", [](LayerFields& f) { f.tracks[7] = "9]1e400"; }, frame(0, &F::alpha), 1},
        // Nor is a value left empty or blank the 0 its text reads as.
        {"x empty", [](LayerFields& f) { f.tracks[0] = ",5"; }, frame(0, &F::x), 0},
        {"scaleX empty", [](LayerFields& f) { f.tracks[3] = "9]"; }, frame(1, &F::scaleX), 1},
        {"alpha blank", [](LayerFields& f) { f.tracks[7] = " ,1"; }, frame(0, &F::alpha), 1},
        // An unreadable limit is never reached: its value serves every frame.
        {"limit nan", [](LayerFields& f) { f.tracks[0] = "nan]7"; }, frame(1, &F::x), 7},
        {"limit 1e400", [](LayerFields& f) { f.tracks[0] = "1e400]7"; }, frame(1, &F::x), 7},
        {"limit empty", [](LayerFields& f) { f.tracks[0] = "]7,3"; }, frame(1, &F::x), 7},
        {"limit between frames", [](LayerFields& f) { f.tracks[0] = "0.5]7,3"; }, frame(1, &F::x), 7},
        {"pivot x", [](LayerFields& f) { f.pivot = "nan,2"; },
         [](const CompostViewLayerData& l) { return l.transformationPointX; }, 0},
        {"pivot y", [](LayerFields& f) { f.pivot = "1,-1e400"; },
         [](const CompostViewLayerData& l) { return l.transformationPointY; }, 0},
        {"part scale x", [](LayerFields& f) { f.scale = "inf,1"; },
         [](const CompostViewLayerData& l) { return l.partScaleX; }, 1},
        {"part scale y", [](LayerFields& f) { f.scale = "1,1e400"; },
         [](const CompostViewLayerData& l) { return l.partScaleY; }, 1},
        {"part scale y empty", [](LayerFields& f) { f.scale = "2,"; },
         [](const CompostViewLayerData& l) { return l.partScaleY; }, 1},
        // A bad first frame reads as the start, a bad last one as the end.
        {"first visible frame", [](LayerFields& f) { f.ranges = "1e400,1"; }, visibleAt(0), 1},
        {"last visible frame", [](LayerFields& f) { f.ranges = "0,-1e400"; }, visibleAt(1), 1},
        {"last visible frame nan", [](LayerFields& f) { f.ranges = "1,nan"; }, visibleAt(1), 1},
        {"first visible frame empty", [](LayerFields& f) { f.ranges = ",1"; }, visibleAt(0), 1},
        {"last visible frame between frames", [](LayerFields& f) { f.ranges = "0,0.5"; }, visibleAt(1), 1},
    };
    for (const auto& c : cases) {
        LayerFields fields;
        c.breakIt(fields);
        ErrorCapture errors;
        CompostViewLayerData layer;
        layer.parseData(fields.text(), 2, rejected);
        // The comparison is exact, so a second message fails the case: skewY's "nan,nan" holds two
        // bad values and still gives a single report.
        EXPECT_EQ(errors.messages(),
                  std::vector<std::string>{"composite animation value that is no number in layer: leg"})
            << c.what;
        EXPECT_EQ(c.read(layer), c.expected) << c.what;
    }

    // The same layer unbroken, and fields that are missing rather than bad, say nothing.
    ErrorCapture errors;
    CompostViewLayerData layer;
    layer.parseData(LayerFields{}.text(), 2, rejected);
    // Here the separators themselves are missing: range "1" has no last frame and runs to the end,
    // pivot "0" has no y, and scale "1" has no second value. That differs from "2,", whose empty
    // second part is reported above.
    layer.parseData("leg%1%0%1%0%1,2%9]0%9]0%9]1%9]1%9]0%9]0%9]1", 2, rejected);
    EXPECT_TRUE(errors.empty()) << errors.messages().front();
    EXPECT_TRUE(std::isnan(layer.transformationPointY));
}

}  // namespace PELAGRIN_TEST_FILE
}  // namespace
