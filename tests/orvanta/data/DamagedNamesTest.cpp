#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "com/kovra/errors/RejectedRecords.h"
#include "orvanta/data/DamageNotice.h"
#include "orvanta/data/ExtraData.h"
#include "orvanta/data/ExtraReferences.h"
#include "orvanta/data/FileRecords.h"
#include "orvanta/data/LevelData.h"
#include "orvanta/data/SceneAssetReferences.h"
#include "orvanta/data/SceneReferences.h"
#include "orvanta/data/inventory/InventoryData.h"
#include "orvanta/data/inventory/InventoryReferences.h"
#include "orvanta/data/menu/MenuData.h"
#include "orvanta/data/menu/MenuReferences.h"
#include "orvanta/data/sound/SoundsData.h"
#include "platform/core/ErrorHook.h"
#include "platform/core/Singletons.h"
#include "platform/io/XmlDocument.h"

namespace {
namespace PELAGRIN_TEST_FILE {

using namespace orvanta::data;
using platform::core::ErrorCapture;
using platform::io::XmlDocument;

// A pier: a lever pulled with the key (its pull sets the hero's step and dress, fires an
// achievement and plays the waves louder) opens a gate, and a buoy bobs (an animation rasterised from the
// library's clip of its name); the place's items are the key, a medal (an extra) and
// "ready", held while the key is and the gate is open (with a picture in the bar only);
// menu entries for the pier, which shows a piece of the robot, and a comic, the letter; the extras data; the scene's sound
// list; what the libraries, the rasterised animations and the animation lists hold.
// Every name leads somewhere.
std::map<std::string, std::string> cleanPier() {
    return {
        {"level",
         "<level><files><inventory>inventory</inventory></files><camera><pos x=\"1\" y=\"0\" vari=\"0\" "
         "item=\"\"/></camera><e>"
         "lever,0,0,0,Up%%Up,0,,,,###Lever_Up,3,0#0,0,0,10#0,-100,0,0/0,Down,key,0#####%"
         "Down,0,,,,###Lever_Pull,3,0####5,HeroSpeed,1/2,HeroEvent,3/pulled,AchievementsEvt,2##waves,1,0,,0.5##|"
         "gate,0,0,0,Shut%%Shut,0,,,,###Gate_Shut,3,0###0,Open,lever,Down####%Open,0,,,,###GateOpen,3,2#######|"
         "buoy,0,0,0,Bob%%Bob,0,,,,###Buoy_bmp,3,1#######"
         "</e></level>"},
        {"inventory",
         "<inventory><item name=\"key\" asset=\"keyIcon\"/><item name=\"medal\" asset=\"medalIcon\" extra=\"1\"/>"
         "<item name=\"ready\" asset=\"readyIcon\" hasLogic=\"1\" logic=\"0,1,key/1,1,gate,Open\"/></inventory>"},
        {"extras", "<extras><extra name=\"medal\" i=\"0\"/></extras>"},
        {"menu",
         "<menu><button i=\"0\" level=\"pier\" graphic=\"pierButton\" piece=\"1\"/>"
         "<button i=\"1\" level=\"letter\" graphic=\"letterButton\" comic=\"1\"/></menu>"},
        {"sounds", "<sounds><sound id=\"waves\" type=\"loop\" volume=\"0.5\"/></sounds>"},
        {"library",
         "Lever_Up Lever_Pull Gate_Shut Icon_keyIcon IconBig_keyIcon Icon_Extra_medalIcon IconBig_medalIcon "
         "pierButton pierButton_Off letterButton letterButton_Off Icon_medal IconShadow_medal Icon_readyIcon Buoy_bmp"},
        {"bitmaps", "Buoy_bmp"},
        {"animations", "GateOpen"},
    };
}

std::set<std::string> namesIn(const std::string& text) {
    std::set<std::string> names;
    std::istringstream words(text);
    for (std::string name; words >> name;) names.insert(name);
    return names;
}

platform::io::XmlNode root(const std::unique_ptr<XmlDocument>& document) {
    EXPECT_NE(document, nullptr);
    return document ? document->root() : platform::io::XmlNode();
}

// Every file read and every name checked as the game does, each file gathered by itself.
void tellAll(const std::map<std::string, std::string>& files) {
    const auto clips = namesIn(files.at("library"));
    const auto composites = namesIn(files.at("animations"));
    const auto bitmaps = namesIn(files.at("bitmaps"));
    const auto holds = [&clips](const std::string& name) { return clips.contains(name); };
    const SceneAssetReferences::Loaded loaded{
        .clip = holds,
        .animatedBitmap = [&bitmaps](const std::string& name) { return bitmaps.contains(name); },
        .composite = [&composites](const std::string& name) { return composites.contains(name); },
    };
    const auto levelDocument = XmlDocument::parse(files.at("level"));
    const auto inventoryDocument = XmlDocument::parse(files.at("inventory"));
    const auto extrasDocument = XmlDocument::parse(files.at("extras"));
    const auto menuDocument = XmlDocument::parse(files.at("menu"));
    const auto soundsDocument = XmlDocument::parse(files.at("sounds"));

    FileRecords levelRecords({.whole = "the scene pier", .role = "its level file"}, "levels/pier/lev");
    FileRecords inventoryRecords({.whole = "the scene pier", .role = "its inventory"}, "levels/pier/inventory");
    const auto level = std::make_shared<LevelData>("pier");
    level->parseData(root(levelDocument), levelRecords.rejected());
    const inventory::InventoryData items(root(inventoryDocument), inventoryRecords.rejected());
    const ExtraData extras(root(extrasDocument));
    SceneReferences::report(*level, items, inventoryRecords.file(), levelRecords.rejected());
    inventory::InventoryReferences::reportRules(items, {level}, true, inventoryRecords.rejected());
    SceneAssetReferences::reportAnimations(*level, loaded, levelRecords.rejected());
    SceneAssetReferences::reportPictures(*level, items, loaded, inventoryRecords.rejected());
    levelRecords.tell();
    inventoryRecords.tell();
    inventory::InventoryReferences::tellExtras(items, &extras, inventoryRecords.file());

    FileRecords soundRecords({.whole = "the scene pier",
                              .weight = DamageNotice::Weight::PlaysWithout,
                              .part = "its sounds",
                              .role = "the sound list"},
                             "levels/pier/soundData");
    const sound::SoundsData sounds(root(soundsDocument), soundRecords.rejected());
    soundRecords.tell();

    FileRecords menuRecords({.whole = "the game", .role = "the menu's data"}, "mainMenu/menuData");
    const menu::MenuData entries(root(menuDocument), menuRecords.rejected());
    menu::MenuReferences::report(entries, holds, menuRecords.rejected());
    menuRecords.tell();

    FileRecords extrasRecords({.whole = "the game", .role = "the extras data"}, "robotConstruction/extraData");
    ExtraReferences::report(extras, holds, extrasRecords.rejected());
    extrasRecords.tell();
}

// A name one of the game's files gives for what another holds (an entity, a state of it
// or of another, an item, an extra, a picture, an animation), a number with stray
// characters, none at all or outside its range, or a flag that is not one of its values
// (RecordValues): each is told in one line naming the file and the name. The run is
// marked (a headless run's status 3) where a scene, the game or an extra can no longer be
// reached, not where only a look or a sound is lost.
TEST(DamagedNamesTest, ANameThatLeadsNowhereIsToldInOneLineNamingTheFileAndTheName) {
    const std::string level = "the scene pier cannot be played: its level file levels/pier/lev has a damaged record (";
    const std::string inventory =
        "the scene pier cannot be played: its inventory levels/pier/inventory has a damaged record (";
    const std::string menu = "the game cannot be played: the menu's data mainMenu/menuData has a damaged record (";
    const std::string levelLook =
        "the scene pier plays without some of its pictures: its level file levels/pier/lev has a damaged record (";
    const std::string levelSound =
        "the scene pier plays without some of its sounds: its level file levels/pier/lev has a damaged record (";
    const std::string menuLook =
        "the game plays without some of its pictures: the menu's data mainMenu/menuData has a damaged record (";
    const std::string sounds =
        "the scene pier plays without some of its sounds: the sound list levels/pier/soundData has a damaged record (";
    const struct {
        std::string file;
        std::string from;
        std::string to;
        std::vector<std::string> lines;
        bool unplayable;
    } cases[] = {
        {"level", "", "", {}, false},
        {"level",
         "lever,Down##",
         "lever,Dowm##",
         {level + "entity gate in state Shut listens for Dowm of lever, which lever never comes to or sends)"},
         true},
        {"level",
         "0,Open,lever",
         "0,Opne,lever",
         {level + "entity gate in state Shut changes to Opne, a state it does not have)"},
         true},
        {"level",
         "lever,Down##",
         "levr,Down##",
         {level + "entity gate in state Shut listens to no entity: levr)"},
         true},
        {"level",
         "Down,key,0",
         "Down,kye,0",
         {level + "entity lever in state Up asks for the item kye, which the inventory levels/pier/inventory lacks)"},
         true},
        {"level", "0,-100,0", "0,-1OO,0", {level + "entity lever in state Up: \"-1OO\" is not a number)"}, true},
        // A number past the largest reads as an infinity.
        {"level", "0,-100,0", "0,-1e309,0", {level + "entity lever in state Up: \"-1e309\" is not a number)"}, true},
        // A whole number is cut from a fraction, and wraps past 32 bits.
        {"level",
         "0,-100,0",
         "0,-100.5,0",
         {level + "entity lever in state Up: \"-100.5\" is not a whole number (-2147483648 to 2147483647))"},
         true},
        {"level",
         "0,-100,0",
         "0,4294967197,0",
         {level + "entity lever in state Up: \"4294967197\" is not a whole number (-2147483648 to 2147483647))"},
         true},
        {"level", "lever,0,", "lever,1100\v,", {level + "entity lever: \"1100\\v\" is not a number)"}, true},
        // An empty or blank number is none, not the 0 its text reads as. Where an entity is
        // drawn costs a look, unless the bubble the player acts through stands by it; where
        // the view starts, a look; a sound's number, the sound.
        {"level", "gate,0,0,0", "gate,,0,0", {levelLook + "entity gate: \"\" is not a number)"}, false},
        {"level", "lever,0,0", "lever,,0", {level + "entity lever: \"\" is not a number)"}, true},
        {"level",
         "pos x=\"1\"",
         "pos x=\" \"",
         {levelLook + "a camera position of pier: \" \" is not a number)"},
         false},
        {"level",
         "waves,1,0,,0.5",
         "waves,1,0,,",
         {levelSound + "entity lever in state Down: \"\" is not a volume (0 to 1))"},
         false},
        {"level",
         "waves,1,0,,0.5",
         "waves,1,0,,-5",
         {levelSound + "entity lever in state Down: \"-5\" is not a volume (0 to 1))"},
         false},
        {"level", "waves,1,0", "waves,,0", {levelSound + "entity lever in state Down: \"\" is not a number)"}, false},
        // An event at no frame never fires.
        {"level", "5,HeroSpeed,1", "5,HeroSpeed,", {level + "entity lever in state Down: \"\" is not a number)"}, true},
        {"level",
         "5,HeroSpeed,1",
         "5,HeroSpeed, ",
         {level + "entity lever in state Down: \" \" is not a number)"},
         true},
        // Told as the loss that costs most.
        {"level",
         "gate,0,0,0,Shut%%Shut,0,,,,###Gate_Shut,3,0",
         "gate,,0,0,Shut%%Shut,0,,,,###Gate_Shut,3,",
         {level + "entity gate in state Shut: \"\" is not an animation kind (0 to 2); and 1 more)"},
         true},
        // The hero's step is read from the event's text: one that is none leaves the hero
        // as it was, a wrong speed for the rest of the scene.
        {"level",
         "5,HeroSpeed",
         "1e309,HeroSpeed",
         {level + "entity lever in state Down: \"1e309\" is not a forward step (1 to 2147483647))"},
         true},
        {"level",
         "5,HeroSpeed",
         "abc,HeroSpeed",
         {level + "entity lever in state Down: \"abc\" is not a forward step (1 to 2147483647))"},
         true},
        {"level",
         "5,HeroSpeed",
         "99999999999,HeroSpeed",
         {level + "entity lever in state Down: \"99999999999\" is not a forward step (1 to 2147483647))"},
         true},
        {"level",
         "5,HeroSpeed",
         "0,HeroSpeed",
         {level + "entity lever in state Down: \"0\" is not a forward step (1 to 2147483647))"},
         true},
        {"level",
         "2,HeroEvent",
         "2.5,HeroEvent",
         {level + "entity lever in state Down: \"2.5\" is not a whole number (-2147483648 to 2147483647))"},
         true},
        {"level", "lever,0,", "lever,\t1100\r\n,", {}, false},
        {"level",
         "Lever_Up,3,0#",
         "Lever_Up,3,0\f#",
         {level + "entity lever in state Up: \"0\\f\" is not an animation kind (0 to 2))"},
         true},
        {"level",
         "Down,key,0",
         "Down,key,0\x1b",
         {level + "entity lever in state Up: \"0\\x1b\" is not a flag (0 or 1))"},
         true},
        // A flag is "0" or "1" as written, not a text that reads as the number 1.
        {"level",
         "Down,key,0",
         "Down,key,1\x1b",
         {level + "entity lever in state Up: \"1\\x1b\" is not a flag (0 or 1))"},
         true},
        {"level",
         "Down,key,0",
         "Down,key, 1",
         {level + "entity lever in state Up: \" 1\" is not a flag (0 or 1))"},
         true},
        {"level",
         "Down,key,0",
         "Down,key,1.0",
         {level + "entity lever in state Up: \"1.0\" is not a flag (0 or 1))"},
         true},
        {"level",
         "Down,key,0",
         "Down,key,yes",
         {level + "entity lever in state Up: \"yes\" is not a flag (0 or 1))"},
         true},
        {"library",
         "Lever_Pull ",
         "",
         {level + "entity lever in state Down shows Lever_Pull, which no library holds)"},
         true},
        {"library",
         "Gate_Shut ",
         "",
         {"the scene pier plays without some of its pictures: its level file levels/pier/lev has a damaged record "
          "(entity gate in state Shut shows Gate_Shut, which no library holds)"},
         false},
        // An animation of the rasterised kind is looked for among the rasterised ones,
        // though the library holds a clip of its name (the one it is rasterised from).
        {"bitmaps",
         "Buoy_bmp",
         "",
         {"the scene pier plays without some of its pictures: its level file levels/pier/lev has a damaged record "
          "(entity buoy in state Bob shows Buoy_bmp, which no library holds)"},
         false},
        {"level",
         "GateOpen",
         "GateOpne",
         {"the scene pier plays without some of its pictures: its level file levels/pier/lev has a damaged record "
          "(entity gate in state Open shows GateOpne, which no animation list holds)"},
         false},
        {"inventory",
         "gate,Open\"",
         "gate,Opem\"",
         {inventory + "the logic of the item ready asks for gate in Opem, a state it does not have)"},
         true},
        // The glow changes no state: a rule can never find the gate in it.
        {"inventory",
         "gate,Open\"",
         "gate,ShowGlow\"",
         {inventory + "the logic of the item ready asks for gate in ShowGlow, a state it does not have)"},
         true},
        {"inventory",
         "extra=\"1\"",
         "extra=\"one\"",
         {inventory + "the item medal: \"one\" is not a flag (0 or 1); and 1 more)"},
         true},
        {"inventory",
         "asset=\"keyIcon\"",
         "asset=\"keyIcoX\"",
         {"the scene pier plays without some of its pictures: its inventory levels/pier/inventory has a damaged "
          "record (the item key has no picture Icon_keyIcoX in any library; and 1 more)"},
         false},
        // A bubble offering the medal shows "Icon_" + its asset, though the bar shows the
        // extra's own picture.
        {"level",
         "Down,key,0",
         "Down,medal,0",
         {"the scene pier plays without some of its pictures: its inventory levels/pier/inventory has a damaged "
          "record (the item medal has no picture Icon_medalIcon in any library)"},
         false},
        {"extras",
         "\"medal\"",
         "\"Medal\"",
         {"the game cannot be played without its extra medal: its inventory levels/pier/inventory has a damaged "
          "record (the extra medal is not in the extras data)",
          "the game plays without some of its pictures: the extras data robotConstruction/extraData has a damaged "
          "record (the extra Medal has no picture Icon_Medal in any library; and 1 more)"},
         true},
        {"library",
         "IconShadow_medal",
         "",
         {"the game plays without some of its pictures: the extras data robotConstruction/extraData has a damaged "
          "record (the extra medal has no picture IconShadow_medal in any library)"},
         false},
        {"menu",
         "\"pierButton\"",
         "\"pierButtOn\"",
         {menu + "the entry pier has no picture pierButtOn in any library; and 1 more)"},
         true},
        {"library",
         "pierButton_Off ",
         "",
         {"the game plays without some of its pictures: the menu's data mainMenu/menuData has a damaged record (the "
          "entry pier has no locked picture pierButton_Off in any library)"},
         false},
        {"menu", "i=\"0\"", "i=\"1st\"", {menu + "the entry pier: \"1st\" is not a number)"}, true},
        // The menu lays its entries out by their places: one far off the row, or in
        // another's place, is out of reach.
        {"menu",
         "i=\"0\"",
         "i=\"1e9\"",
         {menu + "the entry pier is in place 1e9, not one of the menu's places (0 to 1))"},
         true},
        {"menu",
         "i=\"0\"",
         "i=\"-1\"",
         {menu + "the entry pier is in place -1, not one of the menu's places (0 to 1))"},
         true},
        {"menu", "i=\"1\"", "i=\"0\"", {menu + "the entry letter is in place 0, which the entry pier holds)"}, true},
        {"menu",
         "i=\"1\"",
         "i=\"2\"",
         {menu + "the entry letter is in place 2, not one of the menu's places (0 to 1))"},
         true},
        {"menu",
         "i=\"1\"",
         "i=\"1.5\"",
         {menu + "the entry letter: \"1.5\" is not a whole number (-2147483648 to 2147483647))"},
         true},
        // Cut to 0, it would take a place nobody gave it, once told as what it is not.
        {"menu",
         "i=\"0\"",
         "i=\"0.5\"",
         {menu + "the entry pier: \"0.5\" is not a whole number (-2147483648 to 2147483647))"},
         true},
        {"sounds", "\"0.5\"", "\"0.5x\"", {sounds + "the sound waves: \"0.5x\" is not a volume (0 to 1))"}, false},
        {"sounds", "\"0.5\"", "\"\"", {sounds + "the sound waves: \"\" is not a volume (0 to 1))"}, false},
        {"sounds", "\"0.5\"", "\"1e300\"", {sounds + "the sound waves: \"1e300\" is not a volume (0 to 1))"}, false},
        // A robot piece of the extras screen is a picture.
        {"menu",
         "piece=\"1\"",
         "piece=\"\"",
         {menuLook + "the entry pier: \"\" is not a robot piece (0 to 2147483647))"},
         false},
        {"menu",
         "piece=\"1\"",
         "piece=\"-1\"",
         {menuLook + "the entry pier: \"-1\" is not a robot piece (0 to 2147483647))"},
         false},
    };
    for (const auto& [file, from, to, lines, unplayable] : cases) {
        SCOPED_TRACE(file + ": " + to);
        auto files = cleanPier();
        const auto at = files[file].find(from);
        ASSERT_NE(at, std::string::npos) << from;
        files[file].replace(at, from.size(), to);
        platform::core::Singletons::resetAll();
        ErrorCapture errors;
        tellAll(files);
        EXPECT_EQ(errors.notices(), lines);
        EXPECT_EQ(DamageNotice::toldUnplayable(), unplayable);
    }
}

}  // namespace PELAGRIN_TEST_FILE
}  // namespace
