/*
 * Runs the title screen's credits on a simulated stage: the title and two credits pages scroll as
 * a ring, and the tests read their positions, the digits drawn on page 1 and the stored
 * achievements. make() starts the progress and builds the credits, visibleCredits(true) shows
 * them, and frame() advances pieces and stage by one step. Touches go in through host and are
 * checked after the next frame(). loopHolds() measures neighbouring pieces against the gap
 * constants.
 */
#include "orvanta/enterState/TitleNCredits.h"

#include <array>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "orvanta/enterState/TitleDialogFixture.h"
#include "platform/display/MovieClip.h"
#include "platform/display/Sprite.h"

namespace {
namespace PELAGRIN_TEST_FILE {

using orvanta::enterState::TitleNCredits;
using platform::display::Sprite;

class TitleNCreditsTest : public test_support::TitleDialogFixture {
public:
    ~TitleNCreditsTest() override {
        if (credits) credits->dispose();
    }

    // The parameter hides the member of the same name and does not set it. A test with another
    // scale sets the member too, or loopHolds() would expect the gaps of scale 1.
    void make(double scale = 1) {
        startProgress();
        credits = std::make_shared<TitleNCredits>(scale);
    }
    // One frame of the title: the pieces move, then the stage.
    void frame() {
        credits->coreUpdate();
        host.tick();
    }
    // In the loop title, page 1, page 2, title, ... every piece that is on the screen
    // with the one after it below it keeps its gap to it.
    ::testing::AssertionResult loopHolds() const {
        const std::array<const Sprite*, 3> pieces = {credits->titlePiece().get(), credits->creditsPage1().get(),
                                                     credits->creditsPage2().get()};
        const std::array<double, 3> gaps = {TitleNCredits::GAP_TITLE_TO_PAGE1, TitleNCredits::GAP_PAGE1_TO_PAGE2,
                                            TitleNCredits::GAP_PAGE2_TO_TITLE};
        const double screen = view->deviceHeight();
        const auto shown = [screen](const Sprite& piece) {
            // A piece that just touches an edge counts as off the screen: at y -100 with height
            // 100 its bottom is 0, and at y equal to the screen height nothing of it shows.
            return piece.y() + piece.height() > 0 && piece.y() < screen;
        };
        bool anyShown = false;
        for (int k = 0; k < 3; ++k) {
            const Sprite& piece = *pieces[k];
            const Sprite& next = *pieces[(k + 1) % 3];
            anyShown = anyShown || shown(piece);
            // The successor shown above its piece is the loop's other turn, not its gap.
            if (!shown(piece) || !shown(next) || next.y() < piece.y()) continue;
            // For a piece at 100 that is 300 high, a gap of 40 and scale 0.5, the next one has to
            // start at 100 + 300 + 20 = 420. The tolerance below absorbs the rounding of many
            // small moves.
            const double expected = piece.y() + piece.height() + gaps[k] * scale;
            if (std::abs(next.y() - expected) > 1e-6) {
                return ::testing::AssertionFailure() << "piece " << k << " at " << piece.y() << " is followed at "
                                                     << next.y() << " instead of " << expected;
            }
        }
        // With no piece in view the loop above skips each pair, so without this check an empty
        // screen would pass.
        if (!anyShown) return ::testing::AssertionFailure() << "nothing on the screen";
        return ::testing::AssertionSuccess();
    }
    // The digit drawn in a place of page 1, by its height (a digit N is 11 + N high).
    int digitIn(int place) const {
        // Gives -1 when the holder is missing, is no container or does not hold exactly one child,
        // so a digit drawn on top of an old one fails the comparison. A child 18 high is read as
        // 7.
        const auto holder = asset("Credits1")->getChildByName("vNum" + std::to_string(place));
        const auto* container = holder ? holder->asContainer() : nullptr;
        if (container == nullptr || container->numChildren() != 1) return -1;
        return static_cast<int>(container->getChildAt(0)->height()) - 11;
    }
    int achievementLines() const {
        const std::string text = stored("gameService/achievements.txt");
        if (text == "(none)") return 0;
        int lines = 0;
        for (const char c : text) lines += c == '\n' ? 1 : 0;
        return lines;
    }

    std::shared_ptr<TitleNCredits> credits;
    double scale = 1;
};

TEST(TitleNCreditsVersionTest, EachPlaceTakesItsDigitAndAnythingElseIsZero) {
    struct Case {
        const char* version;
        std::array<std::string, 5> names;
    };
    // The first two parts give one digit each and the third gives up to three, so "3.4.5678.9"
    // yields 3, 4, 5, 6, 7 and drops the 8 and the fourth part. In "12.x.9b" the 2 is dropped, and
    // x, b and the place after b become 0.
    const std::vector<Case> cases = {
        {"1.2.345", {"num1", "num2", "num3", "num4", "num5"}},    {"1.0.7", {"num1", "num0", "num7", "num0", "num0"}},
        {"2.1", {"num2", "num1", "num0", "num0", "num0"}},        {"12.x.9b", {"num1", "num0", "num9", "num0", "num0"}},
        {"3.4.5678.9", {"num3", "num4", "num5", "num6", "num7"}}, {"", {"num0", "num0", "num0", "num0", "num0"}},
    };
    for (const Case& c : cases) EXPECT_EQ(TitleNCredits::versionDigitNames(c.version), c.names) << c.version;
}

TEST_F(TitleNCreditsTest, DrawsTheVersionOnceAndReportsTheAchievementWhenFirstShown) {
    orvanta::levels::AppCommunicationHelper::version = "1.0.7";
    make();
    credits->visibleCredits(true);
    const auto page1 = credits->creditsPage1();
    EXPECT_EQ((std::vector<int>{digitIn(1), digitIn(2), digitIn(3), digitIn(4), digitIn(5)}),
              (std::vector<int>{1, 0, 7, 0, 0}));
    credits->visibleCredits(false);
    EXPECT_FALSE(page1->visible());
    credits->visibleCredits(true);
    EXPECT_EQ(credits->creditsPage1(), page1) << "drawn once";
    settle();
    EXPECT_EQ(achievementLines(), 1);
    EXPECT_EQ(stored("gameService/achievements.txt"), "OpenGameCreditsZell\n");

    // A new visit draws again, over the same library clip: one digit a place.
    credits->dispose();
    orvanta::levels::AppCommunicationHelper::version = "1.2.345";
    credits = std::make_shared<TitleNCredits>(1);
    credits->visibleCredits(true);
    settle();
    EXPECT_EQ((std::vector<int>{digitIn(1), digitIn(2), digitIn(3), digitIn(4), digitIn(5)}),
              (std::vector<int>{1, 2, 3, 4, 5}));
    EXPECT_EQ(achievementLines(), 1) << "the service keeps an achievement once";
}

TEST_F(TitleNCreditsTest, TheLoopKeepsItsGapsScrollingUpAndDraggedDownAcrossBothEdges) {
    scale = 0.5;
    make(scale);
    credits->visibleCredits(true);
    ASSERT_TRUE(loopHolds());
    for (int i = 0; i < 2000; ++i) {
        frame();
        ASSERT_TRUE(loopHolds()) << "frame " << i;
    }
    // Downwards in large steps: pieces leave at the bottom and come back on top.
    const double x = view->deviceWidth() / 2.0;
    host.touchBegin(1, x, 10);
    for (int step = 1; step <= 60; ++step) {
        // Even steps put the finger at 710 and odd ones at 10, so from step 2 on it travels 700
        // between two frames.
        host.touchMove(1, x, 10 + (step % 2 == 0 ? 700 : 0));
        frame();
        ASSERT_TRUE(loopHolds()) << "step " << step;
    }
    host.touchEnd(1, x, 10);
}

TEST_F(TitleNCreditsTest, FollowsTheFirstFingerOnlyAndADragFromBeforeCreditsJumpsByItsWholeWay) {
    make();
    const double x = view->deviceWidth() / 2.0;
    host.touchBegin(1, x, 200);
    host.touchMove(1, x, 260);
    const double titleY = credits->titlePiece()->y();
    frame();
    EXPECT_EQ(credits->titlePiece()->y(), titleY) << "outside credits nothing moves";
    credits->visibleCredits(true);
    const double page1Y = credits->creditsPage1()->y();
    // No frame has used up the way from 200 to 260 yet, so the first one in credits moves the page
    // by all 60.
    frame();
    EXPECT_DOUBLE_EQ(credits->creditsPage1()->y(), page1Y + 60) << "the whole way since the finger went down";

    // A second finger neither takes over nor ends the drag.
    host.touchBegin(2, x, 500);
    // Were this finger followed, its way from 500 to 100 would pull the page up by 400.
    host.touchMove(2, x, 100);
    host.touchEnd(2, x, 100);
    frame();
    EXPECT_TRUE(credits->isDragging());
    EXPECT_DOUBLE_EQ(credits->creditsPage1()->y(), page1Y + 60);
    host.touchEnd(1, x, 260);
    frame();
    EXPECT_FALSE(credits->isDragging());
    EXPECT_DOUBLE_EQ(credits->creditsPage1()->y(), page1Y + 60 - TitleNCredits::SCROLL_STEP);
}

}  // namespace PELAGRIN_TEST_FILE
}  // namespace
