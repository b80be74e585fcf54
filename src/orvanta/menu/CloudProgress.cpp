/*
 * Hands the cloud storage two callbacks that fetch the level index and the extras text from
 * GameStatus.
 */
#include "orvanta/menu/CloudProgress.h"

#include "orvanta/menu/GameStatus.h"

namespace orvanta::menu {

com::kovra::gameCenter::IOSStorage::LocalProgress CloudProgress::ofGameStatus() {
    return {[] { return GameStatus::getInstance()->currentShipIdx(); },
            [] { return GameStatus::getInstance()->extrasString(); }};
}

}  // namespace orvanta::menu
