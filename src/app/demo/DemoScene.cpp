/*
 * Builds a small animated picture under one root sprite and drives it from update(). create()
 * constructs the scene and then calls build(), which fills root_, puts it on the stage and starts
 * the pulse. Each frame turns the sprites in spinners_, advances the pulse tween and, while
 * markerMoving_ is set, the two marker tweens. A tap only aims those tweens; dispose() undoes the
 * listener, the tweens and the stage child.
 */
#include "app/demo/DemoScene.h"

#include <cmath>

#include "app/demo/DemoArt.h"
#include "app/demo/LibraryShowcase.h"
#include "com/kovra/utils/TweenTypes.h"
#include "platform/display/Bitmap.h"
#include "platform/display/BitmapData.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "platform/display/TouchEvent.h"

namespace app::demo {

using platform::display::Bitmap;
using platform::display::Sprite;
using platform::display::TouchEvent;
using com::kovra::utils::TweenTypes;

namespace {
// A sprite holding one bitmap centred on the sprite's origin, so it turns in place.
std::shared_ptr<Sprite> centred(std::shared_ptr<platform::display::BitmapData> data) {
    // The bitmap is shifted by half its size: a 160 pixel picture spans -80 to 80 around the
    // holder's origin. Rotation and scale go on the holder, not on the bitmap.
    auto holder = std::make_shared<Sprite>();
    auto bitmap = std::make_shared<Bitmap>(data);
    bitmap->setSmoothing(true);
    bitmap->setX(-data->width() / 2.0);
    bitmap->setY(-data->height() / 2.0);
    holder->addChild(bitmap);
    return holder;
}

constexpr int MARKER_FRAMES = 30;
constexpr int PULSE_FRAMES = 45;
}  // namespace

std::shared_ptr<DemoScene> DemoScene::create(platform::display::Stage& stage) {
    auto scene = std::make_shared<DemoScene>(stage);
    scene->build();
    return scene;
}

DemoScene::DemoScene(platform::display::Stage& stage) : stage_(&stage) {}

void DemoScene::build() {
    const double w = stage_->stageWidth();
    const double h = stage_->stageHeight();
    root_ = std::make_shared<Sprite>();
    root_->addChild(std::make_shared<Bitmap>(DemoArt::backdrop(stage_->stageWidth(), stage_->stageHeight())));

    struct Placement {
        std::shared_ptr<platform::display::BitmapData> art;
        double x, y, scaleX, scaleY, alpha;
    };
    // Positions are fractions of the stage, so the layout follows its size: 0.18 of a width of
    // 1000 is 180.
    const Placement placements[] = {
        {DemoArt::compass(160, 0xF2C14E), w * 0.18, h * 0.32, 1.0, 1.0, 1.0},
        {DemoArt::compass(160, 0xF78154), w * 0.40, h * 0.32, -1.0, 1.0, 1.0},  // mirrored
        {DemoArt::tile(128, 0x4D9078, 0xB4436C), w * 0.62, h * 0.32, 1.5, 0.75, 0.8},
        {DemoArt::disc(120, 0x5FAD56), w * 0.82, h * 0.32, 1.0, 1.0, 0.6},
    };
    for (const auto& p : placements) {
        auto sprite = centred(p.art);
        sprite->setX(p.x);
        sprite->setY(p.y);
        sprite->setScaleX(p.scaleX);
        sprite->setScaleY(p.scaleY);
        sprite->setAlpha(p.alpha);
        root_->addChild(sprite);
        spinners_.push_back(sprite);
    }

    // A large tile seen through a round window: a mask at work.
    auto window = centred(DemoArt::tile(256, 0xE4FDE1, 0x456990));
    window->setX(w * 0.30);
    window->setY(h * 0.70);
    // The hole is a separate sprite that stays out of spinners_, so the tile turns behind a still
    // window. Its radius of 90 is less than half the tile's 256, which keeps the tile's outer
    // edges out of view at every angle.
    auto hole = std::make_shared<Sprite>();
    hole->graphics().beginFill(0xFFFFFF);
    hole->graphics().drawCircle(w * 0.30, h * 0.70, 90);
    hole->graphics().endFill();
    root_->addChild(window);
    root_->addChild(hole);
    window->setMask(hole);
    spinners_.push_back(window);

    pulsing_ = centred(DemoArt::disc(140, 0xF45B69));
    pulsing_->setX(w * 0.70);
    pulsing_->setY(h * 0.70);
    root_->addChild(pulsing_);

    // The library's art arrives a few ticks later; its layer keeps it under the marker.
    auto libraryLayer = std::make_shared<Sprite>();
    root_->addChild(libraryLayer);
    showcase_ = std::make_shared<LibraryShowcase>(libraryLayer, w, h);
    addComponent(showcase_);
    showcase_->start();

    marker_ = centred(DemoArt::disc(48, 0xFFFFFF));
    marker_->setX(w / 2);
    marker_->setY(h / 2);
    root_->addChild(marker_);
    // Until the first tap, the reported target is the marker's own place.
    markerTargetX_ = marker_->x();
    markerTargetY_ = marker_->y();

    stage_->addChild(root_);
    stage_->addEventListener(TouchEvent::TOUCH_TAP, this, &DemoScene::onStageTap);
    pulse();
}

void DemoScene::pulse() {
    // Each finished tween calls back here, so the scale swings between 1.4 and 0.7 without end.
    // pulseUp_ starts false, so the first swing grows.
    pulseUp_ = !pulseUp_;
    pulse_.addTween(pulsing_, PULSE_FRAMES, "scaleX", pulseUp_ ? 1.4 : 0.7, [this] { pulse(); },
                    TweenTypes::easeInOutQuad);
}

void DemoScene::onStageTap(TouchEvent& event) {
    markerTargetX_ = event.stageX();
    markerTargetY_ = event.stageY();
    // Both tweens run for the same number of frames, so the end of the x tween alone can clear the
    // flag.
    markerX_.addTween(marker_, MARKER_FRAMES, "x", markerTargetX_, [this] { markerMoving_ = false; });
    markerY_.addTween(marker_, MARKER_FRAMES, "y", markerTargetY_);
    markerMoving_ = true;
}

void DemoScene::update() {
    // Also makes an update() after dispose() do nothing, since dispose() empties the list.
    if (spinners_.empty()) return;
    for (std::size_t i = 0; i < spinners_.size(); ++i) {
        // Neighbours turn opposite ways and later ones faster: 1, -1.5, 2, -2.5, 3 per frame.
        const double speed = (i % 2 == 0 ? 1.0 : -1.0) * (1.0 + 0.5 * static_cast<double>(i));
        spinners_[i]->setRotation(spinners_[i]->rotation() + speed);
    }
    pulse_.update();
    // The tween drives scaleX alone; copying it keeps the disc round.
    pulsing_->setScaleY(pulsing_->scaleX());
    // Stays between 0.5 and 1. The disc is faintest near scale 1.05, where the sine crosses zero,
    // and about 0.93 at both ends of the swing.
    pulsing_->setAlpha(0.5 + 0.5 * std::fabs(std::sin(pulsing_->scaleX() * 3.0)));
    // Tested once for both tweens: when the x tween ends and clears the flag, y still gets its
    // last step in the same frame.
    if (markerMoving_) {
        markerX_.update();
        markerY_.update();
    }
}

void DemoScene::dispose() {
    // Clearing stage_ lets a second dispose() skip this part. The parent test covers a root that
    // is no longer attached.
    if (stage_ != nullptr) {
        stage_->removeEventListener(TouchEvent::TOUCH_TAP, this, &DemoScene::onStageTap);
        if (root_ != nullptr && root_->parent() != nullptr) stage_->removeChild(root_);
        stage_ = nullptr;
    }
    pulse_.dispose();
    markerX_.dispose();
    markerY_.dispose();
    spinners_.clear();
    showcase_.reset();
    GameComponent::dispose();
}

}  // namespace app::demo
