#pragma once

#include <memory>
#include <string>
#include <vector>

#include "orvanta/data/DressInfo.h"

namespace orvanta::levels::entities::persistent::hero {

// The hero's looks, by the index that is the hero's status: 0 is the plain look. A dress
// is drawn either with the usual animations and dressed parts (isNormal) or with
// animations of its own. The table is the game's and never changes.
class HeroDresses {
public:
    static constexpr int DRESS_COUNT = 39;

    HeroDresses();

    // Index = status.
    const std::vector<std::shared_ptr<const data::DressInfo>>& dresses() const { return dresses_; }
    // Whether the index names a dress of the table.
    bool hasDress(int index) const { return index >= 0 && index < static_cast<int>(dresses_.size()); }

private:
    void addDress(const std::string& dress, bool isNormal);

    std::vector<std::shared_ptr<const data::DressInfo>> dresses_;
};

}  // namespace orvanta::levels::entities::persistent::hero
