/*
 * Looks up the animation of each of an entity's states in the library that its type names, and
 * keeps the highest frame count. framesOf() does the lookup for one state and frames() compares
 * the results. A state without a record, a name or a stored clip counts as 0, so it can't shorten
 * or lengthen the answer.
 */
#include "orvanta/levels/entities/components/LostAnimationLength.h"

#include <algorithm>

#include "com/kovra/bitmap/AnimatedBitmapData.h"
#include "com/kovra/bitmap/BitmapLibrary.h"
#include "com/kovra/bitmap/compostView/CompostViewData.h"
#include "com/kovra/bitmap/compostView/CompostViewsData.h"
#include "com/kovra/loader/AssetsLibrary.h"
#include "orvanta/data/PieceSource.h"
#include "orvanta/data/entity/EntityData.h"
#include "orvanta/data/entity/StateData.h"
#include "platform/display/MovieClip.h"

namespace orvanta::levels::entities::components {

using data::entity::StateData;

namespace {
// The frames of the state's animation, 0 when it has none or none is there: only what is
// there is asked for, so nothing is told a second time.
int framesOf(const StateData& state) {
    // An unset name and an empty one are treated alike; past this check the optional can be
    // dereferenced.
    if (!state.animation() || state.animation()->empty()) return 0;
    const std::string& name = *state.animation();
    switch (state.animationType) {
        case StateData::COMPOST: {
            const auto animation = com::kovra::bitmap::compostView::CompostViewsData::getInstance().getAnimation(name);
            return animation != nullptr ? animation->frames : 0;
        }
        case StateData::BITMAP: {
            const auto animation = com::kovra::bitmap::BitmapLibrary::getInstance().getAnimation(name);
            return animation != nullptr ? static_cast<int>(animation->frames.size()) : 0;
        }
        case StateData::VECTOR: {
            auto& library = com::kovra::loader::AssetsLibrary::getInstance();
            if (!library.hasAsset(name)) return 0;
            const auto clip = library.getAsset(name, data::PieceSource::scene().playsWithout("some of its pictures"));
            return clip != nullptr ? clip->totalFrames() : 0;
        }
        default: return 0;
    }
}
}  // namespace

int LostAnimationLength::frames(const data::entity::EntityData& entity) {
    int longest = 0;
    for (const auto& [id, state] : entity.states()) {
        // An entity may hold a null state, which is passed over.
        if (state != nullptr) longest = std::max(longest, framesOf(*state));
    }
    // Counts the steps between frames, not the frames: 12 frames take 11 steps to the last one.
    // With nothing found, 0 - 1 is raised to 0.
    return std::max(longest - 1, 0);
}

}  // namespace orvanta::levels::entities::components
