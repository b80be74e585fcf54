#include "com/kovra/loader/PieceMisses.h"

#include "platform/core/Singletons.h"

namespace com::kovra::loader {

namespace {
PieceMisses::Teller installed = nullptr;
[[maybe_unused]] const bool resetWithSingletons = platform::core::Singletons::atReset([] { installed = nullptr; });
}  // namespace

void PieceMisses::install(Teller teller) { installed = teller; }

void PieceMisses::tell(const std::string& kind, const std::string& name, const PieceNeed& need) {
    if (installed != nullptr) installed(kind, name, need);
}

}  // namespace com::kovra::loader
