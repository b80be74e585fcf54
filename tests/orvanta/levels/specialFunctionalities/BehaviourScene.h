#pragma once

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "com/kovra/bitmap/TestLibrary.h"
#include "com/kovra/input/MouseInput.h"
#include "com/kovra/memory/ObjectPools.h"
#include "com/kovra/view/ViewController.h"
#include "orvanta/levels/entities/EntitiesController.h"
#include "orvanta/levels/entities/SceneFixture.h"
#include "orvanta/levels/entities/components/EntityComposer.h"
#include "platform/core/ErrorHook.h"
#include "platform/display/Stage.h"
#include "platform/host/HeadlessHost.h"
#include "platform/host/HostSettings.h"

namespace test_support {

// A scene of entity records on a headless stage, with one drawable animation ("bh_pad",
// a 40 x 40 square) that states can show, the touch router on the stage and the point
// pool filled. Every entity event is recorded as "id:type:event".
class BehaviourScene : public ::testing::Test {
protected:
    static constexpr const char* PAD = "bh_pad";

    // Before every test: the shared registries it fills are emptied after each one.
    static void loadShared() {
        loaded_ = test_library::loadPermanent(
            "behaviour_scene",
            {test_library::symbol(PAD, 1,
                                  {test_library::rectangle("", 40, 40, 0xFF2255DD, {test_library::at(1, 1)})})});
    }

    void SetUp() override {
        loadShared();
        ASSERT_TRUE(loaded_);
        com::kovra::memory::ObjectPools::init();
        host.stage().addChild(root);
        com::kovra::input::MouseInput::getInstance().setStage(host.stage());
    }

    void TearDown() override {
        if (scene.controller != nullptr) scene.controller->dispose();
        scene.controller = nullptr;
        host.stage().removeChild(root.get());
    }

    // A state field 4 that shows the pad on layer `layer` as a library clip.
    static std::string showsPad(int layer = 11) { return std::string(PAD) + "," + std::to_string(layer) + ",0"; }

    void build(const std::vector<std::string>& entities, const std::string& items = "") {
        scene.setLevel("workshop", entities, items);
        scene.build();
        for (const auto& entity : scene.controller->entities()) {
            entity->hasEvent->add([this](int id, const std::string& type, const std::string& event) {
                events.push_back(std::to_string(id) + ":" + type + ":" + event);
            });
        }
    }

    orvanta::levels::entities::components::EntityComposer& entity(int id) {
        return *scene.controller->entities().at(static_cast<std::size_t>(id));
    }

    platform::host::HeadlessHost host{platform::host::HostSettings{
        .width = com::kovra::view::ViewController::MAX_WIDTH, .height = com::kovra::view::ViewController::MAX_HEIGHT}};
    const std::shared_ptr<com::kovra::view::ViewController>& root = com::kovra::view::ViewController::getInstance();
    platform::core::ErrorCapture errors;
    SceneFixture scene;
    std::vector<std::string> events;

private:
    static inline bool loaded_ = false;
};

}  // namespace test_support
