#pragma once

#include <string>

#include "com/kovra/loader/PieceNeed.h"

namespace com::kovra::loader {

// Where a lookup by name in the libraries tells a piece it did not find. The framework
// has no words of its own for what the player loses: the game installs the teller that
// turns a miss into the line the person running the program hears. Until it does, a miss
// is only reported by the lookup itself.
class PieceMisses {
public:
    // `kind` is what was looked up ("clip", "part", "animation"), `name` its name.
    using Teller = void (*)(const std::string& kind, const std::string& name, const PieceNeed& need);

    PieceMisses() = delete;

    // Kept until the shared state is reset.
    static void install(Teller teller);
    static void tell(const std::string& kind, const std::string& name, const PieceNeed& need);
    // Says every lookup, found or not, to the recorder of look-ups (platform::core::
    // NameLookups), with the files the name should be found in: the need's file, the
    // libraries it names and `holder`, the file of the library that held the name.
    static void lookedUp(const std::string& kind, const std::string& name, const PieceNeed& need,
                         const std::string& holder = {});
};

}  // namespace com::kovra::loader
