#pragma once

#include <string>

namespace orvanta::menu {

// The marks of one extra: collected (captured) and watched (viewed).
struct ExtraStatusData {
    std::string id;
    bool isStored = false;
    bool isViewed = false;
};

}  // namespace orvanta::menu
