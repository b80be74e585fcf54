/*
 * Converts between the map of extras and its one-line text. Reading splits the text into entries
 * and merges repeated ids, while writing joins the records back in map order. Both ask the
 * caller's predicate which ids count, so unknown ones are dropped in either direction.
 */
#include "orvanta/menu/ExtrasString.h"

#include "com/kovra/utils/SplitViews.h"

namespace orvanta::menu {

namespace {
// Nothing is escaped, so an id must hold neither separator to survive a write and a read.
constexpr char ENTRY_SEPARATOR = '/';
constexpr char FIELD_SEPARATOR = ',';
}  // namespace

std::map<std::string, ExtraStatusData> ExtrasString::read(std::string_view text, const IsKnownExtra& isKnownExtra) {
    std::map<std::string, ExtraStatusData> extras;
    // The entries are looked at where they lie: a cloud text may hold thousands of them,
    // and only the known ones become records.
    std::string id;
    com::kovra::utils::SplitViews::each(text, ENTRY_SEPARATOR, [&](std::string_view entry) {
        const std::size_t idEnd = entry.find(FIELD_SEPARATOR);
        // Without a comma idEnd is npos and the whole entry is the id, which then reads as not
        // viewed.
        id.assign(entry.substr(0, idEnd));
        if (!isKnownExtra(id)) return;
        std::string_view viewed;
        if (idEnd != std::string_view::npos) {
            viewed = entry.substr(idEnd + 1);
            // Cuts off later fields: "a,1,x" leaves "1".
            viewed = viewed.substr(0, viewed.find(FIELD_SEPARATOR));
        }
        const bool isViewed = viewed == "1";
        const auto [record, added] = extras.try_emplace(id, ExtraStatusData{id, true, isViewed});
        // A repeat can only add the viewed mark: "a,1/a,0" stays viewed.
        if (!added) record->second.isViewed = record->second.isViewed || isViewed;
    });
    return extras;
}

std::string ExtrasString::write(const std::map<std::string, ExtraStatusData>& extras,
                                const IsKnownExtra& isKnownExtra) {
    std::string text;
    for (const auto& [id, record] : extras) {
        if (!record.isStored || !isKnownExtra(id)) continue;
        // Tests the text rather than the position, so skipped records leave no stray separator.
        if (!text.empty()) text += ENTRY_SEPARATOR;
        text += id;
        text += FIELD_SEPARATOR;
        text += record.isViewed ? "1" : "0";
    }
    return text;
}

}  // namespace orvanta::menu
