/*
 * Asks the caller's lookup for both pictures of each extra and reports those it does not hold as a
 * lost look.
 */
#include "orvanta/data/ExtraReferences.h"

#include "com/kovra/errors/RejectedRecords.h"
#include "orvanta/data/ExtraData.h"

namespace orvanta::data {

using com::kovra::errors::RejectedRecords;

void ExtraReferences::report(const ExtraData& extras, const Holds& holds, RejectedRecords& rejected) {
    for (const auto& extra : extras.extras) {
        if (extra == nullptr) continue;
        // An extra named "Gear" needs "Icon_Gear" and "IconShadow_Gear", and can be reported once
        // for each.
        for (const std::string& picture : {extra->foundPicture(), extra->shadowPicture()}) {
            if (!holds(picture)) {
                rejected.report("the extra " + extra->name + " has no picture " + picture + " in any library",
                                RejectedRecords::Cost::Look);
            }
        }
    }
}

}  // namespace orvanta::data
