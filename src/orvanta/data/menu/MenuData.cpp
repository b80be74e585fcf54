#include "orvanta/data/menu/MenuData.h"

#include <algorithm>
#include <limits>
#include <map>

#include "com/kovra/errors/RejectedRecords.h"
#include "orvanta/data/RecordValues.h"
#include "platform/core/Convert.h"
#include "platform/io/XmlDocument.h"

namespace orvanta::data::menu {

using platform::core::Convert;

MenuData::MenuData(const platform::io::XmlNode& data, com::kovra::errors::RejectedRecords& rejected) {
    parseData(data, rejected);
}

std::int32_t MenuData::getIndexByName(const std::string& name) const {
    for (std::size_t n = 0; n < buttons.size(); ++n) {
        if (buttons[n]->name == name) return static_cast<std::int32_t>(n);
    }
    return -1;
}

void MenuData::parseData(const platform::io::XmlNode& data, com::kovra::errors::RejectedRecords& rejected) {
    buttons.clear();
    std::int32_t levels = 0;
    std::vector<std::string> places;
    for (const auto& element : data.children("button")) {
        places.push_back(element.attribute("i"));
        const RecordValues values(rejected, "the entry " + element.attribute("level"));
        // A piece of the robot on the extras screen, shown once the entry is completed; 0 or
        // none is no piece. The robot's own pieces are looked up as the screen opens.
        const std::int32_t piece =
            element.hasAttribute("piece")
                ? values.within(element.attribute("piece"), 0, std::numeric_limits<std::int32_t>::max(),
                                "a robot piece", RecordValues::Cost::Look)
                : 0;
        auto button = std::make_shared<MenuButtonData>(values.integer(element.attribute("i")),
                                                       element.attribute("level"), element.attribute("graphic"),
                                                       values.flag(element.attribute("comic")), piece);
        if (!button->isComic) button->idxLevel = ++levels;
        buttons.push_back(std::move(button));
    }
    reportPlaces(places, rejected);
    // The order compares with "<" only, never answering "equal": a stable sort keeps
    // entries of equal index in file order, where an unstable one may not.
    std::stable_sort(buttons.begin(), buttons.end(), sortByIndex);
}

void MenuData::reportPlaces(const std::vector<std::string>& places,
                            com::kovra::errors::RejectedRecords& rejected) const {
    const auto last = static_cast<std::int64_t>(buttons.size()) - 1;
    std::map<std::int32_t, std::string> held;
    for (std::size_t n = 0; n < buttons.size(); ++n) {
        const MenuButtonData& entry = *buttons[n];
        // A place that is no whole number is its own report.
        if (!Convert::toWholeNumber(places[n])) continue;
        const std::string where = "the entry " + entry.name + " is in place " + places[n];
        if (entry.i < 0 || entry.i > last) {
            rejected.report(where + ", not one of the menu's places (0 to " + std::to_string(last) + ")");
        } else if (const auto [taken, isNew] = held.emplace(entry.i, entry.name); !isNew) {
            rejected.report(where + ", which the entry " + taken->second + " holds");
        }
    }
}

bool MenuData::sortByIndex(const std::shared_ptr<MenuButtonData>& a, const std::shared_ptr<MenuButtonData>& b) {
    return a->i < b->i;
}

}  // namespace orvanta::data::menu
