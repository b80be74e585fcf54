/*
 * Reads the menu data, takes the index of the last button and saves it as the progress file
 * `level` in the storage folder.
 */
#include "soak/ReturningPlayer.h"

#include <memory>

#include "com/kovra/errors/RejectedRecords.h"
#include "com/kovra/utils/FileUtils.h"
#include "orvanta/data/MainData.h"
#include "orvanta/data/menu/MenuData.h"

namespace soak {

bool ReturningPlayer::prepare(const std::filesystem::path& storage) {
    using orvanta::data::MainData;
    com::kovra::errors::RejectedRecords rejected;
    const auto menu = MainData::loadMenuData(MainData::assetsPath() + "/mainMenu/menuData", rejected);
    // An empty menu has to stop here, since size() - 1 would wrap round on zero.
    if (menu == nullptr || menu->buttons.empty()) return false;
    std::error_code error;
    std::filesystem::create_directories(storage, error);
    // The index counts from zero: a menu of five buttons saves 4.
    const auto lastEntry = static_cast<std::int32_t>(menu->buttons.size() - 1);
    return com::kovra::utils::FileUtils::saveIntegerToFile((storage / "level").string(), lastEntry);
}

}  // namespace soak
