/*
 * Asks each listed shared instance for its address twice and fails if the address is null or
 * changes, or if a report about a singleton is made meanwhile. The classes have unrelated types,
 * so each is wrapped in a named function that returns a plain address, and one loop checks them
 * all.
 */
#include <algorithm>
#include <cctype>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "com/kovra/bitmap/BitmapLibrary.h"
#include "com/kovra/bitmap/compostView/CompostViewsData.h"
#include "com/kovra/core/CoreLoop.h"
#include "com/kovra/gameCenter/GameCenterController.h"
#include "com/kovra/input/KeyboardInput.h"
#include "com/kovra/input/MouseInput.h"
#include "com/kovra/loader/AssetsLibrary.h"
#include "com/kovra/memory/AssetsCommon.h"
#include "com/kovra/sound/SoundManager.h"
#include "orvanta/levels/background/TerrainData.h"
#include "orvanta/levels/status/LevelStatus.h"
#include "orvanta/menu/GameStatus.h"
#include "platform/core/ErrorHook.h"
#include "platform/io/AppFolders.h"
#include "support/TestOutput.h"

namespace {
namespace PELAGRIN_TEST_FILE {

using platform::core::ErrorCapture;

// The address is only compared, never dereferenced, which is why an untyped pointer is enough; the
// name labels a failure.
struct Singleton {
    const char* name;
    std::function<const void*()> instance;
};

// Building the entry does not call getInstance. The call waits until the loop runs the function,
// so reports made while the object is created reach the capture there.
template <typename T>
Singleton byReference(const char* name) {
    return {name, [] { return static_cast<const void*>(&T::getInstance()); }};
}

template <typename T>
Singleton bySharedPointer(const char* name) {
    return {name, [] { return static_cast<const void*>(T::getInstance().get()); }};
}

// Lower-casing first lets a message such as "Singleton error" match. The lambda takes unsigned
// char because std::tolower is undefined for negative values other than EOF.
bool mentionsASingleton(const std::string& message) {
    std::string lower = message;
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    return lower.find("singleton") != std::string::npos;
}

// Every shared instance is made once: getInstance answers the same object every time,
// and making it never takes the path that reports a second instance.
TEST(SingletonsTest, EachGetInstanceAnswersOneObjectAndNeverReportsASecond) {
    // Has to come before the first getInstance, so that an instance that uses the storage folder
    // when made finds the scratch one.
    platform::io::AppFolders::setStorageFolder(test_support::scratchFolder("SingletonsTest"));
    const std::vector<Singleton> singletons = {
        byReference<com::kovra::sound::SoundManager>("SoundManager"),
        byReference<com::kovra::gameCenter::GameCenterController>("GameCenterController"),
        byReference<com::kovra::bitmap::BitmapLibrary>("BitmapLibrary"),
        byReference<com::kovra::bitmap::compostView::CompostViewsData>("CompostViewsData"),
        byReference<com::kovra::input::KeyboardInput>("KeyboardInput"),
        byReference<com::kovra::input::MouseInput>("MouseInput"),
        byReference<com::kovra::core::CoreLoop>("CoreLoop"),
        byReference<com::kovra::memory::AssetsCommon>("AssetsCommon"),
        byReference<com::kovra::loader::AssetsLibrary>("AssetsLibrary"),
        byReference<orvanta::levels::background::TerrainData>("TerrainData"),
        byReference<orvanta::levels::status::LevelStatus>("LevelStatus"),
        bySharedPointer<orvanta::menu::GameStatus>("GameStatus"),
    };
    for (const auto& singleton : singletons) {
        SCOPED_TRACE(singleton.name);
        // Some read their files when first made, and report what is missing here.
        const ErrorCapture errors;
        const void* first = singleton.instance();
        EXPECT_NE(first, nullptr);
        EXPECT_EQ(singleton.instance(), first);
        // Other reports are tolerated, so the test does not depend on the game's files being
        // present.
        EXPECT_TRUE(std::none_of(errors.messages().begin(), errors.messages().end(), mentionsASingleton));
    }
}

}  // namespace PELAGRIN_TEST_FILE
}  // namespace
