#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "com/kovra/errors/RejectedRecords.h"
#include "orvanta/data/LevelData.h"
#include "orvanta/data/SceneReferences.h"
#include "orvanta/data/inventory/InventoryData.h"
#include "platform/core/ErrorHook.h"
#include "platform/io/XmlDocument.h"

namespace {
namespace PELAGRIN_TEST_FILE {

using com::kovra::errors::RejectedRecords;
using orvanta::data::LevelData;
using orvanta::data::SceneReferences;
using orvanta::data::inventory::InventoryData;
using platform::core::ErrorCapture;
using platform::io::XmlDocument;

// A state record of eleven fields: the given ones, the others empty.
std::string state(const std::string& identity, const std::vector<std::pair<std::size_t, std::string>>& given) {
    std::vector<std::string> fields(11);
    fields[0] = identity + ",0,,,";
    for (const auto& [position, text] : given) fields[position - 1] = text;
    std::string record;
    for (std::size_t i = 0; i < fields.size(); ++i) record += (i == 0 ? "" : "#") + fields[i];
    return record;
}

// A door that gives the key and opens with it when the lamp is lit or flashes, or when
// the hero comes to the lamp, and goes back shut; a lamp lit by a rule that needs the key
// (another rule, without a state, chooses nothing), that uses the key up at its end and
// flashes on its third frame; a bell rung by a behaviour of its own; a camera on the key
// and one on no item. Every name leads somewhere.
std::string cleanScene() {
    const std::string door =
        "door,0,0,0,Shut%%" +
        state("Shut", {{2, "key,1,1"},
                       {6, "0,0,0,0/0,Open,key,0/1,HeroNo,,0"},
                       {7, "0,Open,lamp,Lit,key,1/0,Open,lamp,Flash/0,Open,lamp,Enter/0,Open,bell,Rung"}}) +
        "%" + state("Open", {{3, "key,0"}, {9, "0,Shut,,0/1,Dispose,key,0"}});
    const std::string lamp =
        "lamp,0,0,0,Lit%All,Lit,1,key#0/dock,,2%" + state("Lit", {{3, "key,1"}, {8, "Flash,Glow,3"}});
    const std::string bell = "bell,0,0,0,Still%%Still,0,,,Ringer,##########";
    return "<level><files/><camera><pos x=\"1\" y=\"0\" vari=\"0\" item=\"key\"/><pos x=\"2\" y=\"0\" vari=\"0\" "
           "item=\"\"/></camera><e>" +
           door + "|" + lamp + "|" + bell + "</e></level>";
}

// What the level file's gathering holds once the file is read and its names checked, as
// the scene's loading does.
std::vector<std::string> reportsOf(const std::string& scene) {
    const auto levelDocument = XmlDocument::parse(scene);
    const auto inventoryDocument = XmlDocument::parse("<inventory><item name=\"key\"/></inventory>");
    EXPECT_NE(levelDocument, nullptr) << scene;
    ErrorCapture errors;
    RejectedRecords rejected;
    LevelData level("pier");
    level.parseData(levelDocument->root(), rejected);
    RejectedRecords inventoryRecords;
    const InventoryData inventory(inventoryDocument->root(), inventoryRecords);
    SceneReferences::report(level, inventory, "levels/pier/inventory", rejected);
    EXPECT_EQ(errors.messages(), rejected.reasons()) << "every reason is a detail of the run too";
    EXPECT_TRUE(inventoryRecords.empty()) << "nothing is charged to the inventory";
    return rejected.reasons();
}

// A name the readers take without a word and that leads nowhere leaves an item never
// given or a change that never happens, and a number or a flag that is none reads as
// 0 or unset (RecordValues): each is reported as a rejected record of the level file. The
// names every entity has (leaving play, a hero's reaction to a bubble, what the hero does
// at it) and what an entity with a behaviour of its own may send are no fault
// (EntityData). The glow is a change every entity takes, but no state: it cannot be
// started in or heard.
TEST(SceneReferencesTest, ANameThatLeadsNowhereIsReportedAsARejectedRecord) {
    EXPECT_EQ(reportsOf(cleanScene()), std::vector<std::string>{});
    const std::string lacks = ", which the inventory levels/pier/inventory lacks";
    const struct {
        std::string from;
        std::string to;
        std::string report;
    } cases[] = {
        {"key,1,1", "kye,1,1", "entity door in state Shut gives the item kye" + lacks},
        {"#key,0#", "#kye,0#", "entity door in state Open uses the item kye" + lacks},
        {"0,Open,key,0", "0,Open,kye,0", "entity door in state Shut asks for the item kye" + lacks},
        {"0,Open,key,0", "0,Opne,key,0", "entity door in state Shut changes to Opne, a state it does not have"},
        {"0,Open,lamp,Lit", "0,Opne,lamp,Lit", "entity door in state Shut changes to Opne, a state it does not have"},
        {"0,Open,lamp,Lit", "0,Open,lmap,Lit", "entity door in state Shut listens to no entity: lmap"},
        {"0,Open,lamp,Lit", "0,Open,lamp,Lti",
         "entity door in state Shut listens for Lti of lamp, which lamp never comes to or sends"},
        {"lamp,Flash", "lamp,Flahs",
         "entity door in state Shut listens for Flahs of lamp, which lamp never comes to or sends"},
        {"key,1#", "kye,1#", "entity lamp in state Lit uses the item kye" + lacks},
        {"key,1,1", "key,1,2", "entity door in state Shut: \"2\" is not a flag (0 or 1)"},
        {"0,0,0,0/", "0,0,4O,0/", "entity door in state Shut: \"4O\" is not a number"},
        {"Glow,3", "Glow,3rd", "entity lamp in state Lit: \"3rd\" is not a number"},
        {"door,0,0,0", "door,0,0q,0", "entity door: \"0q\" is not a number"},
        {"x=\"2\"", "x=\"2px\"", "a camera position of pier: \"2px\" is not a number"},
        {"Lit,key,1", "Lit,kye,1", "entity door in state Shut asks for the item kye" + lacks},
        {"0,Shut,,0", "0,Shtu,,0", "entity door in state Open changes to Shtu, a state it does not have"},
        {"1,Dispose,key,0", "1,Dispose,kye,0", "entity door in state Open asks for the item kye" + lacks},
        {"door,0,0,0,Shut", "door,0,0,0,Shtu", "entity door starts in Shtu, a state it does not have"},
        {"0,Open,lamp,Lit", "0,Open,lamp,ShowGlow",
         "entity door in state Shut listens for ShowGlow of lamp, which lamp never comes to or sends"},
        {"0,Open,lamp,Lit", "0,ShowGlow,lamp,Lit", ""},
        {"0,Open,lamp,Lit", "0,HideGlow,lamp,Lit", ""},
        {"lamp,Enter", "lamp,Exit", ""},
        {"lamp,Enter", "lamp,Bubble", ""},
        {"door,0,0,0,Shut", "door,0,0,0,HideGlow", "entity door starts in HideGlow, a state it does not have"},
        {"All,Lit,1", "All,ShowGlow,1", "entity lamp starts by a rule in ShowGlow, a state it does not have"},
        {"All,Lit,1", "All,Lti,1", "entity lamp starts by a rule in Lti, a state it does not have"},
        {"key#0", "kye#0", "entity lamp has a start rule that needs the item kye" + lacks},
        {"item=\"key\"", "item=\"kye\"", "a camera position of pier names the item kye" + lacks},
    };
    for (const auto& [from, to, report] : cases) {
        std::string scene = cleanScene();
        const auto at = scene.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        scene.replace(at, from.size(), to);
        EXPECT_EQ(reportsOf(scene), report.empty() ? std::vector<std::string>{} : std::vector<std::string>{report})
            << to;
    }
}

}  // namespace PELAGRIN_TEST_FILE
}  // namespace
