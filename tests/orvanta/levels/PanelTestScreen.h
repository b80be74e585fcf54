#pragma once

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "com/kovra/bitmap/TestLibrary.h"
#include "com/kovra/core/CoreLoop.h"
#include "com/kovra/view/ViewController.h"
#include "orvanta/levels/BasicPanel.h"
#include "orvanta/levels/status/StatusTestData.h"
#include "platform/core/Clock.h"
#include "platform/core/ErrorHook.h"
#include "platform/display/Stage.h"
#include "platform/host/HeadlessHost.h"
#include "platform/host/HostSettings.h"

// The screen the in-level panels play on: the game's root view on a headless stage of
// the design size (the size the other tests of the shared root view use), the panels'
// art from a small library, and a place with three extras and a final item. Panels are
// stepped by hand, one frame after the stage's own tick, as the frame loop would step
// them.
namespace panels_test {

using platform::library::LibraryWriter;
using test_library::at;
using test_library::rectangle;
using test_library::symbol;

inline LibraryWriter::Child instance(std::string className, std::string name, int lastFrame, double x, double y) {
    LibraryWriter::Child child;
    child.kind = LibraryWriter::Child::Kind::Symbol;
    child.ref = std::move(className);
    child.name = std::move(name);
    child.placements.push_back(at(1, lastFrame, x, y));
    return child;
}

inline LibraryWriter::Symbol picture(std::string className, double width, double height) {
    return symbol(std::move(className), 1, {rectangle("", width, height, 0xFF336699, {at(1, 1)})});
}

// Effects of 6 frames, and one of 3 frames for the short-effect case.
inline bool loadPanelArt() {
    return test_library::loadPermanent(
        "panelsArt",
        {
            symbol("Slots", 1, {}),
            // Centred on its origin horizontally, its slot 20 units down.
            symbol("Panel_Top", 1,
                   {rectangle("", 200, 50, 0xFF202020, {at(1, 1, -100, 0)}), instance("Slots", "container", 1, 0, 20)}),
            // Left of its origin, the slot column 30 units in.
            symbol("Panel_Right", 1,
                   {rectangle("", 60, 400, 0xFF202020, {at(1, 1, -60, 0)}), instance("Slots", "container", 1, -30, 0)}),
            symbol("FX_Final", 6, {rectangle("", 10, 10, 0xFFFFFF00, {at(1, 6)})}),
            symbol("FX_Extra", 6, {rectangle("", 10, 10, 0xFFFFFF00, {at(1, 6)})}),
            symbol("FX_Short", 3, {rectangle("", 10, 10, 0xFFFFFF00, {at(1, 3)})}),
            symbol("Panel_NoContainer", 1, {rectangle("", 100, 100, 0xFF202020, {at(1, 1)})}),
            picture("IconShadow_Final", 30, 30),
            picture("Icon_Final", 30, 30),
            picture("PanelRight_EmptyExtra1", 30, 30),
            picture("PanelRight_EmptyExtra2", 30, 30),
            picture("PanelRight_EmptyExtra3", 30, 30),
            picture("Icon_Extra_gem", 30, 30),
            picture("Icon_Extra_pearl", 30, 30),
            picture("Icon_Extra_shell", 30, 30),
            // Wider than tall, and square.
            picture("IconBig_finalIcon", 100, 50),
            picture("IconBig_gemIcon", 60, 60),
            picture("IconBig_pearlIcon", 60, 60),
            picture("IconBig_shellIcon", 60, 60),
        });
}

const std::string kItems =
    "<item name=\"key\" asset=\"keyIcon\"/>"
    "<item name=\"gem\" asset=\"gemIcon\" extra=\"1\"/>"
    "<item name=\"pearl\" asset=\"pearlIcon\" extra=\"1\"/>"
    "<item name=\"shell\" asset=\"shellIcon\" extra=\"1\"/>"
    "<item name=\"Final\" asset=\"finalIcon\"/>";

class PanelTestScreen : public statusTest::StatusTest {
protected:
    PanelTestScreen() {
        EXPECT_TRUE(loadPanelArt());
        root = com::kovra::view::ViewController::getInstance();
        host.stage().addChild(root);
        statusTest::useInventory(kItems);
        inventory().init();
    }
    ~PanelTestScreen() override {
        // The panels of one test share the library's clips with those of the next.
        for (const auto& panel : panels_) {
            panel->dispose();
            com::kovra::core::CoreLoop::getInstance().removeObject(panel.get());
        }
        if (root->parent() != nullptr) root->parent()->removeChild(root.get());
    }

    // A panel this test made: taken off the frame loop when the test ends.
    template <class T>
    std::shared_ptr<T> own(std::shared_ptr<T> panel) {
        panels_.push_back(panel);
        return panel;
    }

    // The stage's tick, then the panels' update, as in a frame of the game.
    void frames(int count = 1) {
        for (int i = 0; i < count; ++i) {
            host.tick();
            for (const auto& panel : panels_) panel->coreUpdate();
        }
    }

    void pick(const std::string& item) { inventory().pickItem(orvanta::data::entity::StoredItemsData(item, true)); }

    const std::shared_ptr<platform::display::Sprite>& menuLayer() const {
        return root->layer(com::kovra::view::ViewController::MENU_LAYER);
    }
    bool onMenu(const platform::display::DisplayObject* object) const {
        return object != nullptr && object->parent() == menuLayer().get();
    }
    int reportsOf(const std::string& message) const {
        const auto& all = errors.messages();
        return static_cast<int>(std::count(all.begin(), all.end(), message));
    }

    platform::core::ErrorCapture errors;
    platform::host::HeadlessHost host{platform::host::HostSettings{
        .width = com::kovra::view::ViewController::MAX_WIDTH, .height = com::kovra::view::ViewController::MAX_HEIGHT}};
    std::shared_ptr<com::kovra::view::ViewController> root;

private:
    std::vector<std::shared_ptr<orvanta::levels::BasicPanel>> panels_;
};

}  // namespace panels_test
