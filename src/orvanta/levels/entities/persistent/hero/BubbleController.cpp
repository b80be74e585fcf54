/*
 * Places one marker over an entity, picks the icon it carries and turns a tap on it into an event.
 * setBubbleForEntity() decides what a tap will mean and stores it in currentAction_ and
 * heroAction_; getTouched() later reads both, so the two calls must concern the same bubble. The
 * marker's visibility is the switch between them: a hidden marker takes no touch, whatever those
 * fields still hold. The icon is the action's item picture when there is one, otherwise the icon
 * for the bubble's type.
 */
#include "orvanta/levels/entities/persistent/hero/BubbleController.h"

#include <array>
#include <cmath>
#include <cstddef>
#include <string>

#include "com/kovra/bitmap/BitmapFrame.h"
#include "com/kovra/bitmap/BitmapLibrary.h"
#include "com/kovra/errors/throwError.h"
#include "com/kovra/loader/AssetsLibrary.h"
#include "com/kovra/view/ViewController.h"
#include "orvanta/data/LevelData.h"
#include "orvanta/data/MainData.h"
#include "orvanta/data/PieceSource.h"
#include "orvanta/data/entity/ActionItemData.h"
#include "orvanta/data/entity/BubbleData.h"
#include "orvanta/data/entity/EntityData.h"
#include "orvanta/data/inventory/InventoryItemsData.h"
#include "orvanta/levels/AppCommunicationHelper.h"
#include "orvanta/levels/entities/persistent/hero/Hero.h"
#include "orvanta/levels/status/InventoryItem.h"
#include "orvanta/levels/status/InventoryStatus.h"
#include "orvanta/levels/status/LevelStatus.h"
#include "orvanta/sound/SoundTypesManager.h"
#include "platform/display/Bitmap.h"
#include "platform/display/MovieClip.h"
#include "platform/display/Sprite.h"

namespace orvanta::levels::entities::persistent::hero {

using com::kovra::bitmap::BitmapLibrary;
using com::kovra::errors::throwError;
using com::kovra::view::ViewController;
using platform::display::Sprite;

namespace {

// Goes out with BUBBLE_DOWN in place of an action index when the hero itself reacts.
constexpr int NO_ACTION = -1;
// The same value that currentAction_ starts with in the header, so a controller that was never set
// reads as having no bubble.
constexpr int NO_BUBBLE = -2;
constexpr const char* BUBBLE_PICTURE = "Asset_Bubble";
// Indexed by the bubble data's type, so the order matters: type 0 shows "Bubble_Hand", type 5
// "Bubble_Exit".
constexpr std::array<const char*, BubbleController::TYPE_ICON_COUNT> TYPE_ICONS = {
    "Bubble_Hand", "Bubble_Up", "Bubble_Down", "Bubble_Left", "Bubble_Right", "Bubble_Exit"};

// The scene's entity record at that index, or null.
const data::entity::EntityData* entityRecord(int entityId) {
    // There may be no level loaded, and a negative id is turned away before it is cast to an
    // unsigned index.
    const auto& level = data::MainData::levelData;
    if (!level || entityId < 0) return nullptr;
    const auto& entities = level->entities();
    if (static_cast<std::size_t>(entityId) >= entities.size()) return nullptr;
    return entities[static_cast<std::size_t>(entityId)].get();
}

}  // namespace

// The hero is only stored here, because Hero passes itself in from its own constructor, before its
// states are built. The icon holder is added after the bubble picture and is therefore drawn on
// top of it.
BubbleController::BubbleController(Hero& hero)
    : view_(std::make_shared<Sprite>()),
      bubble_(getBitmapPart(BUBBLE_PICTURE)),
      iconAction_(std::make_shared<Sprite>()),
      hero_(hero) {
    iconAction_->setName(ICON_NAME);
    view_->addChild(bubble_);
    view_->addChild(iconAction_);
    for (std::size_t i = 0; i < actions_.size(); ++i) actions_[i] = getBitmapPart(TYPE_ICONS[i]);
    view_->setVisible(false);
}

BubbleController::~BubbleController() = default;

void BubbleController::setBubbleForEntity(int entityId) {
    currentAction_ = AppCommunicationHelper::getActionForBubble(entityId);
    if (currentAction_ == NO_BUBBLE) {
        hide();
        return;
    }
    bubbleData_ = AppCommunicationHelper::getBubbleData(entityId);
    const data::entity::EntityData* entity = entityRecord(entityId);
    if (!bubbleData_ || entity == nullptr) {
        throwError("no bubble for entity " + std::to_string(entityId));
        // Keeps currentAction() in line with the hidden marker, as it already holds the action
        // asked for above.
        currentAction_ = NO_BUBBLE;
        hide();
        return;
    }
    // The bubble's offset is relative to its entity: an entity at x 400 with an offset of -20 puts
    // the marker at 380.
    view_->setX(entity->x + bubbleData_->x);
    view_->setY(entity->y + bubbleData_->y);
    // Only the bubble picture turns; the icon is its sibling in view_, not its child, and stays
    // upright.
    bubble_->setRotation(bubbleData_->rotation);
    // Takes out the previous bubble's icon. The type icons survive this, since actions_ holds them
    // for reuse.
    iconAction_->removeChildren();
    ViewController::getInstance()->addView(view_, ViewController::GAMEPLAY_UI_LAYER, false);

    const data::entity::ActionItemData* action = nullptr;
    // An index outside the list leaves the action null; the marker then still appears, with the
    // icon of its type.
    if (currentAction_ >= 0 && static_cast<std::size_t>(currentAction_) < bubbleData_->actions.size()) {
        action = bubbleData_->actions[static_cast<std::size_t>(currentAction_)].get();
    }

    std::shared_ptr<platform::display::DisplayObject> icon;
    if (action != nullptr && action->item && !action->item->empty()) {
        if (const auto name = getAsset(*action->item)) {
            icon = com::kovra::loader::AssetsLibrary::getInstance().getAsset(
                *name, data::PieceSource::sceneInventory().playsWithout("some of its pictures"));
        }
    }
    // Reached without an icon when there is no action, no item, no picture for the item or no
    // loaded asset. An unknown type is reported and the bubble is shown empty.
    if (!icon) {
        const int type = bubbleData_->type;
        if (type >= 0 && type < TYPE_ICON_COUNT) {
            icon = actions_[static_cast<std::size_t>(type)];
        } else {
            throwError("unknown bubble type " + std::to_string(type));
        }
    }
    if (icon) iconAction_->addChild(icon);

    // Cleared for each bubble, or a tap would repeat the reaction that an earlier one asked for.
    heroAction_.reset();
    if (action != nullptr && action->nextState) {
        const std::string& next = *action->nextState;
        // Only the names of hero reactions are kept here. For any other next state the tap sends
        // the action's index to the listeners instead.
        if (data::entity::BubbleData::isHeroReaction(next)) heroAction_ = next;
    }
    view_->setVisible(true);
}

bool BubbleController::getTouched(const com::kovra::input::Touch& touch) {
    if (!view_->visible()) return false;
    // The marker stands in its layer's space, which the camera moves: the touch is
    // compared there.
    const auto& layer = ViewController::getInstance()->layer(ViewController::GAMEPLAY_UI_LAYER);
    currentViewPoint_ = layer ? layer->globalToLocal(touch.onStage) : touch.onStage;
    // A touch 27 to the right and 36 below lies exactly 45 away and misses, as the radius itself
    // is outside. Written as a negation, the test also refuses a distance that is not a number.
    const double distance = std::hypot(currentViewPoint_.x - view_->x(), currentViewPoint_.y - view_->y());
    if (!(distance < TOUCH_RADIUS)) return false;
    sound::SoundTypesManager::getInstance()->playSound("bubbleUse");

    if (heroAction_) {
        hero_.heroAction(*heroAction_);
        hero_.hasEvent.dispatch(hero_.currentEntity(), BUBBLE_DOWN, NO_ACTION);
    } else {
        hero_.hasEvent.dispatch(hero_.currentEntity(), BUBBLE_DOWN, currentAction_);
    }
    hide();
    return true;
}

// The marker stays where setBubbleForEntity() put it, so the hero's steps change nothing here.
void BubbleController::update(int /*heroPosition*/) {}

// Leaves currentAction_ and heroAction_ as they were; the visible flag alone keeps them from being
// used.
void BubbleController::hide() {
    view_->setVisible(false);
    ViewController::getInstance()->removeView(view_.get(), ViewController::GAMEPLAY_UI_LAYER);
}

bool BubbleController::isShown() const { return view_->visible(); }

// The result is never null: a missing part is reported and gives an empty holder, which can be
// added to the view like any other.
std::shared_ptr<Sprite> BubbleController::getBitmapPart(const std::string& name) const {
    auto holder = std::make_shared<Sprite>();
    const auto part = BitmapLibrary::getInstance().getPart(
        name, data::PieceSource::commonParts().playsWithout("its action bubble's look"));
    if (!part) {
        throwError("missing piece: " + name);
        return holder;
    }
    holder->addChild(part->designBitmap());
    return holder;
}

// Without a value the caller falls back to the type icon, both for an unknown item, which is
// reported, and for one without a definition.
std::optional<std::string> BubbleController::getAsset(const std::string& id) const {
    const auto item = status::LevelStatus::getInstance().inventory->getItem(id);
    if (!item) {
        throwError("Item non existent: " + id);
        return std::nullopt;
    }
    // An item without a picture of its own (a logic item, "Final") shows the type icon.
    const auto* definition = item->definition();
    return definition != nullptr ? definition->bubblePicture() : std::nullopt;
}

}  // namespace orvanta::levels::entities::persistent::hero
