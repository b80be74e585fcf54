#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "com/kovra/core/AppContext.h"
#include "orvanta/levels/IRunningEntities.h"
#include "platform/core/Singletons.h"

namespace orvanta::levels {

// The application-wide context: facts that parts of the game which do not know each
// other share. Static only; filled during the start and read everywhere.
class AppCommunicationHelper {
public:
    AppCommunicationHelper() = delete;

    static constexpr const char* MENU_STATE = "menu";
    static constexpr const char* ENTER_STATE = "enter";
    static constexpr const char* PRIZE_STATE = "robot";
    static constexpr const char* SPECIAL = "special";
    static constexpr const char* LEVEL = "level";
    static constexpr const char* COMIC = "comic";
    // The title's and the extras screen's libraries, which the screens before them decode
    // ahead.
    static constexpr const char* ENTER_STATE_LIBRARY_FILE = "/enterState/resources.swf";
    static constexpr const char* PRIZE_STATE_LIBRARY_FILE = "/robotConstruction/resources.swf";
    // The menu's library, which also holds the level popup the menu opens.
    static constexpr const char* MENU_STATE_LIBRARY_FILE = "/mainMenu/resources.swf";

    // The framework's own values (see AppContext), under the game's names.
    static inline double& zoom = com::kovra::core::AppContext::zoom;
    static inline bool& hasCamera = com::kovra::core::AppContext::hasCamera;
    // The name given with the latest state request.
    static inline std::string& currentState = com::kovra::core::AppContext::currentState;
    // The running level's entities; expired when no level runs.
    static inline std::weak_ptr<IRunningEntities> entitiesController;
    static inline bool isIpad = false;
    static inline bool isIphone = false;
    static inline std::string version;
    static inline std::string language;
    // Starts decoding the menu's files, for a scene, which leads back to the menu; the
    // menu, a floor above, installs it (see menu::GameStatus::install). None until then.
    static inline void (*decodeMenuFilesAhead)() = nullptr;

    // Chooses `language` from the device's first preferred language (lower-cased): its
    // first two characters decide; Chinese is told apart by the default locale.
    static void localization(std::string_view value);

    // The running level's entity at that index; null when no level runs, the id is out of
    // range or the entry is not an entity.
    static std::shared_ptr<entities::components::EntityComposer> getEntityComposer(int entityId);
    // -1 when the id is not below the number of entities; -1 after a report when the
    // lookup fails in any other way (no running level, no entity at that index).
    static int getActionForBubble(int entityId);
    // The bubble of the current state of the entity; null when no level runs or the id
    // names no entity.
    static std::shared_ptr<const data::entity::BubbleData> getBubbleData(int entityId);

    // Back to the values before the start (for a new run in the same process).
    static void reset();

private:
    // Each test starts from the values before the start, as a fresh process does.
    static inline const bool resetWithSingletons = platform::core::Singletons::atReset(&reset);
};

}  // namespace orvanta::levels
