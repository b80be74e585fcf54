#include "app/demo/ShellDemoState.h"

#include <algorithm>
#include <cmath>

#include "app/demo/DemoScene.h"
#include "com/kovra/core/ICamera.h"
#include "com/kovra/input/MouseInput.h"
#include "com/kovra/ui/ScaleButton.h"
#include "com/kovra/view/CameraController.h"
#include "com/kovra/view/ViewController.h"
#include "orvanta/data/MainData.h"
#include "orvanta/data/sound/SoundsData.h"
#include "orvanta/levels/AppCommunicationHelper.h"
#include "orvanta/menu/GameStatus.h"
#include "orvanta/sound/SoundTypesManager.h"
#include "platform/display/Point.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"

namespace app::demo {

using com::kovra::input::MouseInput;
using com::kovra::ui::Button;
using com::kovra::ui::ScaleButton;
using com::kovra::view::CameraController;
using com::kovra::view::ViewController;
using orvanta::levels::AppCommunicationHelper;
using platform::display::DisplayObject;
using platform::display::Sprite;

namespace {

// One colour per layer of the root view, from the background up.
constexpr std::uint32_t LAYER_COLOURS[ViewController::LAYER_COUNT] = {
    0x000000, 0xE6194B, 0xF58231, 0xFFE119, 0xBFEF45, 0x3CB44B, 0x42D4F4,
    0x4363D8, 0x911EB4, 0xF032E6, 0xA9A9A9, 0xFABED4, 0xFFD8B1, 0xFFFFFF,
};

std::shared_ptr<Sprite> square(double x, double y, double side, std::uint32_t colour) {
    auto sprite = std::make_shared<Sprite>();
    sprite->graphics().beginFill(0x101010, 0.9);
    sprite->graphics().drawRect(x - 3, y - 3, side + 6, side + 6);
    sprite->graphics().beginFill(colour, 0.92);
    sprite->graphics().drawRect(x, y, side, side);
    return sprite;
}

// A round button picture drawn around its origin, so that it grows from its centre.
std::shared_ptr<Sprite> roundButton(double radius, std::uint32_t colour, int icon) {
    auto view = std::make_shared<Sprite>();
    auto graphic = std::make_shared<Sprite>();
    graphic->setName("graphic");
    auto& g = graphic->graphics();
    g.beginFill(0x000000, 0.5);
    g.drawCircle(0, radius * 0.08, radius * 1.04);
    g.beginFill(colour);
    g.drawCircle(0, 0, radius);
    g.beginFill(0xFFFFFF);
    const double u = radius * 0.18;
    if (icon == 0) {  // three bars of a shake
        for (int i = -1; i <= 1; ++i) g.drawRect(i * 2.2 * u - u * 0.5, -2 * u + std::abs(i) * u, u, 4 * u - 2 * std::abs(i) * u);
    } else if (icon == 1) {  // a lens
        g.drawCircle(0, 0, 2.6 * u);
        g.beginFill(colour);
        g.drawCircle(0, 0, 1.7 * u);
    } else if (icon == 2) {  // steps onwards
        for (int i = 0; i < 3; ++i) g.drawRect(-2.5 * u + i * 1.8 * u, 1.5 * u - i * 1.5 * u, 1.4 * u, 1.4 * u);
    } else {  // a flag: off to the harbour
        g.drawRect(-1.8 * u, -2.6 * u, 0.6 * u, 5.2 * u);
        g.drawRect(-1.2 * u, -2.6 * u, 3.2 * u, 2.2 * u);
    }
    g.endFill();
    view->addChild(graphic);
    return view;
}

}  // namespace

// The point the camera follows: it glides towards the last tap on the world.
class ShellDemoState::FollowedPoint : public com::kovra::core::ICamera,
                                      public std::enable_shared_from_this<FollowedPoint> {
public:
    int cameraX() const override { return static_cast<int>(std::lround(x)); }
    int cameraY() const override { return static_cast<int>(std::lround(y)); }
    void setAsCameraReference() override {
        if (const auto& camera = ViewController::getInstance()->cameraController()) {
            camera->changeCameraReference(shared_from_this());
        }
    }
    void clearCameraReference() override {
        if (const auto& camera = ViewController::getInstance()->cameraController()) {
            if (camera->reference().get() == this) camera->changeCameraReference(nullptr);
        }
    }
    bool hasReference() const override { return true; }

    double x = ViewController::MAX_WIDTH / 2.0;
    double y = ViewController::MAX_HEIGHT / 2.0;
};

ShellDemoState::ShellDemoState(const std::string& name)
    : GameState(name), followed_(std::make_shared<FollowedPoint>()) {
    targetX_ = followed_->x;
    targetY_ = followed_->y;
}

ShellDemoState::~ShellDemoState() { MouseInput::getInstance().unsubscribeDown(gameplayKey_); }

double ShellDemoState::markerX() const { return followed_->x; }
double ShellDemoState::markerY() const { return followed_->y; }

void ShellDemoState::init() {
    const auto& root = ViewController::getInstance();
    if (root->stage() == nullptr) return;
    initialised_ = true;
    // The title reads the saved extras each time it is built; this screen stands in.
    orvanta::menu::GameStatus::getInstance()->loadExtras();
    startMenuMusic();
    buildWorld();
    buildLayerSquares();
    buildButtons();

    marker_ = std::make_shared<Sprite>();
    marker_->graphics().beginFill(0x000000, 0.6);
    marker_->graphics().drawCircle(0, 0, 34);
    marker_->graphics().beginFill(0xFFFFFF);
    marker_->graphics().drawCircle(0, 0, 28);
    marker_->graphics().beginFill(0xE6194B);
    marker_->graphics().drawCircle(0, 0, 18);
    addView(marker_, ViewController::GAMEPLAY_HERO_LAYER);

    MouseInput::getInstance().subscribeDown(gameplayKey_, [this] { onGameplayDown(); });
    if (const auto& camera = root->cameraController()) {
        camera->setZoom(NEAR_ZOOM * (std::isfinite(AppCommunicationHelper::zoom) ? AppCommunicationHelper::zoom : 1));
        // Aim at the point itself: no level has set a vertical offset.
        camera->cameraVariation = 0;
        followed_->setAsCameraReference();
        camera->on();
    }
    update();
}

void ShellDemoState::startMenuMusic() {
    const auto sounds = orvanta::sound::SoundTypesManager::getInstance();
    if (sounds->getSoundById("music") != nullptr || !orvanta::data::MainData::soundsMenu) return;
    sounds->loadSounds(*orvanta::data::MainData::soundsMenu);
    sounds->playSound("music");
}

void ShellDemoState::buildWorld() {
    platform::display::Stage& stage = *ViewController::getInstance()->stage();
    scene_ = DemoScene::create(stage);
    addComponent(scene_);
    // The scene puts itself on the stage; here it is the world under the camera, spread
    // over the design area. Its own tap marker works in stage pixels, which the camera
    // no longer matches: this screen's marker takes its place.
    const DisplayObject* rawRoot = scene_->marker()->parent();
    const int index = rawRoot != nullptr ? stage.getChildIndex(rawRoot) : -1;
    if (index < 0) return;
    world_ = stage.getChildAt(index);
    scene_->marker()->setVisible(false);
    const double cover = std::max(static_cast<double>(ViewController::MAX_WIDTH) / stage.stageWidth(),
                                  static_cast<double>(ViewController::MAX_HEIGHT) / stage.stageHeight());
    world_->setScaleX(cover);
    world_->setScaleY(cover);
    addView(world_, ViewController::BACKGROUND_LAYER);
}

void ShellDemoState::buildLayerSquares() {
    // Layers 1 to 9 are in design units and move with the camera; each square overlaps
    // the one below it, so the stacking shows the order of the layers.
    for (int layer = ViewController::DECORATION_BACK_LAYER; layer <= ViewController::GAMEPLAY_OVER_UI; ++layer) {
        const double step = layer - 1;
        addView(square(150 + 46 * step, 110 + 22 * step, 110, LAYER_COLOURS[layer]), layer);
    }
    // Layers 10 to 13 stay where they are, in device pixels.
    const auto& root = ViewController::getInstance();
    const double side = root->deviceHeight() * 0.085;
    for (int layer = ViewController::BACK_MENU_LAYER; layer < ViewController::LAYER_COUNT; ++layer) {
        const double step = layer - ViewController::BACK_MENU_LAYER;
        addView(square(root->deviceWidth() * 0.02 + step * side * 0.55, root->deviceHeight() * 0.03 + step * side * 0.4,
                       side, LAYER_COLOURS[layer]),
                layer);
    }
}

void ShellDemoState::buildButtons() {
    const auto& root = ViewController::getInstance();
    const double radius = root->deviceHeight() * 0.07;
    const std::uint32_t colours[BUTTON_COUNT] = {0xF58231, 0x1A9E8F, 0x7B3FB4, 0x2E86DE};
    for (int id = 0; id < BUTTON_COUNT; ++id) {
        auto view = roundButton(radius, colours[id], id);
        view->setX(root->deviceWidth() - radius * 1.7);
        view->setY(root->deviceHeight() - radius * 1.7 - id * radius * 2.5);
        addView(view, ViewController::UI_LAYER, true);
        auto button = Button::create<ScaleButton>(view);
        button->hasMouseUp->add([this, id](Button&) { onButton(static_cast<ButtonId>(id)); });
        addComponent(button);
        buttons_[static_cast<std::size_t>(id)] = button;
    }
}

void ShellDemoState::addView(const std::shared_ptr<DisplayObject>& view, int layerId, bool clickable) {
    ViewController::getInstance()->addView(view, layerId, clickable);
    views_.emplace_back(view, layerId);
}

void ShellDemoState::onButton(ButtonId id) {
    ++clicks_[id];
    const auto sounds = orvanta::sound::SoundTypesManager::getInstance();
    sounds->playSound(id == PLAY_BUTTON ? "btnPlay" : "btnSettings");
    const auto& camera = ViewController::getInstance()->cameraController();
    switch (id) {
        case SHAKE_BUTTON:
            if (camera) camera->cameraEffect("Shake");
            break;
        case ZOOM_BUTTON:
            if (camera) {
                const double zoom = std::isfinite(AppCommunicationHelper::zoom) ? AppCommunicationHelper::zoom : 1;
                camera->setZoom(std::abs(camera->zoom() - NEAR_ZOOM * zoom) < 1e-9 ? FAR_ZOOM * zoom : NEAR_ZOOM * zoom);
            }
            break;
        case NEXT_BUTTON:
            // A fresh screen of the same kind: the shell disposes this one first.
            if (hasFinished) hasFinished->dispatch(AppCommunicationHelper::SPECIAL, AppCommunicationHelper::ENTER_STATE);
            break;
        case PLAY_BUTTON:
            // The menu's music ends on the way into a level; the screen reloads it on return.
            if (orvanta::data::MainData::soundsMenu) sounds->disposeSounds(*orvanta::data::MainData::soundsMenu);
            if (hasFinished) hasFinished->dispatch(AppCommunicationHelper::LEVEL, DEMO_PLACE);
            break;
    }
}

void ShellDemoState::onGameplayDown() {
    const auto& root = ViewController::getInstance();
    const auto& background = root->layer(ViewController::BACKGROUND_LAYER);
    if (background == nullptr) return;
    const auto& touch = MouseInput::getInstance().touchOnStage();
    const platform::display::Point design = background->globalToLocal(touch);
    targetX_ = std::clamp(design.x, 0.0, static_cast<double>(ViewController::MAX_WIDTH));
    targetY_ = std::clamp(design.y, 0.0, static_cast<double>(ViewController::MAX_HEIGHT));
}

void ShellDemoState::update() {
    followed_->x += (targetX_ - followed_->x) * 0.12;
    followed_->y += (targetY_ - followed_->y) * 0.12;
    if (marker_ != nullptr) {
        marker_->setX(followed_->x);
        marker_->setY(followed_->y);
    }
}

void ShellDemoState::dispose() {
    if (hasDisposedState == nullptr) return;
    MouseInput::getInstance().unsubscribeDown(gameplayKey_);
    if (initialised_) {
        followed_->clearCameraReference();
        if (const auto& camera = ViewController::getInstance()->cameraController()) camera->off();
    }
    // Off the layers before the next screen builds its own; the scene finds its root
    // gone from the stage and leaves it alone.
    for (const auto& [view, layer] : views_) ViewController::getInstance()->removeView(view.get(), layer);
    views_.clear();
    GameState::dispose();
}

}  // namespace app::demo
