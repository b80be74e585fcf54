#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "com/kovra/errors/RejectedRecords.h"
#include "orvanta/data/LevelData.h"
#include "orvanta/data/inventory/InventoryData.h"
#include "orvanta/data/inventory/InventoryReferences.h"
#include "platform/core/ErrorHook.h"
#include "platform/io/XmlDocument.h"

namespace {
namespace PELAGRIN_TEST_FILE {

using com::kovra::errors::RejectedRecords;
using orvanta::data::LevelData;
using orvanta::data::inventory::InventoryData;
using orvanta::data::inventory::InventoryReferences;
using platform::io::XmlDocument;

// A scene of the place with a gate in these states.
std::shared_ptr<const LevelData> sceneWithGate(const std::string& id, const std::vector<std::string>& states) {
    std::string gate = "gate,0,0,0," + states.front() + "%";
    for (const std::string& state : states) gate += "%" + state + ",0,,,,##########";
    const auto document = XmlDocument::parse("<level><files/><e>" + gate + "</e></level>");
    EXPECT_NE(document, nullptr);
    auto scene = std::make_shared<LevelData>(id);
    RejectedRecords rejected;
    scene->parseData(document->root(), rejected);
    EXPECT_TRUE(rejected.empty());
    return scene;
}

std::vector<std::string> reportsOfRule(const std::string& state,
                                       const std::vector<std::shared_ptr<const LevelData>>& scenes) {
    const auto document = XmlDocument::parse("<inventory><item name=\"ready\" hasLogic=\"1\" logic=\"1,1,gate," +
                                             state + "\"/></inventory>");
    EXPECT_NE(document, nullptr);
    platform::core::ErrorCapture errors;
    RejectedRecords rejected;
    const InventoryData inventory(document->root(), rejected);
    InventoryReferences::reportRules(inventory, scenes, true, rejected);
    return rejected.reasons();
}

// An entity of a place may be in more than one of its scenes, with other states in each:
// a rule holds when the gate is in the state asked for in any scene that has it, so a
// state any of them has is no fault, whichever scene is read last.
TEST(InventoryReferencesTest, ARulesStateIsLookedForInEverySceneThatHasTheEntity) {
    const auto quay = sceneWithGate("quay", {"Shut", "Open"});
    const auto yard = sceneWithGate("yard", {"Shut", "Ajar"});
    for (const auto& scenes : {std::vector{quay, yard}, std::vector{yard, quay}}) {
        for (const char* state : {"Open", "Ajar", "Shut", "Dispose"}) {
            EXPECT_EQ(reportsOfRule(state, scenes), std::vector<std::string>{}) << state;
        }
        EXPECT_EQ(
            reportsOfRule("Closed", scenes),
            std::vector<std::string>{"the logic of the item ready asks for gate in Closed, a state it does not have"});
    }
}

}  // namespace PELAGRIN_TEST_FILE
}  // namespace
