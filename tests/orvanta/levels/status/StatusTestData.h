/*
 * Writes level and inventory records as text, parses them into the shared MainData and stands
 * composers on the result. Composers look their state data up in MainData::levelData, so useLevel
 * has to run before a RunningEntities is built. StatusTest clears the singleton and the shared
 * data around each test, so that nothing leaks into the next.
 */
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "com/kovra/errors/RejectedRecords.h"
#include "orvanta/data/LevelData.h"
#include "orvanta/data/MainData.h"
#include "orvanta/data/inventory/InventoryData.h"
#include "orvanta/levels/AppCommunicationHelper.h"
#include "orvanta/levels/IRunningEntities.h"
#include "orvanta/levels/entities/components/EntityComposer.h"
#include "orvanta/levels/status/InventoryStatus.h"
#include "orvanta/levels/status/LevelStatus.h"
#include "platform/io/XmlDocument.h"

// Level and inventory data built from small texts, and a running scene made of real
// composers, for the tests of the place's status.
namespace statusTest {

using orvanta::levels::entities::components::EntityComposer;

// Eleven "#"-separated fields: identity, items stored, items used, ..., completion actions.
inline std::string state(const std::string& id, const std::string& stored = "", const std::string& used = "",
                         const std::string& completion = "") {
    // Completion actions are the ninth field, hence the run of separators before them:
    // state("shut", "", "", "0,open,key,0") gives "shut,0,,,,########0,open,key,0##".
    return id + ",0,,,,#" + stored + "#" + used + "######" + completion + "##";
}

inline std::string entity(const std::string& name, const std::vector<std::string>& states) {
    // The header ends with the id of the first state, cut from its record at the first comma: a
    // Door whose first state is "shut" starts with "Door,0,0,0,shut".
    std::string record = name + ",0,0,0," + (states.empty() ? "" : states.front().substr(0, states.front().find(',')));
    // Together with the "%" put before each state, this leaves an empty field between the header
    // and the first state.
    record += "%";
    for (const auto& s : states) record += "%" + s;
    return record;
}

inline void useInventory(const std::string& items) {
    const auto document = platform::io::XmlDocument::parse("<i>" + items + "</i>");
    // A failed ASSERT leaves this function only; the caller goes on with the inventory data as it
    // was.
    ASSERT_NE(document, nullptr) << items;
    using orvanta::data::inventory::InventoryData;
    com::kovra::errors::RejectedRecords rejected;
    orvanta::data::MainData::inventoryData = std::make_shared<InventoryData>(document->root(), rejected);
}

inline void useLevel(const std::string& level, const std::vector<std::string>& entities) {
    std::string records;
    // The separator goes between records, not before the first. The text enters the XML unescaped,
    // so names and states must not contain "<" or "&".
    for (const auto& e : entities) records += (records.empty() ? "" : "|") + e;
    const auto document = platform::io::XmlDocument::parse("<l><files/><e>" + records + "</e></l>");
    ASSERT_NE(document, nullptr) << records;
    auto data = std::make_shared<orvanta::data::LevelData>(level);
    com::kovra::errors::RejectedRecords rejected;
    data->parseData(document->root(), rejected);
    orvanta::data::MainData::levelData = std::move(data);
}

// The running level's entities as the application context sees them.
class RunningEntities : public orvanta::levels::IRunningEntities {
public:
    // One composer per entity record of the running level, each in the given state.
    explicit RunningEntities(const std::vector<std::string>& states) {
        // The count comes from the states given, not from the level, so the caller passes one per
        // entity, in the level's order.
        for (std::size_t i = 0; i < states.size(); ++i) {
            auto composer = std::make_shared<EntityComposer>();
            composer->init(static_cast<int>(i));
            // Comes after init, since the lookup goes by the composer's id.
            setState(*composer, states[i]);
            composers.push_back(std::move(composer));
        }
    }

    static void setState(EntityComposer& composer, const std::string& state) {
        composer.currentState = state;
        // Needs a level in place. Both fields are set directly, so no transition of the composer
        // runs.
        composer.currentStateData = orvanta::data::MainData::levelData->getStateDataByIds(composer.id, state);
    }

    int numEntities() const override { return static_cast<int>(composers.size()); }
    std::shared_ptr<EntityComposer> entityComposer(int entityId) const override {
        // at() throws for an id out of range, a negative one included, as the cast makes it huge.
        return composers.at(static_cast<std::size_t>(entityId));
    }
    std::optional<int> actionForBubble(int /*entityId*/) const override { return std::nullopt; }
    std::shared_ptr<const orvanta::data::entity::BubbleData> bubbleData(int /*entityId*/) const override {
        return nullptr;
    }

    // Indexed by entity id. The shared pointers keep the composers alive when a test takes this
    // vector from a temporary object.
    std::vector<std::shared_ptr<EntityComposer>> composers;
};

// Everything the place's status reads, back to nothing, before and after each test.
class StatusTest : public ::testing::Test {
protected:
    StatusTest() { reset(); }
    // Runs after a derived fixture's own destructor, just as the reset in the constructor runs
    // before a derived fixture sets up its data.
    ~StatusTest() override { reset(); }

    static void reset() {
        orvanta::levels::status::LevelStatus::getInstance().clear();
        orvanta::data::MainData::levelData.reset();
        orvanta::data::MainData::inventoryData.reset();
        orvanta::levels::AppCommunicationHelper::reset();
    }

    orvanta::levels::status::InventoryStatus& inventory() {
        return *orvanta::levels::status::LevelStatus::getInstance().inventory;
    }
};

}  // namespace statusTest
