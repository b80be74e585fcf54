/*
 * Turns a class name into a new sound through one table of function pointers, one instantiation of
 * make for each clip class. maker looks the name up and create calls what it found, so both know
 * the same names.
 */
#include "clips/ClipClasses.h"

#include <map>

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

namespace clips {

namespace {

using Maker = ClipClasses::Maker;

// Each instantiation has the plain function type of Maker, so the table can hold it directly; the
// clip is handed out as its base, Sound.
template <class Clip>
std::shared_ptr<platform::media::Sound> make() {
    return std::make_shared<Clip>();
}

const std::map<std::string_view, Maker, std::less<>>& classes() {
    // Built on the first call and kept from then on. The keys view string literals, so they stay
    // valid; another clip class needs its include and a row here.
    static const std::map<std::string_view, Maker, std::less<>> byName = {
        {"flame3", make<flame3>},
        {"machineIdle", make<machineIdle>},
        {"machineIdle2", make<machineIdle2>},
        {"magic2", make<magic2>},
        {"mechanicMove18", make<mechanicMove18>},
        {"mechanicTurn", make<mechanicTurn>},
        {"rain2", make<rain2>},
        {"ticketAlarm", make<ticketAlarm>},
        {"waterFall2", make<waterFall2>},
        {"waterFall3", make<waterFall3>},
        {"waterFountain", make<waterFountain>},
        {"waterMove19", make<waterMove19>},
        {"waterSpray", make<waterSpray>},
        {"wind3", make<wind3>},
        {"wind4", make<wind4>},
    };
    return byName;
}

}  // namespace

ClipClasses::Maker ClipClasses::maker(std::string_view className) {
    const auto found = classes().find(className);
    return found == classes().end() ? nullptr : found->second;
}

std::shared_ptr<platform::media::Sound> ClipClasses::create(std::string_view className) {
    const Maker make = maker(className);
    // Each call makes a separate object: asking twice for "rain2" gives two sounds.
    return make == nullptr ? nullptr : make();
}

}  // namespace clips
