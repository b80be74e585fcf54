#include "orvanta/sound/NamesOnLoopSounds.h"

#include "clips/flame3.h"
#include "clips/machineIdle.h"
#include "clips/machineIdle2.h"
#include "clips/magic2.h"
#include "clips/mechanicMove18.h"
#include "clips/mechanicTurn.h"
#include "clips/rain2.h"
#include "clips/ticketAlarm.h"
#include "clips/waterFall2.h"
#include "clips/waterFall3.h"
#include "clips/waterFountain.h"
#include "clips/waterMove19.h"
#include "clips/waterSpray.h"
#include "clips/wind3.h"
#include "clips/wind4.h"
#include "com/kovra/errors/throwError.h"

namespace orvanta::sound {
namespace {

template <class Clip>
std::shared_ptr<platform::media::Sound> make() {
    return std::make_shared<Clip>();
}

}  // namespace

std::unique_ptr<std::map<std::string, NamesOnLoopSounds::ClipClass>>& NamesOnLoopSounds::loopsOnLibrary() {
    static std::unique_ptr<std::map<std::string, ClipClass>> table;
    return table;
}

NamesOnLoopSounds::NamesOnLoopSounds() {
    if (loopsOnLibrary()) com::kovra::errors::throwError("instance just once");
    loopsOnLibrary() = std::make_unique<std::map<std::string, ClipClass>>(std::map<std::string, ClipClass>{
        {"machineIdle2", make<machineIdle2>},
        {"machineIdle", make<machineIdle>},
        {"magic2", make<magic2>},
        {"flame3", make<flame3>},
        {"mechanicMove18", make<mechanicMove18>},
        {"mechanicTurn", make<mechanicTurn>},
        {"wind3", make<wind3>},
        {"wind4", make<wind4>},
        {"waterFountain", make<waterFountain>},
        {"waterMove19", make<waterMove19>},
        {"waterSpray", make<waterSpray>},
        {"rain2", make<rain2>},
        {"waterFall3", make<waterFall3>},
        {"waterFall2", make<waterFall2>},
        {"ticketAlarm2", make<ticketAlarm>},
        {"ticketAlarm3", make<ticketAlarm>},
        {"ticketAlarm4", make<ticketAlarm>},
        {"ticketAlarm", make<ticketAlarm>},
    });
    com::kovra::sound::CompiledSounds::install(&isLoop);
}

NamesOnLoopSounds::ClipClass NamesOnLoopSounds::isLoop(const std::string& soundName) {
    const auto& table = loopsOnLibrary();
    if (!table) return nullptr;
    const auto found = table->find(soundName);
    return found == table->end() ? nullptr : found->second;
}

}  // namespace orvanta::sound
