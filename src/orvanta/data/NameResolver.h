#pragma once

#include <string>
#include <utility>

#include "orvanta/data/DamageNotice.h"

namespace orvanta::data {

class LevelData;

// Play looks names up that a data file gave: a scene's behaviour, the entities it acts
// on, a sound, a scene to come from, an animation, a clip. Each such look-up goes through
// one of these, which knows the file the name came from and what a miss costs, and tells
// a miss as a damaged record of that file, once a run for the file and what it costs:
// whatever kind of name it is, a name that leads nowhere is heard when play meets it.
class NameResolver {
public:
    // `loss` as DamageNotice's; a loss that plays on without a part and names none goes
    // without the thing named ("its sound creakX": the kind and the name).
    NameResolver(DamageNotice::Loss loss, std::string file, std::string kind);

    // A miss of the running scene's level file: the scene cannot be played.
    static NameResolver breaksScene(const LevelData& level, std::string kind);
    // A miss of the running scene's level file that costs it only the thing named.
    static NameResolver costsScene(const LevelData& level, std::string kind);

    // The same look-up among the names of one owner ("the entity Snake"), whom a miss
    // names after the name: "no state Appear1 of the entity Snake". What is lost is the
    // name: several owners lacking it are told once.
    NameResolver of(std::string owner) const;

    // What `lookup(name)` finds; when that is nothing, the miss is told. `needs` says what
    // asks for the name when that is not the file itself ("which LavaRoom needs").
    template <class Lookup>
    auto resolve(const std::string& name, Lookup&& lookup, const std::string& needs = {}) const {
        auto found = std::forward<Lookup>(lookup)(name);
        lookedUp(name);
        if (!found) missed(name, needs);
        return found;
    }
    // Tells that `name` leads nowhere.
    void missed(const std::string& name, const std::string& needs = {}) const;

    const std::string& file() const { return file_; }

private:
    // Says to a recorder of platform::core::NameLookups what was looked for, found or not.
    void lookedUp(const std::string& name) const;

    DamageNotice::Loss loss_;
    std::string file_;
    std::string kind_;
    std::string owner_;
};

}  // namespace orvanta::data
