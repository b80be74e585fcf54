/*
 * Checks that a scene's background picture goes onto the background layer when a Background is
 * made and leaves it on dispose. One test writes a small library to disk, loads it into the shared
 * AssetsLibrary and looks for the library's own clip on the layer. The other runs with no library
 * loaded and expects a report instead of a picture.
 */
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "com/kovra/bitmap/TestLibrary.h"
#include "com/kovra/loader/AssetsLibrary.h"
#include "com/kovra/view/ViewController.h"
#include "orvanta/levels/background/Background.h"
#include "platform/core/ErrorHook.h"
#include "platform/core/EventQueue.h"
#include "platform/display/MovieClip.h"
#include "platform/io/AppFolders.h"
#include "platform/library/LibraryWriter.h"
#include "support/TestOutput.h"

namespace {
namespace PELAGRIN_TEST_FILE {

using com::kovra::loader::AssetsLibrary;
using com::kovra::view::ViewController;
using orvanta::levels::background::Background;
using platform::core::ErrorCapture;

constexpr const char* LIBRARY = "backgroundTestScene";
constexpr const char* FILE_NAME = "backgroundTestScene.lib";
constexpr const char* URL = "/backgroundTestScene.lib";

class BackgroundTest : public ::testing::Test {
protected:
    // The asset library is shared by all tests, so a scene left loaded would give the test without
    // a picture one after all. That test loads nothing, hence the question first.
    ~BackgroundTest() override {
        if (AssetsLibrary::getInstance().isLoaded(LIBRARY)) AssetsLibrary::getInstance().disposeLibraryById(LIBRARY);
    }

    // A scene's library with its picture, loaded for this test alone, as a scene loads its
    // own.
    static bool loadScene() {
        platform::library::LibraryWriter writer;
        const auto picture = test_library::symbol(
            Background::ASSET, 1, {test_library::rectangle("", 40, 30, 0xFF336699, {test_library::at(1, 1)})});
        writer.addSymbol(picture);
        writer.exportChild(picture.className, picture.className);
        const std::filesystem::path folder = test_support::scratchFolder("background-libraries");
        if (!writer.writeFile(folder / FILE_NAME)) return false;
        platform::io::AppFolders::setApplicationFolder(folder);
        bool completed = false;
        AssetsLibrary::getInstance().loadAsset(LIBRARY, URL, [&completed] { completed = true; });
        // Completion is announced through the event queue, so nothing arrives unless the queue is
        // delivered here. Ten rounds bound the wait, and a load that has not completed by then
        // gives false.
        for (int tick = 0; tick < 10 && !completed; ++tick) platform::core::EventQueue::main().deliverDue();
        return completed;
    }
    static const std::shared_ptr<platform::display::Sprite>& backgroundLayer() {
        return ViewController::getInstance()->layer(ViewController::BACKGROUND_LAYER);
    }

    ErrorCapture errors;
};

TEST_F(BackgroundTest, TheScenesPictureIsOnTheBackgroundLayerUntilDisposed) {
    ASSERT_TRUE(loadScene());
    Background background;
    const auto shown = background.view();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown, AssetsLibrary::getInstance().getAsset(Background::ASSET, {})) << "the library's own clip";
    EXPECT_EQ(shown->parent(), backgroundLayer().get());

    background.dispose();
    EXPECT_EQ(background.view(), nullptr);
    EXPECT_EQ(shown->parent(), nullptr);
    // A second dispose finds no view and must neither fail nor report anything.
    background.dispose();
    EXPECT_TRUE(errors.empty()) << errors.messages().front();
}

TEST_F(BackgroundTest, ASceneWithoutOneIsReportedAndPlaysOnABareLayer) {
    // The layer is shared, so its children are compared with the number before and not with zero.
    const int before = backgroundLayer()->numChildren();
    Background background;
    EXPECT_EQ(background.view(), nullptr);
    EXPECT_EQ(errors.messages(), std::vector<std::string>{"no asset find MCBackground"});
    EXPECT_EQ(backgroundLayer()->numChildren(), before);
    background.dispose();
}

}  // namespace PELAGRIN_TEST_FILE
}  // namespace
