#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "orvanta/menu/ExtraStatusData.h"

namespace orvanta::menu {

// The text form of the collected extras, as the cloud copy keeps it: one "id,1" (viewed)
// or "id,0" (not viewed) per stored extra, joined by "/", the empty text when none.
class ExtrasString {
public:
    using IsKnownExtra = std::function<bool(const std::string& id)>;

    // One stored record per known id of the text. Fields past the second are ignored;
    // an entry is viewed only when its second field is exactly "1", and an id given
    // more than once is viewed when any of its entries is. Entries whose id is not a
    // known extra (empty entries, the cloud's placeholder, ids no longer defined) are
    // skipped.
    static std::map<std::string, ExtraStatusData> read(std::string_view text, const IsKnownExtra& isKnownExtra);

    // The text of the records that are stored and whose id is a known extra, in the
    // map's order.
    static std::string write(const std::map<std::string, ExtraStatusData>& extras, const IsKnownExtra& isKnownExtra);
};

}  // namespace orvanta::menu
