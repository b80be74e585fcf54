/*
 * Checks the shortcut by which a frame can skip drawing its background when the first item drawn
 * hides all of it. One table of scenes serves both tests. The first builds a draw list from each
 * scene and compares its answer with the expected one; the second renders each scene over two
 * different old frames and requires identical pixels. The first pins down the decision and the
 * second the picture, so a change to the covering rule has to satisfy both.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>

#include "platform/display/Bitmap.h"
#include "platform/display/BitmapData.h"
#include "platform/display/DrawList.h"
#include "platform/display/Renderer.h"
#include "platform/display/Shape.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"

namespace {
namespace PELAGRIN_TEST_FILE {

using namespace platform::display;

constexpr int W = 40;
constexpr int H = 30;

struct CoverCase {
    const char* name;
    bool covers;  // whether the background need not be drawn first
    std::function<void(Stage&)> build;
};

// Every pixel is written with full alpha, even when the bitmap is created as transparent, so that
// case depends on the bitmap's kind and not on its pixels. The diagonal in a second colour keeps
// the image from being uniform.
std::shared_ptr<Bitmap> addBackground(Stage& stage, int width, int height, bool transparent, bool smooth = false) {
    auto data = std::make_shared<BitmapData>(width, height, transparent, 0xFF804020);
    for (int x = 0; x < width; ++x) data->setPixel32(x, x % height, 0xFF20C0F0);
    return stage.addChild(std::make_shared<Bitmap>(data, PixelSnapping::Never, smooth));
}

// A wrong "false" costs one needless background fill, while a wrong "true" lets old pixels
// through, so doubtful scenes are expected to answer false.
const CoverCase kCoverCases[] = {
    {"an opaque bitmap the frame's size", true, [](Stage& s) { addBackground(s, W, H, false); }},
    {"a larger one at a whole-pixel offset", true,
     [](Stage& s) {
         // The bitmap is 49 by 35 and spans -4 to 45 across and -3 to 32 down, past the 40 by 30
         // frame on each side.
         auto b = addBackground(s, W + 9, H + 5, false);
         b->setX(-4);
         b->setY(-3);
     }},
    {"one mirrored at a whole-pixel position", true,
     [](Stage& s) { addBackground(s, W, H, false)->setScaleX(-1), s.getChildAt(0)->setX(W); }},
    {"one scaled up, smoothed, well past the edges", true,
     [](Stage& s) {
         // At 2.5 times, 20 by 15 becomes 50 by 37.5, spanning -4 to 46 and -4 to 33.5. The
         // smoothed edges fall well outside the frame.
         auto b = addBackground(s, W / 2, H / 2, false, true);
         b->setScaleX(2.5);
         b->setScaleY(2.5);
         b->setX(-4);
         b->setY(-4);
     }},
    {"an opaque full-frame fill", true,
     [](Stage& s) {
         auto shape = s.addChild(std::make_shared<Shape>());
         shape->graphics().beginFill(0x123456);
         shape->graphics().drawRect(0, 0, W, H);
     }},
    {"one a pixel short", false, [](Stage& s) { addBackground(s, W, H, false)->setX(1); }},
    {"a transparent bitmap", false, [](Stage& s) { addBackground(s, W, H, true); }},
    {"an opaque bitmap at less than full alpha", false,
     [](Stage& s) { addBackground(s, W, H, false)->setAlpha(0.99); }},
    {"a tinted one", false,
     [](Stage& s) { addBackground(s, W, H, false)->setColorTransform(ColorTransform(1, 0.5, 1, 1)); }},
    {"one scaled exactly to the frame, smoothed: its edges fade", false,
     [](Stage& s) {
         // Twice 20 by 15 is exactly 40 by 30, so the blended border lies inside the frame and
         // lets the background show.
         auto b = addBackground(s, W / 2, H / 2, false, true);
         b->setScaleX(2);
         b->setScaleY(2);
     }},
    {"one between pixels with a pixel to spare, smoothed", true,
     [](Stage& s) {
         // It spans -0.5 to 41.5 and -0.5 to 31.5, so the half-covered pixels at its border all
         // lie outside the frame.
         auto b = addBackground(s, W + 2, H + 2, false, true);
         b->setX(-0.5);
         b->setY(-0.5);
     }},
    {"one between pixels, smoothed, fading in the last column", false,
     [](Stage& s) {
         // It ends at 39.75 and 29.75, which leaves the last column and row partly uncovered.
         auto b = addBackground(s, W, H, false, true);
         b->setX(-0.25);
         b->setY(-0.25);
     }},
    {"one slightly turned", false,
     [](Stage& s) {
         // At 80 by 60 it would still hide the whole frame after turning by one degree. The
         // expected answer is false all the same: a rotated item is not counted as covering.
         auto b = addBackground(s, W * 2, H * 2, false);
         b->setX(-W / 2.0);
         b->setY(-H / 2.0);
         b->setRotation(1);
     }},
    {"a translucent fill first", false,
     [](Stage& s) {
         // The bitmap added second is opaque and full size, but the question is put to the first
         // item alone, and that one lets the background through.
         auto shape = s.addChild(std::make_shared<Shape>());
         shape->graphics().beginFill(0x123456, 0.5);
         shape->graphics().drawRect(0, 0, W, H);
         addBackground(s, W, H, false);
     }},
    {"a small sprite under the background", false,
     [](Stage& s) {
         auto shape = s.addChild(std::make_shared<Shape>());
         shape->graphics().beginFill(0x123456);
         shape->graphics().drawRect(3, 3, 4, 4);
         addBackground(s, W, H, false);
     }},
    {"a masked background", false,
     [](Stage& s) {
         // The mask matches the frame exactly and would cut nothing away, yet a masked item is
         // still expected not to count.
         auto b = addBackground(s, W, H, false);
         auto mask = s.addChild(std::make_shared<Shape>());
         mask->graphics().beginFill(0);
         mask->graphics().drawRect(0, 0, W, H);
         b->setMask(mask);
     }},
};

TEST(DrawListTest, KnowsWhenTheFirstItemHidesEverythingUnderIt) {
    for (const CoverCase& c : kCoverCases) {
        Stage stage(W, H, 0x000000);
        c.build(stage);
        DrawList list;
        const PixelRect frame{0, 0, W, H};
        list.begin(frame, false, true);
        // With an identity matrix and colour transform, stage coordinates are frame pixels, so the
        // sizes in the table can be compared with the frame directly.
        list.addContent(stage, Matrix(), ColorTransform());
        EXPECT_EQ(list.firstItemCovers(frame), c.covers) << c.name;
    }
}

// Whatever the frame held before, the stage's frame comes out the same: where the
// background is left out, nothing of the old frame shows through.
TEST(DrawListTest, AFrameNeverShowsWhatItHeldBefore) {
    for (const CoverCase& c : kCoverCases) {
        // Each scene is rendered with one thread and with several, because the result must not
        // depend on how the work is shared out.
        for (const int threads : {1, 3}) {
            Stage stage(W, H, 0x000000);
            c.build(stage);
            Renderer renderer(threads);
            // The two starting frames differ in every pixel, so a pixel the renderer fails to
            // overwrite shows up as a difference between the results.
            BitmapData red(W, H, false, 0xFFFF0000);
            BitmapData green(W, H, false, 0xFF00FF00);
            renderer.render(stage, red);
            renderer.render(stage, green);
            // Compares whole rows by their stride. The cast comes before the multiplication, so
            // the byte count is computed as size_t rather than int.
            EXPECT_EQ(std::memcmp(red.data(), green.data(), static_cast<std::size_t>(red.stride()) * H), 0)
                << c.name << ", " << threads << " threads";
        }
    }
}

}  // namespace PELAGRIN_TEST_FILE
}  // namespace
