/*
 * Works through a list of names for one scope of the library, drawing one animation at a time with
 * an AnimationRasteriser. step() picks the next name that needs work, lets the rasteriser advance
 * once, and stores the record when the rasteriser is done. The library and the scope list are held
 * by reference, so both must outlive the job.
 */
#include "com/kovra/bitmap/AnimationsRasterising.h"

#include <utility>

#include "com/kovra/bitmap/AnimationRasteriser.h"
#include "com/kovra/bitmap/BitmapLibrary.h"
#include "com/kovra/errors/throwError.h"
#include "com/kovra/loader/AssetsLibrary.h"
#include "platform/display/MovieClip.h"

namespace com::kovra::bitmap {

AnimationsRasterising::AnimationsRasterising(BitmapLibrary& library, std::vector<std::string>& scope,
                                             std::vector<std::string> names, double zoom, loader::PieceNeed need)
    : library_(library), scope_(scope), names_(std::move(names)), zoom_(zoom), need_(std::move(need)) {}

AnimationsRasterising::~AnimationsRasterising() = default;

bool AnimationsRasterising::step() {
    if (done_) return true;
    if (!zoomSettled_) {
        if (zoom_ == -1) zoom_ = BitmapLibrary::defaultAnimationZoom();
        zoomSettled_ = true;
    }
    if (!rasteriser_ && !startNextName()) {
        done_ = true;
        return true;
    }
    rasteriser_->step();
    if (rasteriser_->done()) {
        std::shared_ptr<AnimatedBitmapData> record = rasteriser_->takeResult();
        // Dropped before storing, so the next step() starts on another name.
        rasteriser_.reset();
        record->name = drawing_;
        library_.store(drawing_, BitmapLibrary::Entry{std::move(record), nullptr}, scope_);
    }
    // Storing the last name ends the job in the same step. If the names left are all cached, one
    // more step finds that out.
    done_ = !rasteriser_ && next_ >= names_.size();
    return done_;
}

bool AnimationsRasterising::startNextName() {
    while (next_ < names_.size()) {
        const std::string& name = names_[next_++];
        // Checked when the name's turn comes, so a name listed twice is drawn once if its first
        // drawing gave images.
        if (library_.isCached(name)) continue;
        std::shared_ptr<platform::display::MovieClip> clip = loader::AssetsLibrary::getInstance().getAsset(name, need_);
        if (!clip) {
            errors::throwError("trying to create animated bitmap null");
            // Cached as missing: a later add tries it again.
            library_.store(name, BitmapLibrary::Entry{}, scope_);
            continue;
        }
        drawing_ = name;
        rasteriser_ = std::make_unique<AnimationRasteriser>(std::move(clip), zoom_);
        return true;
    }
    return false;
}

}  // namespace com::kovra::bitmap
