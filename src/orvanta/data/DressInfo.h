#pragma once

#include <string>

namespace orvanta::data {

// A dress of the hero and whether it counts as the normal one.
class DressInfo {
public:
    DressInfo() = default;

    std::string dress;
    bool isNormal = false;
};

}  // namespace orvanta::data
