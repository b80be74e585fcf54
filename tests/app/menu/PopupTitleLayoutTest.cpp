/*
 * Opens the level popup for each place and language in turn and measures the boxes it draws, once
 * per device profile. Each pass sets the shared language, shows the popup on the running menu,
 * ticks until the title's holder is filled, compares the boxes, then taps Close and waits for the
 * popup to go before the next pass. The one popup object is reused throughout, so a pass must
 * leave it closed.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/menu/MenuRunFixture.h"
#include "app/shell/DeviceProfile.h"
#include "com/kovra/ui/ScaleButton.h"
#include "orvanta/data/MainData.h"
#include "orvanta/data/menu/MenuButtonData.h"
#include "orvanta/data/menu/MenuData.h"
#include "orvanta/levels/AppCommunicationHelper.h"
#include "orvanta/levels/InformationPanel.h"
#include "platform/display/MovieClip.h"
#include "platform/display/Rectangle.h"

namespace {
namespace PELAGRIN_TEST_FILE {

using orvanta::levels::AppCommunicationHelper;
using platform::display::DisplayObject;
using platform::display::Rectangle;

// The level popup on each device the program knows.
class PopupTitleLayoutTest : public test_support::MenuRunFixture, public ::testing::WithParamInterface<std::string> {
protected:
    // The found profile is dereferenced unchecked, so every name in the suite's list must be one
    // that find knows.
    PopupTitleLayoutTest() : MenuRunFixture("PopupTitleLayout", *app::shell::DeviceProfile::find(GetParam())) {}

    // Gives null while the holder is missing or empty, so it can serve as a wait condition; the
    // panel itself must already exist.
    std::shared_ptr<DisplayObject> holderContent(const char* name) const {
        const auto holder = menu()->informationPanel()->panel()->getChildByName(name);
        const auto* container = holder != nullptr ? holder->asContainer() : nullptr;
        return container != nullptr && container->numChildren() > 0 ? container->getChildAt(0) : nullptr;
    }
};

// The space between two boxes side by side, in screen pixels (negative when they overlap).
double gapBetween(const Rectangle& left, const Rectangle& right) { return right.left() - left.right(); }

// Every place's title, in every language the game chooses, lies on the board between the
// number's coin and Close, touching neither.
TEST_P(PopupTitleLayoutTest, EveryTitleFitsBetweenTheNumberAndCloseInEveryLanguage) {
    start();
    ASSERT_TRUE(tickUntil([&] { return menuBuilt(); }));
    const auto popup = menu()->informationPanel();
    const auto& entries = orvanta::data::MainData::menuData->buttons;
    const std::vector<std::string> languages = {"en", "fr", "es", "it", "de",   "pt",   "ca",  "nb",
                                                "ja", "ko", "ru", "ar", "zhsp", "zhhk", "zhtw"};
    int popups = 0;
    // The last entry is entered without a popup.
    for (std::size_t index = 0; index + 1 < entries.size(); ++index) {
        if (entries[index]->isComic) continue;
        for (const auto& language : languages) {
            SCOPED_TRACE(entries[index]->name + " in " + language);
            // Set before showLevel, so that the popup is opened in this language.
            AppCommunicationHelper::language = language;
            popup->showLevel(entries[index]->name, static_cast<int>(index));
            // The title may arrive some frames after showLevel; the measurements below dereference
            // it.
            ASSERT_TRUE(tickUntil([&] { return holderContent("titleLevel") != nullptr; }, 30));
            ++popups;
            const auto title = holderContent("titleLevel")->getBounds(nullptr);
            const auto number = holderContent("numberLevel")->getBounds(nullptr);
            const auto close = popup->closeButton()->view()->getBounds(nullptr);
            const auto board = popup->panel()->getChildAt(0)->getBounds(nullptr);
            // A number ending at x 300 needs its title to start at 304 or later.
            EXPECT_GE(gapBetween(number, title), 4) << "the number runs into the title";
            EXPECT_FALSE(title.intersects(close)) << "the title touches Close";
            EXPECT_GE(gapBetween(title, close), 4);
            EXPECT_GE(title.left(), board.left());
            EXPECT_LE(title.right(), board.right());
            // The number's figures stay inside its coin.
            const auto coin = holderContent("numberLevel")->asContainer()->getChildAt(0)->getBounds(nullptr);
            // The number's box encloses all its children, the coin included, so figures sticking
            // out would make it larger than the coin's.
            EXPECT_NEAR(number.width, coin.width, 0.5);
            EXPECT_NEAR(number.height, coin.height, 0.5);
            tapOn(*popup->closeButton()->view());
            ASSERT_TRUE(tickUntil([&] { return !popup->visible(); }, 30));
        }
    }
    // Eight places that are not comics, times 15 languages, make 120 popups; this fails if entries
    // are skipped unexpectedly, and changes with either list.
    EXPECT_EQ(popups, 8 * 15);
    for (const auto& message : errors.messages()) ADD_FAILURE() << message;
}

INSTANTIATE_TEST_SUITE_P(Devices, PopupTitleLayoutTest,
                         ::testing::Values("phone", "phone-x", "phone-max", "phone-wide", "tablet"));

}  // namespace PELAGRIN_TEST_FILE
}  // namespace
