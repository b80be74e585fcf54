#include "orvanta/data/NeededLibrary.h"

#include <utility>

#include "com/kovra/loader/AssetsLibrary.h"
#include "orvanta/data/DamageNotice.h"

namespace orvanta::data {

using com::kovra::loader::AssetsLibrary;

void NeededLibrary::load(const std::string& id, const std::string& file, const std::string& loss, Callback loaded,
                         Callback failed, bool isForState) {
    auto told = [id, file, loss, failed = std::move(failed)] {
        tellLost(id, file, loss);
        if (failed) failed();
    };
    AssetsLibrary::getInstance().loadAsset(id, file, std::move(loaded), isForState, true, std::move(told));
}

void NeededLibrary::tellLost(const std::string& id, std::string_view file, std::string_view loss) {
    const std::string why = AssetsLibrary::getInstance().failureOf(id);
    const std::string name = DamageNotice::fileName(file);
    DamageNotice::cannotBePlayed(
        name, std::string(loss) + " " + name + " cannot be loaded" + (why.empty() ? "" : " (" + why + ")"));
}

}  // namespace orvanta::data
