#include "orvanta/data/PieceNotice.h"

#include <string>

#include "com/kovra/loader/PieceMisses.h"
#include "orvanta/data/DamageNotice.h"
#include "orvanta/data/NameResolver.h"

namespace orvanta::data {

namespace {
void tell(const std::string& kind, const std::string& name, const com::kovra::loader::PieceNeed& need) {
    const bool playsOn = need.weight == com::kovra::loader::PieceNeed::Weight::PlaysWithout;
    // A list told already as leaving something unplayable stands for every name it holds:
    // its line counts them ("; and N more"), and a look one of them loses is among them.
    if (playsOn && !need.libraries.empty() && DamageNotice::toldUnplayable(need.file)) return;
    NameResolver({.whole = need.whole,
                  .weight = playsOn ? DamageNotice::Weight::PlaysWithout : DamageNotice::Weight::CannotBePlayed,
                  .part = need.part,
                  .role = need.role},
                 need.file, kind)
        .missed(name);
}
}  // namespace

void PieceNotice::install() { com::kovra::loader::PieceMisses::install(&tell); }

}  // namespace orvanta::data
