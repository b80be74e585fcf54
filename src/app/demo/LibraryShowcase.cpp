#include "app/demo/LibraryShowcase.h"

#include <optional>

#include "com/kovra/bitmap/AnimatedBitmap.h"
#include "com/kovra/bitmap/BitmapFrame.h"
#include "com/kovra/bitmap/BitmapLibrary.h"
#include "com/kovra/bitmap/CompostView.h"
#include "com/kovra/errors/throwError.h"
#include "com/kovra/loader/AssetsLibrary.h"
#include "com/kovra/memory/ObjectPools.h"
#include "com/kovra/utils/FileUtils.h"
#include "orvanta/data/entity/compostView/CompostViewsData.h"
#include "platform/core/Convert.h"
#include "platform/display/Bitmap.h"
#include "platform/display/MovieClip.h"
#include "platform/display/Sprite.h"
#include "platform/io/AppFolders.h"
#include "platform/io/XmlDocument.h"

namespace app::demo {

using com::kovra::bitmap::AnimatedBitmap;
using com::kovra::bitmap::BitmapLibrary;
using com::kovra::bitmap::CompostView;
using com::kovra::loader::AssetsLibrary;
using orvanta::data::entity::compostView::CompostViewsData;
using platform::display::Bitmap;
using platform::display::Sprite;

namespace {
constexpr int GLOW_PERIOD = 60;
// The walk's planted foot slides back about 51 units in 8 frames; moving the hero as fast keeps
// it still on the sand.
constexpr double WALK_SPEED = 6.33;

// A still part as a bitmap placed where the part's own origin is, shown at the size it
// was drawn for.
std::shared_ptr<Sprite> partView(const std::string& name, double x, double y, double rotation = 0) {
    auto holder = std::make_shared<Sprite>();
    const auto part = BitmapLibrary::getInstance().getPart(name);
    if (part != nullptr && part->bitmapData != nullptr) {
        auto bitmap = std::make_shared<Bitmap>(part->bitmapData);
        bitmap->setSmoothing(true);
        const double scale = part->zoom > 0 ? 1.0 / part->zoom : 1.0;
        bitmap->setScaleX(scale);
        bitmap->setScaleY(scale);
        bitmap->setX(part->boundsX * scale);
        bitmap->setY(part->boundsY * scale);
        holder->addChild(bitmap);
    }
    holder->setX(x);
    holder->setY(y);
    holder->setRotation(rotation);
    return holder;
}
}  // namespace

LibraryShowcase::LibraryShowcase(std::shared_ptr<Sprite> layer, double width, double height)
    : layer_(std::move(layer)), width_(width), height_(height) {}

void LibraryShowcase::start() {
    com::kovra::memory::ObjectPools::init();
    // The showcase is a screen of its own: its libraries and art are per state and go
    // when it is disposed, so every showcase starts from the files.
    AssetsLibrary::getInstance().loadAsset(RESOURCES_ID, "/commons/resources.swf", [this] { onResources(); });
}

void LibraryShowcase::onResources() {
    AssetsLibrary::getInstance().loadAsset(PARTS_ID, "/commons/parts.swf", [this] { onParts(); });
}

std::vector<std::string> LibraryShowcase::readPartsList(std::vector<std::string>& animations) const {
    std::vector<std::string> parts;
    const auto path = platform::io::AppFolders::inApplicationFolder("/commons/parts");
    if (!path) {
        com::kovra::errors::throwError("file not found: /commons/parts");
        return parts;
    }
    // The file reader reports a list it cannot read and answers no text.
    const std::optional<std::string> text = com::kovra::utils::FileUtils::loadData(path->string());
    if (!text) return parts;
    for (auto& name : platform::core::Convert::split(*text, ",")) {
        (name.find("_bmp") != std::string::npos ? animations : parts).push_back(std::move(name));
    }
    return parts;
}

void LibraryShowcase::onParts() {
    auto& library = BitmapLibrary::getInstance();
    std::vector<std::string> animations;
    const std::vector<std::string> parts = readPartsList(animations);
    library.addStateParts(parts);
    library.addStateAnimations(animations);
    library.addStateAnimations({"waitClock_bmp"});
    // The parts are rasterised: their library is not needed any more.
    AssetsLibrary::getInstance().disposeLibraryById(PARTS_ID);
    loadAnimations();
    show();
}

void LibraryShowcase::loadAnimations() const {
    // Per state, as the showcase's art is: dispose() lets go of them.
    const auto path = platform::io::AppFolders::inApplicationFolder("/commons/animations");
    if (!path) {
        com::kovra::errors::throwError("file not found: /commons/animations");
        return;
    }
    const auto text = com::kovra::utils::FileUtils::loadData(path->string());
    if (!text) return;
    std::string reason;
    const auto document = platform::io::XmlDocument::parse(*text, &reason);
    if (!document) {
        com::kovra::errors::throwError("bad animation file /commons/animations: " + reason);
        return;
    }
    CompostViewsData::getInstance().addStateAnimations(document->root());
}

void LibraryShowcase::showWalker() {
    walker_ = std::make_shared<CompostView>();
    walker_->setAnimation("HeroWalk");
    walker_->setX(width_ * 0.16);
    walker_->setY(height_ * 0.97);
    walker_->gotoAndPlay(1);
    shelf_->addChild(walker_);
}

void LibraryShowcase::show() {
    if (layer_ == nullptr) return;
    shelf_ = std::make_shared<Sprite>();

    clock_ = std::make_shared<AnimatedBitmap>();
    clock_->setAnimation("waitClock_bmp");
    clock_->setX(width_ * 0.88);
    clock_->setY(height_ * 0.16);
    clock_->play();
    shelf_->addChild(clock_);

    marker_ = std::make_shared<AnimatedBitmap>();
    marker_->setAnimation("heroMarker_bmp");
    marker_->setX(width_ * 0.52);
    marker_->setY(height_ * 0.93);
    marker_->play();
    shelf_->addChild(marker_);

    // A figure put together from the still parts.
    const double fx = width_ * 0.08;
    const double fy = height_ * 0.80;
    shelf_->addChild(partView("hero_leg", fx - 10, fy + 28, 8));
    shelf_->addChild(partView("hero_leg", fx + 10, fy + 28, -8));
    shelf_->addChild(partView("hero_body", fx, fy));
    shelf_->addChild(partView("hero_arm", fx - 22, fy - 24, 20));
    shelf_->addChild(partView("hero_arm", fx + 22, fy - 24, -20));
    shelf_->addChild(partView("hero_head", fx, fy - 52));

    showWalker();

    // The back button straight from the library, as the game's vector clips are shown.
    if (auto button = AssetsLibrary::getInstance().getAsset("Back_Button")) {
        button->setX(width_ * 0.06);
        button->setY(height_ * 0.1);
        shelf_->addChild(button);
    }
    layer_->addChild(shelf_);
    ready_ = true;
}

void LibraryShowcase::update() {
    if (!ready_) return;
    clock_->update();
    marker_->update();
    walker_->update();
    // Left to right across the sand, and in again from the left.
    const double nextX = walker_->x() + WALK_SPEED;
    walker_->setX(nextX > width_ * 0.94 ? width_ * 0.16 : nextX);
    // The figure's glow comes and goes, as it does on an object the hero stands at.
    if (++frames_ % GLOW_PERIOD == 0) {
        if ((frames_ / GLOW_PERIOD) % 2 == 1) {
            marker_->showGlow();
        } else {
            marker_->hideGlow();
        }
    }
}

void LibraryShowcase::dispose() {
    if (shelf_ != nullptr && layer_ != nullptr && shelf_->parent() != nullptr) layer_->removeChild(shelf_);
    if (clock_ != nullptr) clock_->dispose();
    if (marker_ != nullptr) marker_->dispose();
    if (walker_ != nullptr) walker_->dispose();
    clock_.reset();
    marker_.reset();
    walker_.reset();
    shelf_.reset();
    BitmapLibrary::getInstance().clearAllStateAnimations();
    CompostViewsData::getInstance().clearStateAnimations();
    AssetsLibrary::getInstance().disposeNonPermanent();
    layer_.reset();
    ready_ = false;
    GameComponent::dispose();
}

}  // namespace app::demo
