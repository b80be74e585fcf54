/*
 * Maps sound names to makers of compiled clips and installs the lookup as the framework's hook.
 * The constructor must run before names are found: until then the table is null and isLoop answers
 * null for every name.
 */
#include "orvanta/sound/NamesOnLoopSounds.h"

#include "clips/ClipClasses.h"
#include "com/kovra/errors/throwError.h"

namespace orvanta::sound {
// The static inside the function is created on first use, so the table does not depend on the
// order in which other statics are initialised.
std::unique_ptr<std::map<std::string, NamesOnLoopSounds::ClipClass>>& NamesOnLoopSounds::loopsOnLibrary() {
    static std::unique_ptr<std::map<std::string, ClipClass>> table;
    return table;
}

NamesOnLoopSounds::NamesOnLoopSounds() {
    if (loopsOnLibrary()) com::kovra::errors::throwError("instance just once");
    // The key is the name asked for, the maker's argument the clip: ticketAlarm2, ticketAlarm3 and
    // ticketAlarm4 all get the ticketAlarm clip.
    loopsOnLibrary() = std::make_unique<std::map<std::string, ClipClass>>(std::map<std::string, ClipClass>{
        {"machineIdle2", clips::ClipClasses::maker("machineIdle2")},
        {"machineIdle", clips::ClipClasses::maker("machineIdle")},
        {"magic2", clips::ClipClasses::maker("magic2")},
        {"flame3", clips::ClipClasses::maker("flame3")},
        {"mechanicMove18", clips::ClipClasses::maker("mechanicMove18")},
        {"mechanicTurn", clips::ClipClasses::maker("mechanicTurn")},
        {"wind3", clips::ClipClasses::maker("wind3")},
        {"wind4", clips::ClipClasses::maker("wind4")},
        {"waterFountain", clips::ClipClasses::maker("waterFountain")},
        {"waterMove19", clips::ClipClasses::maker("waterMove19")},
        {"waterSpray", clips::ClipClasses::maker("waterSpray")},
        {"rain2", clips::ClipClasses::maker("rain2")},
        {"waterFall3", clips::ClipClasses::maker("waterFall3")},
        {"waterFall2", clips::ClipClasses::maker("waterFall2")},
        {"ticketAlarm2", clips::ClipClasses::maker("ticketAlarm")},
        {"ticketAlarm3", clips::ClipClasses::maker("ticketAlarm")},
        {"ticketAlarm4", clips::ClipClasses::maker("ticketAlarm")},
        {"ticketAlarm", clips::ClipClasses::maker("ticketAlarm")},
    });
    // Installed once the table is full; isLoop is static, so the hook does not need this object to
    // stay alive.
    com::kovra::sound::CompiledSounds::install(&isLoop);
}

NamesOnLoopSounds::ClipClass NamesOnLoopSounds::isLoop(const std::string& soundName) {
    const auto& table = loopsOnLibrary();
    if (!table) return nullptr;
    const auto found = table->find(soundName);
    return found == table->end() ? nullptr : found->second;
}

}  // namespace orvanta::sound
