#include "orvanta/menu/ExtrasString.h"

#include <vector>

#include "platform/core/Convert.h"

namespace orvanta::menu {

namespace {
constexpr std::string_view ENTRY_SEPARATOR = "/";
constexpr std::string_view FIELD_SEPARATOR = ",";
}  // namespace

std::map<std::string, ExtraStatusData> ExtrasString::read(std::string_view text, const IsKnownExtra& isKnownExtra) {
    std::map<std::string, ExtraStatusData> extras;
    for (const std::string& entry : platform::core::Convert::split(text, ENTRY_SEPARATOR)) {
        const std::vector<std::string> fields = platform::core::Convert::split(entry, FIELD_SEPARATOR);
        const std::string& id = fields.front();
        if (!isKnownExtra(id)) continue;
        const bool isViewed = fields.size() > 1 && fields[1] == "1";
        const auto [record, added] = extras.try_emplace(id, ExtraStatusData{id, true, isViewed});
        if (!added) record->second.isViewed = record->second.isViewed || isViewed;
    }
    return extras;
}

std::string ExtrasString::write(const std::map<std::string, ExtraStatusData>& extras,
                                const IsKnownExtra& isKnownExtra) {
    std::string text;
    for (const auto& [id, record] : extras) {
        if (!record.isStored || !isKnownExtra(id)) continue;
        if (!text.empty()) text += ENTRY_SEPARATOR;
        text += id;
        text += FIELD_SEPARATOR;
        text += record.isViewed ? "1" : "0";
    }
    return text;
}

}  // namespace orvanta::menu
