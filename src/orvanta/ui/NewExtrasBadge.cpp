/*
 * Puts a shared badge clip on a button's view and removes it again. Whether a badge is due comes
 * from a query function installed beforehand and held in file-level state, so install has to run
 * before the buttons are made. Each successful attach is meant to be paired with a detach by the
 * button that holds the returned clip.
 */
#include "orvanta/ui/NewExtrasBadge.h"

#include "com/kovra/errors/throwError.h"
#include "com/kovra/loader/AssetsLibrary.h"
#include "com/kovra/utils/MCUtils.h"
#include "orvanta/data/PieceSource.h"
#include "platform/core/Singletons.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/MovieClip.h"

namespace orvanta::ui {

namespace {
constexpr const char* BADGE = "Icon_NewExtras";

NewExtrasBadge::NewExtrasQuery hasNewExtras = nullptr;
// Initialising this constant registers the reset; after one, attach returns null until a query is
// installed again.
[[maybe_unused]] const bool resetWithSingletons = platform::core::Singletons::atReset([] { hasNewExtras = nullptr; });
}  // namespace

void NewExtrasBadge::install(NewExtrasQuery query) { hasNewExtras = query; }

std::shared_ptr<platform::display::MovieClip> NewExtrasBadge::attach(platform::display::DisplayObject* view,
                                                                     const Placement& place) {
    // The query is asked on each attach and its answer is not kept, so later progress affects only
    // buttons made afterwards.
    if (hasNewExtras == nullptr || !hasNewExtras()) return nullptr;
    auto* container = view != nullptr ? view->asContainer() : nullptr;
    if (container == nullptr) {
        com::kovra::errors::throwError("new extras badge needs a button view that holds children");
        return nullptr;
    }
    auto badge = com::kovra::loader::AssetsLibrary::getInstance().getAsset(
        BADGE, data::PieceSource::commons().playsWithout("its new extras badge"));
    if (badge == nullptr) return nullptr;
    // The clip must be a child before it is placed, because Placement is promised a badge already
    // inside the view.
    container->addChild(badge);
    place(*view, *badge);
    com::kovra::utils::MCUtils::recursivePlay(badge);
    return badge;
}

void NewExtrasBadge::detach(const std::shared_ptr<platform::display::MovieClip>& badge,
                            platform::display::DisplayObject* view) {
    if (badge == nullptr) return;
    com::kovra::utils::MCUtils::recursiveStop(badge);
    // The registry hands out one badge object: a newer button may have taken it since.
    if (view != nullptr && badge->parent() == view->asContainer()) view->asContainer()->removeChild(badge.get());
}

}  // namespace orvanta::ui
