/*
 * Tells a name that leads nowhere as damage to the file it came from. breaksScene and costsScene
 * fix the file and the cost, and the header's resolve() calls lookedUp for each look-up and missed
 * for a failed one, which words the notice and passes it to DamageNotice::tell.
 */
#include "orvanta/data/NameResolver.h"

#include "orvanta/data/LevelData.h"
#include "platform/core/NameLookups.h"

namespace orvanta::data {

NameResolver::NameResolver(DamageNotice::Loss loss, std::string file, std::string kind)
    : loss_(std::move(loss)), file_(std::move(file)), kind_(std::move(kind)) {}

NameResolver NameResolver::breaksScene(const LevelData& level, std::string kind) {
    return NameResolver({.whole = "the scene " + level.level, .role = "its level file"}, level.file(), std::move(kind));
}

NameResolver NameResolver::costsScene(const LevelData& level, std::string kind) {
    return NameResolver(
        {.whole = "the scene " + level.level, .weight = DamageNotice::Weight::PlaysWithout, .role = "its level file"},
        level.file(), std::move(kind));
}

NameResolver NameResolver::of(std::string owner) const {
    // A copy, so one resolver can serve several owners; a second call replaces the owner.
    NameResolver owned = *this;
    owned.owner_ = std::move(owner);
    return owned;
}

void NameResolver::lookedUp(const std::string& name) const {
    if (platform::core::NameLookups::recording()) {
        platform::core::NameLookups::record(kind_, DamageNotice::fileName(file_), name);
    }
}

void NameResolver::missed(const std::string& name, const std::string& needs) const {
    // Copied because the part filled in below belongs to this name alone and must not stick to the
    // next miss.
    DamageNotice::Loss loss = loss_;
    loss.fault = DamageNotice::Fault::HasADamagedRecord;
    // The part names no owner: a name that several owners lack is told once, naming the first.
    if (loss.weight == DamageNotice::Weight::PlaysWithout && loss.part.empty()) loss.part = "its " + kind_ + " " + name;
    // Kind "state", name "Appear1", owner "the entity Snake" and needs "LavaRoom" give "no state
    // Appear1 of the entity Snake, which LavaRoom needs".
    const std::string why = "no " + kind_ + " " + name + (owner_.empty() ? "" : " of " + owner_) +
                            (needs.empty() ? "" : ", which " + needs + " needs");
    DamageNotice::tell(loss, file_, why);
}

}  // namespace orvanta::data
