#include "orvanta/levels/InventoryIcons.h"

#include <algorithm>
#include <optional>
#include <set>
#include <utility>
#include <vector>

#include "com/kovra/errors/throwError.h"
#include "com/kovra/loader/AssetsLibrary.h"
#include "com/kovra/memory/AssetsCommon.h"
#include "com/kovra/view/ViewController.h"
#include "orvanta/data/PieceSource.h"
#include "orvanta/data/inventory/InventoryItemsData.h"
#include "orvanta/levels/IconBig.h"
#include "orvanta/levels/InventoryBarLayout.h"
#include "orvanta/levels/status/InventoryItem.h"
#include "orvanta/levels/status/InventoryStatus.h"
#include "orvanta/levels/status/LevelStatus.h"
#include "orvanta/sound/SoundTypesManager.h"
#include "platform/core/Convert.h"
#include "platform/core/Singletons.h"
#include "platform/display/Bitmap.h"
#include "platform/display/BitmapData.h"
#include "platform/display/Matrix.h"
#include "platform/display/MovieClip.h"
#include "platform/display/Sprite.h"

namespace orvanta::levels {

using com::kovra::errors::throwError;
using com::kovra::loader::AssetsLibrary;
using com::kovra::memory::AssetsCommon;
using com::kovra::view::ViewController;
using platform::core::Convert;
using platform::display::Bitmap;
using platform::display::BitmapData;
using platform::display::DisplayObject;
using platform::display::DisplayObjectContainer;
using platform::display::Matrix;
using platform::display::MovieClip;
using platform::display::Sprite;

namespace {

constexpr const char* GET_OBJECT_SOUND = "getObject";

status::InventoryStatus& inventory() { return *status::LevelStatus::getInstance().inventory; }

// Icon pictures the libraries lacked when they were asked for. Every scene of a place
// makes the icons it does not have yet, so a missing picture would be reported again in
// each of them; once a run is enough.
std::set<std::string>& missingPictures() {
    static std::set<std::string> names;
    return names;
}
[[maybe_unused]] const bool resetWithSingletons =
    platform::core::Singletons::atReset([] { missingPictures().clear(); });

bool hasPicture(const status::InventoryItem& item) {
    const auto asset = item.asset();
    return asset.has_value() && !asset->empty();
}

// The library's clips are shared by everyone who asks for them: a clip lent for one
// drawing goes back to wherever it stood, at its own scale.
class LentClip {
public:
    explicit LentClip(std::shared_ptr<DisplayObject> clip)
        : clip_(std::move(clip)),
          parent_(clip_->parent()),
          index_(parent_ != nullptr ? parent_->getChildIndex(clip_.get()) : -1),
          scaleX_(clip_->scaleX()),
          scaleY_(clip_->scaleY()) {}
    ~LentClip() {
        if (clip_->parent() != nullptr) clip_->parent()->removeChild(clip_.get());
        clip_->setScaleX(scaleX_);
        clip_->setScaleY(scaleY_);
        if (parent_ != nullptr) parent_->addChildAt(clip_, std::min(index_, parent_->numChildren()));
    }
    LentClip(const LentClip&) = delete;
    LentClip& operator=(const LentClip&) = delete;

private:
    std::shared_ptr<DisplayObject> clip_;
    DisplayObjectContainer* parent_;
    int index_;
    double scaleX_;
    double scaleY_;
};

}  // namespace

InventoryIcons::InventoryIcons() {
    const auto& root = ViewController::getInstance();
    iconsViewer_ = std::make_shared<Sprite>();
    root->addView(iconsViewer_, ViewController::UI_LAYER, false);

    const InventoryBarLayout layout(root->deviceWidth(), root->deviceHeight());
    iconSize_ = layout.iconSize();
    iconSpace_ = layout.iconSpace();
    iconsViewer_->setX(layout.barX());
    iconsViewer_->setY(layout.barY());

    fx_ = AssetsLibrary::getInstance().getAsset("FX_Inventory",
                                                data::PieceSource::commons().playsWithout("its inventory's sparkle"));
    if (fx_ != nullptr) {
        fx_->gotoAndStop(1);
        fx_->setHeight(layout.sparkleSide());
        fx_->setWidth(layout.sparkleSide());
    }
    hasFx_ = false;

    iconBig_ = std::make_shared<IconBig>([this](const std::string& item) { onBigCompleted(item); });
    hasIconBig_ = false;

    loadIcons();
    connections_ += inventory().hasItem->add(this, &InventoryIcons::onUpdateIcons);
    onUpdateIcons(std::string());
}

InventoryIcons::~InventoryIcons() { release(); }

void InventoryIcons::dispose() {
    if (disposed_) return;
    GameComponent::dispose();
    release();
}

void InventoryIcons::release() {
    if (disposed_) return;
    disposed_ = true;
    if (iconBig_ != nullptr) {
        iconBig_->dispose();
        iconBig_.reset();
    }
    // Only this bar's own listener: a bar built for the next scene may listen already.
    connections_.clear();
    if (iconsViewer_ != nullptr) {
        // Through its parent, not the root view: a bar may go at the end of the run, after it.
        if (auto* layer = iconsViewer_->parent()) layer->removeChild(iconsViewer_.get());
        iconsViewer_->removeChildren();
    }
    hasFx_ = false;
    hasIconBig_ = false;
    flyingItem_.clear();
    if (fx_ != nullptr) fx_->stop();
    iconsViewer_.reset();
    fx_.reset();
}

void InventoryIcons::update() {
    if (disposed_) return;
    if (hasIconBig_ && iconBig_ != nullptr) iconBig_->update();
    if (hasFx_ && fx_ != nullptr && fx_->currentFrame() == fx_->totalFrames()) {
        if (iconsViewer_ != nullptr && iconsViewer_->contains(fx_)) iconsViewer_->removeChild(fx_);
        fx_->stop();
        hasFx_ = false;
    }
}

void InventoryIcons::loadIcons() {
    // Icons are made once per place; a later scene finds them registered. Each item is
    // looked up on its own, so that one registered level asset does not stand for all.
    const auto& registry = AssetsCommon::getInstance();
    for (const auto& [id, item] : inventory().allItems()) {
        if (item != nullptr && registry.getAsset(item->name) == nullptr) createAsset(*item);
    }
}

void InventoryIcons::createAsset(const status::InventoryItem& inventoryItem) {
    if (!hasPicture(inventoryItem)) return;
    AssetsCommon::getInstance().addAsset(createIconBitmap(inventoryItem), inventoryItem.name, true);
}

std::shared_ptr<Sprite> InventoryIcons::createIconBitmap(const status::InventoryItem& item) {
    auto& library = AssetsLibrary::getInstance();
    const auto* definition = item.definition();
    const auto named = definition != nullptr ? definition->barPicture() : std::nullopt;
    if (!named) return nullptr;
    const std::string& pictureName = *named;
    // Asked again only when a library brings it now: the gap was reported already.
    if (!library.hasAsset(pictureName) && !missingPictures().insert(pictureName).second) return nullptr;
    const std::shared_ptr<MovieClip> icon =
        library.getAsset(pictureName, data::PieceSource::sceneInventory().playsWithout("some of its pictures"));
    // The library has reported the missing picture; no icon is registered, and the item
    // takes no place in the row.
    if (icon == nullptr) return nullptr;

    const auto picture = BitmapData::tryCreate(iconSize_, iconSize_, true, 0);
    if (picture == nullptr) return nullptr;

    auto sprite = std::make_shared<Sprite>();
    const std::shared_ptr<MovieClip> holder =
        library.getAsset("InventoryHolder", data::PieceSource::commons().playsWithout("its inventory's frames"));
    const auto container = holder != nullptr
                               ? std::dynamic_pointer_cast<DisplayObjectContainer>(holder->getChildByName("container"))
                               : nullptr;
    if (container != nullptr) {
        const LentClip lentHolder(holder);
        const LentClip lentIcon(icon);
        holder->setHeight(iconSize_);
        holder->setWidth(iconSize_);
        container->addChild(icon);
        sprite->addChild(holder);
        picture->draw(*sprite);
        sprite->removeChildren();
    } else {
        if (holder != nullptr) throwError("InventoryHolder has no container for the icon " + pictureName);
        // Without a holder the picture alone fills the square, centred.
        const auto bounds = icon->getBounds(icon.get());
        const double side = std::max(bounds.width, bounds.height);
        if (side > 0) {
            const double scale = iconSize_ / side;
            const Matrix fit(scale, 0, 0, scale, iconSize_ / 2.0 - scale * (bounds.x + bounds.width / 2),
                             iconSize_ / 2.0 - scale * (bounds.y + bounds.height / 2));
            picture->draw(*icon, fit);
        }
    }

    auto bitmap = std::make_shared<Bitmap>(picture, platform::display::PixelSnapping::Auto, true);
    bitmap->setX(-iconSize_ / 2.0);
    bitmap->setY(-iconSize_ / 2.0);
    sprite->addChild(bitmap);
    return sprite;
}

void InventoryIcons::onUpdateIcons(const std::string& item) {
    if (disposed_ || iconsViewer_ == nullptr) return;
    iconsViewer_->removeChildren();
    const std::vector<std::string> carried = inventory().itemsPicked();
    // A new shown pick takes the fly-in over; otherwise an item still on its way keeps
    // its place empty until it lands.
    const bool newFlight = !item.empty() && iconBig_ != nullptr && rowIcon(item) != nullptr &&
                           std::find(carried.begin(), carried.end(), item) != carried.end();
    const std::string waiting = newFlight ? item : (hasIconBig_ ? flyingItem_ : std::string());
    int place = 0;
    for (const std::string& id : carried) {
        const auto icon = rowIcon(id);
        if (icon == nullptr) continue;
        icon->setX(-place * (iconSize_ + iconSpace_));
        ++place;
        if (newFlight && id == item) {
            flyingItem_ = id;
            hasIconBig_ = true;
            iconBig_->showIcon(id, Convert::toInt32(iconsViewer_->x() + icon->x()),
                               Convert::toInt32(iconsViewer_->y()));
        } else if (id != waiting) {
            iconsViewer_->addChild(icon);
        }
    }
}

std::shared_ptr<DisplayObject> InventoryIcons::rowIcon(const std::string& id) const {
    const auto entry = inventory().getItem(id);
    if (entry == nullptr || !hasPicture(*entry) || entry->hasLogic) return nullptr;
    // Null too when its picture was missing (reported when the icon was to be made).
    return AssetsCommon::getInstance().getAsset(id);
}

void InventoryIcons::onBigCompleted(const std::string& iconName) {
    hasIconBig_ = false;
    flyingItem_.clear();
    if (disposed_ || iconsViewer_ == nullptr) return;
    auto& status = inventory();
    // Used while it flew in: it has no place in the row any more.
    if (status.getItem(iconName) == nullptr || !status.isPicked(iconName)) return;
    const auto icon = AssetsCommon::getInstance().getAsset(iconName);
    if (icon == nullptr) return;
    iconsViewer_->addChild(icon);
    if (fx_ != nullptr) {
        fx_->setX(icon->x());
        fx_->setY(icon->y());
        iconsViewer_->addChild(fx_);
        fx_->gotoAndPlay(1);
        hasFx_ = true;
    }
    sound::SoundTypesManager::getInstance()->playSound(GET_OBJECT_SOUND);
}

}  // namespace orvanta::levels
