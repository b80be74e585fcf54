#include "com/kovra/view/ViewController.h"

#include <algorithm>
#include <string>

#include "com/kovra/bitmap/BitmapLibrary.h"
#include "com/kovra/core/AppContext.h"
#include "com/kovra/errors/throwError.h"
#include "com/kovra/input/MouseInput.h"
#include "com/kovra/memory/ObjectPools.h"
#include "com/kovra/view/CameraController.h"
#include "platform/core/Convert.h"
#include "platform/core/Event.h"
#include "platform/core/Singleton.h"
#include "platform/display/Point.h"
#include "platform/display/Stage.h"

namespace com::kovra::view {

using errors::throwError;
using platform::core::Convert;
using platform::core::Event;
using platform::display::DisplayObject;
using platform::display::Sprite;

const std::shared_ptr<ViewController>& ViewController::getInstance() {
    // The root view lives for the whole run, and the rasteriser reads its scale until the
    // very end.
    return platform::core::Singleton<ViewController>::instance({.setUp = [](const std::shared_ptr<ViewController>&) {
        bitmap::BitmapLibrary::setScaleSources([] { return getInstance()->appScale(); },
                                               [] { return core::AppContext::zoom; });
    }});
}

ViewController::ViewController(const SingletonEnforcer* singletonEnforcer) {
    if (singletonEnforcer == nullptr) throwError("Singleton error");
    // The device profile turns the camera on later in the start, if the device has one.
    core::AppContext::hasCamera = false;

    gameplayLayers_ = std::make_shared<Sprite>();
    clickOnLayer(*gameplayLayers_);
    for (int i = 0; i < LAYER_COUNT; ++i) layers_[static_cast<std::size_t>(i)] = addLayer(i);
    clickOnLayer(*layers_[BACKGROUND_LAYER], true);
    addChildAt(gameplayLayers_, 1);

    // A view is never on a stage while it is being made; the listener waits for it.
    addEventListener(Event::ADDED_TO_STAGE, this, &ViewController::onAddedToStage);
}

ViewController::~ViewController() = default;

std::shared_ptr<Sprite> ViewController::addLayer(int index) {
    auto layer = std::make_shared<Sprite>();
    clickOnLayer(*layer);
    if (index == BACKGROUND_LAYER || index > GAMEPLAY_OVER_UI) {
        addChild(layer);
    } else {
        gameplayLayers_->addChild(layer);
    }
    return layer;
}

void ViewController::clickOnLayer(platform::display::DisplayObjectContainer& layer, bool clickable) {
    layer.setMouseChildren(clickable);
    layer.setMouseEnabled(clickable);
}

void ViewController::onAddedToStage(Event& /*evt*/) {
    removeEventListener(Event::ADDED_TO_STAGE, this, &ViewController::onAddedToStage);
    hasAddedToStage.dispatch();

    const platform::display::Stage* stage = this->stage();
    if (stage == nullptr) return;  // a listener of hasAddedToStage took the view off again
    deviceWidth_ = std::max(stage->stageWidth(), stage->stageHeight());
    deviceHeight_ = std::min(stage->stageWidth(), stage->stageHeight());
    appScale_ =
        std::max(static_cast<double>(deviceHeight_) / MAX_HEIGHT, static_cast<double>(deviceWidth_) / MAX_WIDTH);
    cameraController_ = std::make_shared<CameraController>(*this);
}

bool ViewController::isLayer(int layerId) const {
    if (layerId >= 0 && layerId < LAYER_COUNT) return true;
    throwError("there is no layer " + Convert::toText(layerId));
    return false;
}

const std::shared_ptr<Sprite>& ViewController::layer(int layerId) const {
    static const std::shared_ptr<Sprite> none;
    if (layerId < 0 || layerId >= LAYER_COUNT) return none;
    return layers_[static_cast<std::size_t>(layerId)];
}

void ViewController::addView(const std::shared_ptr<DisplayObject>& value, int layerId, bool clickable) {
    if (!isLayer(layerId)) return;
    if (auto* sprite = dynamic_cast<Sprite*>(value.get())) clickOnLayer(*sprite, clickable);
    layers_[static_cast<std::size_t>(layerId)]->addChild(value);
}

void ViewController::addViewAt(const std::shared_ptr<DisplayObject>& value, int layerId, int at, bool clickable) {
    if (!isLayer(layerId)) return;
    if (auto* sprite = dynamic_cast<Sprite*>(value.get())) clickOnLayer(*sprite, clickable);
    layers_[static_cast<std::size_t>(layerId)]->addChildAt(value, at);
}

void ViewController::removeView(const DisplayObject* value, int layerId) {
    if (!isLayer(layerId)) return;
    Sprite& layer = *layers_[static_cast<std::size_t>(layerId)];
    // Removing an object that is not a child would be a platform error; callers that
    // remove twice or from the wrong layer are common enough to make it harmless.
    if (value == nullptr || value->parent() != &layer) return;
    layer.removeChild(value);
}

bool ViewController::containsView(const DisplayObject* value, int layerId) const {
    if (!isLayer(layerId)) return false;
    return layers_[static_cast<std::size_t>(layerId)]->contains(value);
}

std::shared_ptr<platform::display::Point> ViewController::backgroundMousePoint() const {
    const platform::display::Point local =
        layers_[BACKGROUND_LAYER]->globalToLocal(input::MouseInput::getInstance().touchOnStage());
    return memory::ObjectPools::borrowPoint(local.x, local.y);
}

}  // namespace com::kovra::view
