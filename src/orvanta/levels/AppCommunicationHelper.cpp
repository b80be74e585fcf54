/*
 * Keeps the shared application state usable from anywhere: it picks the text language, answers
 * questions about the running level's entities and restores the starting values. The entity
 * lookups lock the weak reference for the length of the call, so the level's entities cannot
 * vanish midway, and they check the id before using it as an index.
 */
#include "orvanta/levels/AppCommunicationHelper.h"

#include <algorithm>
#include <array>
#include <cctype>

#include "com/kovra/errors/throwError.h"
#include "platform/core/DeviceInfo.h"

namespace orvanta::levels {
namespace {
std::string lowerCased(std::string_view text) {
    std::string lower(text);
    // The character passes through unsigned char because std::tolower is undefined for negative
    // values other than EOF.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower;
}

// The languages that have texts of their own, by their two-letter code.
constexpr std::array<std::string_view, 11> OWN_LANGUAGES{"ja", "ko", "ru", "fr", "it", "es",
                                                         "de", "ar", "ca", "nb", "pt"};
}  // namespace

void AppCommunicationHelper::localization(std::string_view value) {
    // A value shorter than two characters is allowed and ends up as "en". The comparison is
    // case-sensitive, so "FR" would too.
    const std::string code(value.substr(0, 2));
    if (std::find(OWN_LANGUAGES.begin(), OWN_LANGUAGES.end(), code) != OWN_LANGUAGES.end()) {
        language = code;
    } else if (code == "zh") {
        const std::string locale = lowerCased(platform::core::DeviceInfo::get().defaultLocale);
        // The script comes from the default locale and outranks the region: "zh-hk" with a locale
        // containing "Hans" gives "zhsp".
        if (locale.find("hans") != std::string::npos) {
            language = "zhsp";
        } else if (value.size() >= 5 && value.substr(3, 2) == "hk") {
            language = "zhhk";
        } else {
            language = "zhtw";
        }
    } else {
        language = "en";
    }
}

std::shared_ptr<entities::components::EntityComposer> AppCommunicationHelper::getEntityComposer(int entityId) {
    // A wrong id is a fault of the caller; it gets nothing rather than a stray entity.
    const auto entities = entitiesController.lock();
    if (entities == nullptr || entityId < 0 || entityId >= entities->numEntities()) return nullptr;
    return entities->entityComposer(entityId);
}

int AppCommunicationHelper::getActionForBubble(int entityId) {
    const auto entities = entitiesController.lock();
    // An id past the end returns quietly; a negative id goes on to the report below.
    if (entities != nullptr && entityId >= entities->numEntities()) return -1;
    std::optional<int> action;
    if (entities != nullptr && entityId >= 0) {
        // The lookup runs into code of the level; whatever fails there ends in the report.
        try {
            action = entities->actionForBubble(entityId);
        } catch (...) {
            action.reset();
        }
    }
    // No running level, a negative id, an empty answer and an exception all arrive here as an
    // empty optional.
    if (!action) {
        com::kovra::errors::throwError("action for bubble id: " + std::to_string(entityId));
        return -1;
    }
    return *action;
}

std::shared_ptr<const data::entity::BubbleData> AppCommunicationHelper::getBubbleData(int entityId) {
    const auto entities = entitiesController.lock();
    if (entities == nullptr || entityId < 0 || entityId >= entities->numEntities()) return nullptr;
    return entities->bubbleData(entityId);
}

void AppCommunicationHelper::reset() {
    // Zoom, hasCamera and currentState are references into AppContext, so this call resets them
    // too.
    com::kovra::core::AppContext::reset();
    entitiesController.reset();
    decodeMenuFilesAhead = nullptr;
    isIpad = false;
    isIphone = false;
    version.clear();
    language.clear();
}

}  // namespace orvanta::levels
