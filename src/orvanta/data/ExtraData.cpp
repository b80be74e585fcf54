/*
 * Reads the "extra" elements into a list in file order and a set of names for quick lookup.
 */
#include "orvanta/data/ExtraData.h"

#include "platform/core/Convert.h"
#include "platform/io/XmlDocument.h"

namespace orvanta::data {

ExtraData::ExtraData(const platform::io::XmlNode& data) { parseData(data); }

void ExtraData::parseData(const platform::io::XmlNode& data) {
    extras.clear();
    extrasByName_.clear();
    for (const auto& element : data.children("extra")) {
        auto extra = std::make_shared<ExtraElementData>(platform::core::Convert::toInt(element.attribute("i")),
                                                        element.attribute("name"));
        // Must precede the move below, which empties the pointer. A repeated name stays twice in
        // the list but once in the set.
        extrasByName_.insert(extra->name);
        extras.push_back(std::move(extra));
    }
}

}  // namespace orvanta::data
