/*
 * Prepares the shared assets once per run and tells every queued caller when they are in.
 * prepare() queues its callback and starts two loads, the resources library and the common parts;
 * each ends in finishOne(), which counts pending down. The last one builds the pieces that depend
 * on both libraries, sets ready and runs the queue. All of this state is file-wide, and no locking
 * is done around it.
 */
#include "app/demo/DemoStartup.h"

#include <cmath>
#include <memory>
#include <utility>

#include "com/kovra/bitmap/BitmapLibrary.h"
#include "com/kovra/loader/AssetsLibrary.h"
#include "com/kovra/memory/AssetsCommon.h"
#include "com/kovra/memory/ObjectPools.h"
#include "com/kovra/view/ViewController.h"
#include "orvanta/levels/PartUtils.h"
#include "orvanta/levels/entities/components/EntityComposer.h"
#include "orvanta/levels/entities/persistent/hero/Hero.h"
#include "platform/display/Bitmap.h"
#include "platform/display/BitmapData.h"
#include "platform/display/Matrix.h"
#include "platform/display/MovieClip.h"
#include "platform/display/Rectangle.h"
#include "platform/display/Sprite.h"
#include "platform/io/AppFolders.h"

namespace app::demo {

using com::kovra::loader::AssetsLibrary;
using com::kovra::memory::AssetsCommon;
using com::kovra::view::ViewController;

namespace {
constexpr const char* COMMON_PARTS_ID = "commonParts";
constexpr const char* COMMON_PARTS_FILE = "/commons/parts.swf";
constexpr const char* COMMON_PARTS_LIST = "/commons/parts";
constexpr const char* RESOURCES_ID = "commons_resources.swf";
constexpr const char* RESOURCES_FILE = "/commons/resources.swf";

bool ready = false;
// Loads still outstanding; above zero it also means that a preparation is under way.
int pending = 0;
std::vector<std::function<void()>> waiting;

void createModalBackground() {
    if (AssetsCommon::getInstance().getAsset("modalBackground") != nullptr) return;
    // One small opaque black bitmap is stretched over the screen with a margin of 10 on each side:
    // for a width of 1000 the scale is 102, covering -10 to 1010.
    auto data = std::make_shared<platform::display::BitmapData>(10, 10, true, 0xFF000000);
    auto bitmap = std::make_shared<platform::display::Bitmap>(data, platform::display::PixelSnapping::Auto, true);
    const auto& root = ViewController::getInstance();
    bitmap->setX(-10);
    bitmap->setY(-10);
    bitmap->setScaleX((root->deviceWidth() + 20) / 10.0);
    bitmap->setScaleY((root->deviceHeight() + 20) / 10.0);
    AssetsCommon::getInstance().addAsset(bitmap, "modalBackground", false);
}

void createPauseButton() {
    if (AssetsCommon::getInstance().getAsset("Pause_Button") != nullptr) return;
    // The resources library reports a missing picture; the pause menu then has none.
    const auto back = AssetsLibrary::getInstance().getAsset("Back_Button");
    // A width of zero would make the scale below a division by zero.
    if (back == nullptr || back->width() <= 0) return;
    // The button becomes one 22nd of the device width: on 1100 a picture 100 wide is scaled by 0.5
    // to 50.
    const double scale = ViewController::getInstance()->deviceWidth() / 22.0 / back->width();
    auto holder = std::make_shared<platform::display::Sprite>();
    // The scale sits on the child and the holder is what gets drawn, so the scale ends up in the
    // pixels.
    holder->addChild(back);
    back->setScaleX(scale);
    back->setScaleY(scale);
    const platform::display::Rectangle bounds = holder->getBounds(holder.get());
    // Rounded outwards with a spare pixel, so no soft edge is cut: bounds from -25.3 with width
    // 50.6 give left -27 and width 53, covering -27 to 26.
    const double left = std::floor(bounds.x) - 1;
    const double top = std::floor(bounds.y) - 1;
    const int width = static_cast<int>(std::ceil(bounds.width)) + 2;
    const int height = static_cast<int>(std::ceil(bounds.height)) + 2;
    auto data = platform::display::BitmapData::tryCreate(width, height, true, 0);
    if (data == nullptr) return;
    // Shifts the picture's top left corner into the bitmap, whose pixels start at 0, 0.
    data->draw(*holder, platform::display::Matrix(1, 0, 0, 1, -left, -top));
    holder->removeChild(back);
    AssetsCommon::getInstance().addAsset(
        std::make_shared<platform::display::Bitmap>(data, platform::display::PixelSnapping::Auto, true), "Pause_Button",
        false);
}

void finishOne() {
    if (--pending > 0) return;
    // Waits for both loads because the pause button's picture comes from the resources library.
    createModalBackground();
    createPauseButton();
    // After the common parts: its bubble takes its pictures from them.
    orvanta::levels::entities::persistent::hero::Hero::getInstance();
    // Set before the callbacks run, so one that calls prepare() again is answered at once.
    ready = true;
    // The queue is moved out first, so a callback that changes waiting does not disturb this loop.
    auto callbacks = std::move(waiting);
    waiting.clear();
    for (auto& callback : callbacks) callback();
}

void onCommonParts() {
    const auto list = platform::io::AppFolders::inApplicationFolder(COMMON_PARTS_LIST);
    // Without the parts folder the lists are empty, and the count still goes down so that callers
    // are not left waiting.
    const orvanta::levels::PartsList parts =
        list ? orvanta::levels::PartUtils::getParts(list->string()) : orvanta::levels::PartsList{};
    auto& bitmaps = com::kovra::bitmap::BitmapLibrary::getInstance();
    bitmaps.addCommonParts(parts.frame, -1);
    bitmaps.addCommonAnimations(parts.animated, -1);
    finishOne();
}
}  // namespace

bool DemoStartup::isReady() { return ready; }

void DemoStartup::reset() {
    // Resets the bookkeeping alone. Shared assets and the entity pool stay, which is why their
    // creation checks for existing ones. Callbacks still queued are dropped without being called.
    ready = false;
    pending = 0;
    waiting.clear();
}

void DemoStartup::prepare(std::function<void()> readyCallback) {
    if (ready) {
        if (readyCallback) readyCallback();
        return;
    }
    if (readyCallback) waiting.push_back(std::move(readyCallback));
    // A call made while the loads are running only joins the queue; it does not start them again.
    if (pending > 0) return;
    com::kovra::memory::ObjectPools::init();
    if (com::kovra::memory::ObjectPools::EntityPool.size() == 0) {
        orvanta::levels::entities::components::EntityComposer::initPool();
    }
    // Set to the full count before either load starts. If the resources are already loaded,
    // finishOne() runs right here and must leave 1, not finish before the common parts are in.
    pending = 2;
    auto& assets = AssetsLibrary::getInstance();
    if (assets.isLoaded(RESOURCES_ID)) {
        finishOne();
    } else {
        // finishOne is passed in both callback places, so whichever one is called counts this load
        // as done.
        assets.loadAsset(RESOURCES_ID, RESOURCES_FILE, finishOne, false, true, finishOne);
    }
    // Rasterised once for the run, the library itself is of no further use: held per
    // state, it goes with the state that asked for it.
    assets.loadAsset(COMMON_PARTS_ID, COMMON_PARTS_FILE, onCommonParts, true, true, onCommonParts);
}

}  // namespace app::demo
