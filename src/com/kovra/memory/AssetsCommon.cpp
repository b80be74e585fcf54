/*
 * Holds shared objects in a map by id, with a side list of the ids that clearLevelAssets() erases
 * together.
 */
#include "com/kovra/memory/AssetsCommon.h"

#include <utility>

#include "com/kovra/errors/throwError.h"
#include "platform/core/Singleton.h"
#include "platform/display/DisplayObject.h"

namespace com::kovra::memory {

using platform::display::DisplayObject;

AssetsCommon& AssetsCommon::getInstance() { return *platform::core::Singleton<AssetsCommon>::instance(); }

AssetsCommon::AssetsCommon(const SingletonEnforcer* singletonEnforcer) {
    if (singletonEnforcer == nullptr) errors::throwError("this is a singleton");
}

void AssetsCommon::addAsset(std::shared_ptr<DisplayObject> asset, const std::string& id, bool level) {
    // Leaving before both writes keeps the two in step: an id enters the level list only with its
    // map entry, and so stands there once.
    if (!asset || assets_.contains(id)) return;
    assets_.emplace(id, std::move(asset));
    if (level) levelAssets_.push_back(id);
}

std::shared_ptr<DisplayObject> AssetsCommon::getAsset(const std::string& id) const {
    const auto found = assets_.find(id);
    return found == assets_.end() ? nullptr : found->second;
}

void AssetsCommon::clearLevelAssets() {
    // Erasing drops this registry's reference only; an object held elsewhere lives on.
    for (const std::string& id : levelAssets_) assets_.erase(id);
    levelAssets_.clear();
}

}  // namespace com::kovra::memory
