/*
 * Asks the caller's `holds` about the two picture names of every entry and sends `rejected` one
 * message for each name it does not hold.
 */
#include "orvanta/data/menu/MenuReferences.h"

#include "com/kovra/errors/RejectedRecords.h"
#include "orvanta/data/menu/MenuData.h"

namespace orvanta::data::menu {

using com::kovra::errors::RejectedRecords;

void MenuReferences::report(const MenuData& menu, const Holds& holds, RejectedRecords& rejected) {
    for (const auto& entry : menu.buttons) {
        if (entry == nullptr) continue;
        const std::string where = "the entry " + entry->name + " has no ";
        if (!holds(entry->picture())) rejected.report(where + "picture " + entry->picture() + " in any library");
        // Checked apart from the picture, so an entry lacking both gives two messages.
        if (const std::string locked = entry->lockedPicture(); !holds(locked)) {
            rejected.report(where + "locked picture " + locked + " in any library", RejectedRecords::Cost::Look);
        }
    }
}

}  // namespace orvanta::data::menu
