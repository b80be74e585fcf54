#pragma once

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "orvanta/data/ExtraElementData.h"

namespace platform::io {
class XmlNode;
}

namespace orvanta::data {

// The collectable extras of "/robotConstruction/extraData", in file order.
class ExtraData {
public:
    explicit ExtraData(const platform::io::XmlNode& data);

    std::vector<std::shared_ptr<ExtraElementData>> extras;

    void parseData(const platform::io::XmlNode& data);
    // Exact name comparison.
    bool hasExtra(const std::string& id) const { return extrasByName_.contains(id); }

private:
    std::set<std::string> extrasByName_;
};

}  // namespace orvanta::data
