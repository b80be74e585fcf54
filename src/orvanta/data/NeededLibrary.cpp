#include "orvanta/data/NeededLibrary.h"

#include <set>
#include <utility>

#include "com/kovra/loader/AssetsLibrary.h"
#include "platform/core/Singletons.h"

namespace orvanta::data {

using com::kovra::loader::AssetsLibrary;

namespace {
// The files lost this run, by their tidy names.
std::set<std::string, std::less<>>& lostFiles() {
    static std::set<std::string, std::less<>> files;
    return files;
}

[[maybe_unused]] const bool resetWithSingletons = platform::core::Singletons::atReset([] { lostFiles().clear(); });
}  // namespace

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
    lostFiles().insert(DamageNotice::fileName(file));
}

bool NeededLibrary::wasLost(std::string_view file) { return lostFiles().contains(DamageNotice::fileName(file)); }

}  // namespace orvanta::data
