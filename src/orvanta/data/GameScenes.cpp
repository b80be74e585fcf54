#include "orvanta/data/GameScenes.h"

#include <filesystem>
#include <system_error>

#include "orvanta/data/MainData.h"

namespace orvanta::data {

bool GameScenes::has(const std::string& name) {
    if (name.empty()) return false;
    std::error_code error;
    return std::filesystem::is_regular_file(MainData::getLevelPath(name) + "lev", error);
}

}  // namespace orvanta::data
