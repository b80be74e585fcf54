#include "orvanta/levels/entities/persistent/hero/HeroView.h"

#include <algorithm>
#include <memory>
#include <string>

#include "com/kovra/bitmap/BitmapFrame.h"
#include "com/kovra/bitmap/BitmapLibrary.h"
#include "com/kovra/errors/throwError.h"
#include "orvanta/data/entity/compostView/CompostViewData.h"
#include "orvanta/data/entity/compostView/CompostViewLayerData.h"
#include "orvanta/data/entity/compostView/CompostViewsData.h"
#include "orvanta/levels/entities/persistent/hero/HeroAnimations.h"
#include "platform/core/NameLookups.h"
#include "platform/display/Bitmap.h"

namespace orvanta::levels::entities::persistent::hero {

using com::kovra::bitmap::BitmapLibrary;
using com::kovra::errors::throwError;
using orvanta::data::entity::compostView::CompostViewsData;
using platform::display::Bitmap;
using platform::display::PixelSnapping;
using platform::display::Sprite;

namespace {

constexpr const char* NORMAL_DRESS = "Normal";

}  // namespace

HeroView::HeroView() = default;

void HeroView::setHeroAnimation(const std::string& animationType, const std::string& dress, bool normalData) {
    const std::string wanted = normalData ? animationType : animationType + dress;
    if (!pieces_.empty()) dispose();
    removeChildren();
    pieces_.clear();

    const auto& registry = CompostViewsData::getInstance();
    // A dress's own animation is there or not by design; the common one is the one the
    // list must have.
    auto data = normalData ? nullptr : registry.getAnimation(wanted);
    const bool ownAnimation = data != nullptr;
    if (!data) {
        data = HeroAnimations::animations().resolve(
            animationType, [&registry](const std::string& id) { return registry.getAnimation(id); });
    }
    // A dress's own animation is drawn in plain parts; the common one wears the dress.
    if (!normalData && ownAnimation) {
        dress_.clear();
    } else {
        dress_ = dress == NORMAL_DRESS ? std::string() : "_" + dress;
    }

    hasMovieClips_ = false;
    onGlow_ = false;
    hasUpdatables_ = false;
    if (!data) {
        dispose();
        totalFrames_ = 0;
        hasUpdate_ = false;
        gotoAndStop(1);
        throwError("no data for animation " + animationType);
        return;
    }
    data_ = data;
    animation_ = ownAnimation ? wanted : animationType;

    addPieces();
    totalFrames_ = data_->frames;
    hasUpdate_ = totalFrames_ > 1;
    gotoAndStop(1);
}

bool HeroView::anyPieceThere() const {
    if (data_ == nullptr) return false;
    auto& library = BitmapLibrary::getInstance();
    return std::any_of(data_->pieces.begin(), data_->pieces.end(), [&library](const auto& piece) {
        return piece != nullptr && library.getPart(piece->assetId) != nullptr;
    });
}

std::shared_ptr<Sprite> HeroView::createBmp(const CompostViewLayerData& data) {
    auto& library = BitmapLibrary::getInstance();
    auto part = library.getPart(data.assetId + dress_);
    auto holder = borrowSprite();
    if (!part && !dress_.empty()) part = library.getPart(data.assetId);
    // A miss is told only among pieces that are there: parts lost whole (their list or
    // library) are told as such. A piece found is said only to a recorder of look-ups.
    if (part != nullptr ? platform::core::NameLookups::recording() : anyPieceThere()) {
        HeroAnimations::pieces().resolve(data.assetId, [&part](const std::string&) { return part; });
    }
    if (!part) {
        throwError("missing piece: " + data.assetId);
        holder->addChild(std::make_shared<Bitmap>(nullptr, PixelSnapping::Auto, false));
        return holder;
    }
    holder->addChild(part->designBitmap());
    return holder;
}

}  // namespace orvanta::levels::entities::persistent::hero
