/*
 * Loads libraries through AssetsLibrary and, when one fails, tells the loss before the caller's
 * own continuation runs.
 */
#include "orvanta/data/NeededLibrary.h"

#include <utility>

#include "com/kovra/loader/AssetsLibrary.h"

namespace orvanta::data {

using com::kovra::loader::AssetsLibrary;

void NeededLibrary::load(const std::string& id, const std::string& file, const DamageNotice::Loss& loss,
                         Callback loaded, Callback lost, Keep keep) {
    // Everything is captured by value, so the callback stays valid even if it runs after load()
    // has returned. `lost` may be empty; the loss is told all the same.
    auto told = [id, file, loss, lost = std::move(lost)] {
        tellLost(id, file, loss);
        if (lost) lost();
    };
    AssetsLibrary::getInstance().loadAsset(id, file, std::move(loaded), {.isForState = keep == Keep::WithTheState},
                                           std::move(told));
}

void NeededLibrary::loadOrGoOnWithout(const std::string& id, const std::string& file, const DamageNotice::Loss& loss,
                                      Callback next, Keep keep) {
    load(id, file, loss, next, next, keep);
}

// `loss` is taken by value, so setting the fault here leaves the caller's copy as it was.
void NeededLibrary::tellLost(const std::string& id, std::string_view file, DamageNotice::Loss loss) {
    loss.fault = DamageNotice::Fault::CannotBeLoaded;
    DamageNotice::tell(loss, file, AssetsLibrary::getInstance().failureOf(id));
}

}  // namespace orvanta::data
