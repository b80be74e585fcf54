#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "com/kovra/bitmap/TestLibrary.h"
#include "com/kovra/loader/AssetsLibrary.h"
#include "com/kovra/ui/ScaleButton.h"
#include "com/kovra/view/ViewController.h"
#include "orvanta/menu/FirstLevelPanel.h"
#include "platform/core/ErrorHook.h"
#include "platform/display/Stage.h"
#include "platform/host/HeadlessHost.h"
#include "platform/host/HostSettings.h"

namespace {
namespace PELAGRIN_TEST_FILE {

using namespace test_library;
using orvanta::menu::FirstLevelPanel;

// The panel's picture as a library gives it, with or without its play button and its
// explanation.
LibraryWriter::Symbol panelArt(bool playButton, bool animation) {
    std::vector<LibraryWriter::Child> children = {rectangle("", 400, 300, 0xFF3A506B, {at(1, 1)})};
    if (playButton) children.push_back(rectangle("Btn_Play", 80, 80, 0xFF33AA33, {at(1, 1, 160, 200)}));
    if (animation) {
        LibraryWriter::Child clip;
        clip.kind = LibraryWriter::Child::Kind::Symbol;
        clip.name = "Animation";
        clip.ref = "Explanation";
        clip.placements = {at(1, 1)};
        children.push_back(clip);
    }
    return symbol("Panel_FirstLevel", 1, children);
}

// The menu's strip waits for the panel to close before it unlocks the next entry: a panel
// that cannot be shown or closed must not keep it waiting.
TEST(FirstLevelPanelTest, WhatItsArtLacksNeverKeepsTheMenuWaiting) {
    platform::host::HeadlessHost host{platform::host::HostSettings{
        .width = com::kovra::view::ViewController::MAX_WIDTH, .height = com::kovra::view::ViewController::MAX_HEIGHT}};
    host.stage().addChild(com::kovra::view::ViewController::getInstance());
    struct Case {
        std::string library;  // empty: no panel at all
        bool playButton;
        bool animation;
        bool closesItself;  // else it offers its play button at once
    };
    const std::vector<Case> cases = {
        {"", false, false, true},
        {"panel_without_button", false, true, true},
        {"panel_without_explanation", true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.library);
        platform::core::ErrorCapture errors;
        if (!c.library.empty()) {
            ASSERT_TRUE(
                loadPermanent(c.library, {symbol("Explanation", 20, {rectangle("", 10, 10, 0xFFFFFFFF, {at(1, 20)})}),
                                          panelArt(c.playButton, c.animation)}));
        }
        const auto panel = std::make_shared<FirstLevelPanel>();
        int actions = 0;
        panel->onAction.add([&] { ++actions; });
        panel->coreUpdate();
        panel->coreUpdate();
        EXPECT_EQ(panel->isClosed(), c.closesItself);
        EXPECT_EQ(actions, c.closesItself ? 1 : 0);
        if (!c.closesItself) {
            ASSERT_NE(panel->playButton(), nullptr);
            EXPECT_TRUE(panel->playButton()->visible());
        }
        panel->dispose();
        if (!c.library.empty()) com::kovra::loader::AssetsLibrary::getInstance().disposeLibraryById(c.library);
    }
}

}  // namespace PELAGRIN_TEST_FILE
}  // namespace
