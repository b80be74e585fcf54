#include "orvanta/data/NeededLibrary.h"

#include <utility>

#include "com/kovra/loader/AssetsLibrary.h"

namespace orvanta::data {

using com::kovra::loader::AssetsLibrary;

void NeededLibrary::load(const std::string& id, const std::string& file, const DamageNotice::Loss& loss,
                         Callback loaded, Callback lost, bool isForState) {
    auto told = [id, file, loss, lost = std::move(lost)] {
        tellLost(id, file, loss);
        if (lost) lost();
    };
    AssetsLibrary::getInstance().loadAsset(id, file, std::move(loaded), {.isForState = isForState}, std::move(told));
}

void NeededLibrary::loadOrGoOnWithout(const std::string& id, const std::string& file, const DamageNotice::Loss& loss,
                                      Callback next, bool isForState) {
    load(id, file, loss, next, next, isForState);
}

void NeededLibrary::tellLost(const std::string& id, std::string_view file, DamageNotice::Loss loss) {
    loss.fault = DamageNotice::Fault::CannotBeLoaded;
    DamageNotice::tell(loss, file, AssetsLibrary::getInstance().failureOf(id));
}

}  // namespace orvanta::data
