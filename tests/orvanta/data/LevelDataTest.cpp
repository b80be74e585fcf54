/*
 * Checks how level text becomes a LevelData, both from strings parsed in memory and from files in
 * a scratch folder that MainData reads. The in-memory tests share parsed(), which names its level
 * cave, so that name turns up in the expected messages. Problems show by two routes: an
 * ErrorCapture that is alive during the parse holds the messages, and a RejectedRecords holds the
 * records turned down. The application folder is state shared by the whole process, so a test that
 * changes it saves the former value first and sets it back at the end.
 */
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "com/kovra/errors/RejectedRecords.h"
#include "orvanta/data/DressInfo.h"
#include "orvanta/data/FilesData.h"
#include "orvanta/data/LevelData.h"
#include "orvanta/data/MainData.h"
#include "platform/core/ErrorHook.h"
#include "platform/io/AppFolders.h"
#include "platform/io/XmlDocument.h"
#include "support/TestOutput.h"

namespace {
namespace PELAGRIN_TEST_FILE {

using orvanta::data::DressInfo;
using orvanta::data::FilesData;
using orvanta::data::LevelData;
using orvanta::data::MainData;
using platform::core::ErrorCapture;
using platform::io::AppFolders;
using platform::io::XmlDocument;

// The ten hash signs make eleven fields, and the first field has its six items, so this state adds
// no report of a short record to the messages a test compares.
const std::string kState = "idle,0,,,,##########";

// The text must be well-formed XML: EXPECT_NE notes a failure without stopping, and the next step
// dereferences the document. The rejected records end with this call, so a caller sees problems
// only through an ErrorCapture it made beforehand.
LevelData parsed(const std::string& text) {
    LevelData level("cave");
    const auto document = XmlDocument::parse(text);
    EXPECT_NE(document, nullptr) << text;
    com::kovra::errors::RejectedRecords rejected;
    level.parseData(document->root(), rejected);
    return level;
}

TEST(LevelDataTest, LevelPathsLieInTheApplicationFolder) {
    const auto previous = AppFolders::applicationFolder();
    AppFolders::setApplicationFolder("/app");
    EXPECT_EQ(MainData::assetsPath(), "/app");
    EXPECT_EQ(MainData::getLevelPath("cave"), "/app/levels/cave/");
    // The path is already there after construction, without any parsing, so the application folder
    // has to be set before a LevelData is made.
    EXPECT_EQ(LevelData("cave").path, "/app/levels/cave/");
    AppFolders::setApplicationFolder(previous);
}

// A scene's level file has one reader, which answers the scene's records, or why it
// could not read them: the scene's loading tells the player why, the place's other
// scenes count as unread.
TEST(LevelDataTest, ASceneIsReadFromItsLevelFileOrSaysWhyNot) {
    const auto folder = test_support::scratchFolder("LevelDataReader");
    // Three folders for three outcomes: quay gets a whole file, cut gets one that breaks off
    // inside an element, and empty gets no file at all.
    for (const char* scene : {"quay", "cut", "empty"}) std::filesystem::create_directories(folder / "levels" / scene);
    std::ofstream(folder / "levels" / "quay" / "lev")
        << "<level><files><inventory>inv</inventory></files><e>post,1,2,0,"
           "idle%%" +
               kState + "</e></level>";
    std::ofstream(folder / "levels" / "cut" / "lev") << "<level><files><inventory>inv</inv";
    const auto previous = AppFolders::applicationFolder();
    AppFolders::setApplicationFolder(folder);
    ErrorCapture errors;
    com::kovra::errors::RejectedRecords rejected;

    EXPECT_EQ(LevelData("quay").file(), (folder / "levels" / "quay" / "lev").string());
    std::string why;
    const auto quay = MainData::loadLevelData("quay", rejected, &why);
    ASSERT_NE(quay, nullptr);
    EXPECT_EQ(why, "");
    ASSERT_EQ(quay->entities().size(), 1u);
    EXPECT_EQ(quay->entities()[0]->name(), "post");
    EXPECT_EQ(quay->filesData()->inventoryData, "inv");
    // The name nowhere adds a scene without even a folder. All three must end alike: false, a
    // reason, and a level whose files data is still null, so a failed read leaves nothing half
    // filled. The reason is cleared on each round, or the text of the round before would satisfy
    // the check.
    for (const char* unread : {"cut", "empty", "nowhere"}) {
        why.clear();
        LevelData level(unread);
        EXPECT_FALSE(MainData::readLevelFile(level, rejected, &why)) << unread;
        EXPECT_NE(why, "") << unread;
        EXPECT_EQ(level.filesData(), nullptr) << unread << " is left unparsed";
        EXPECT_EQ(MainData::loadLevelData(unread, rejected), nullptr) << unread;
    }
    // The same collection went through every read above, so this shows that a file that cannot be
    // read counts as no rejected record; its reason travels in the string instead.
    EXPECT_TRUE(rejected.empty());
    AppFolders::setApplicationFolder(previous);
}

TEST(LevelDataTest, DressesFilesBehaviourAndCamera) {
    ErrorCapture errors;
    const LevelData level = parsed(
        "<level><dresses>red|1,blue|0,hat</dresses><extraClass>Storm</extraClass>"
        "<files><assets>a.swf,b.swf</assets><inventory>inv</inventory><anim>anims</anim><animC></animC></files>"
        "<camera><pos x=\"10.7\" y=\"-4\" vari=\"2\" level=\"dock\"/><pos x=\"1\" item=\"key\" isKept=\"0\"/></camera>"
        "<camera><pos level=\"\" item=\"rope\" isKept=\"1\"/></camera>"
        "<e>door,0,0,0,idle%%" +
        kState + "</e></level>");
    // A fraction of a whole number is cut, and told; a number left out reads as 0, and is told.
    const std::string leftOut = "a camera position of cave: \"\" is not a number";
    // The five repeats are the numbers left out: y and vari of the second position, then x, y and
    // vari of the third. The missing level, item and isKept attributes add no message.
    EXPECT_EQ(errors.messages(),
              (std::vector<std::string>{
                  "a camera position of cave: \"10.7\" is not a whole number (-2147483648 to 2147483647)", leftOut,
                  leftOut, leftOut, leftOut, leftOut}));
    ASSERT_TRUE(level.hasDresses);
    std::vector<std::pair<std::string, bool>> dresses;
    for (const std::shared_ptr<DressInfo>& dress : level.dresses) dresses.emplace_back(dress->dress, dress->isNormal);
    // The flag after the bar decides: 1 gives true, 0 gives false, and hat, which has none, gives
    // true. The dress Normal is added behind the listed ones although the text does not name it.
    EXPECT_EQ(dresses, (std::vector<std::pair<std::string, bool>>{
                           {"red", true}, {"blue", false}, {"hat", true}, {"Normal", true}}));
    EXPECT_EQ(level.extraClass, "Storm");

    const FilesData& files = *level.filesData();
    EXPECT_EQ(files.assetsFiles, (std::vector<std::string>{"a.swf", "b.swf"}));
    EXPECT_TRUE(files.commonAssetsFiles.empty());
    // The animC element is there but empty, which gives a list of one empty string, whereas a list
    // without an element in the text stays empty. Code that walks this list has to expect the
    // empty entry.
    EXPECT_EQ(files.animationsCommons, std::vector<std::string>{""});
    EXPECT_EQ(files.inventoryData, "inv");
    EXPECT_EQ(files.animations, "anims");
    EXPECT_EQ(files.soundCommons, "");

    // Two camera elements feed one list in file order: two positions from the first and one from
    // the second.
    ASSERT_EQ(level.cameraData.size(), 3u);
    const auto& dock = *level.cameraData[0];
    EXPECT_EQ(dock.x, 10);
    EXPECT_EQ(dock.y, -4);
    EXPECT_EQ(dock.cameraVariation, 2);
    EXPECT_EQ(dock.level, "dock");
    EXPECT_FALSE(dock.item.has_value());
    EXPECT_FALSE(dock.isKept);
    const auto& key = *level.cameraData[1];
    EXPECT_FALSE(key.level.has_value());
    EXPECT_EQ(key.item, "key");
    EXPECT_FALSE(key.isKept);
    EXPECT_EQ(key.y, 0);
    // An attribute that is present but empty is a value, the empty string; the second position has
    // no level attribute and so holds no value.
    EXPECT_EQ(level.cameraData[2]->level, "");
    EXPECT_TRUE(level.cameraData[2]->isKept);
}

TEST(LevelDataTest, EntitiesSoundsAndAnimationsInRecordOrder) {
    ErrorCapture errors;
    const std::string lamp = "lamp,0,0,0,on%%on,0,,,,###lampOn,1,1#######";
    // The sounds sit at three depths and include a repeated id, an empty id and a missing one, to
    // show that the search covers the whole tree and keeps a and b once each.
    const LevelData level =
        parsed("<l><files/><e>door,0,0,0,idle%%" + kState + "|" + lamp + "|door,5,0,0,idle%%" + kState +
               "</e><x><sound id=\"a\"/><y><sound id=\"b\"/></y></x>"
               "<sound id=\"a\"/><sound id=\"\"/><sound/></l>");
    EXPECT_TRUE(errors.empty());
    ASSERT_EQ(level.entities().size(), 3u);
    for (std::size_t n = 0; n < 3; ++n) EXPECT_EQ(level.entities()[n]->id, static_cast<int>(n));
    // Ids are positions in the record list. Two records are called door, at 0 and 2, and the later
    // one wins the name. An unknown name gives 0, which is also the id of the first entity, so the
    // answer alone does not prove that the name exists.
    EXPECT_EQ(level.getIdByName("door"), 2);
    EXPECT_EQ(level.getIdByName("lamp"), 1);
    EXPECT_EQ(level.getIdByName("nobody"), 0);
    EXPECT_EQ(level.bitmapAnimations, std::vector<std::string>{"lampOn"});
    EXPECT_EQ(level.soundsIdsToLoad, (std::vector<std::string>{"a", "b"}));
    EXPECT_NE(level.getStateDataByIds(1, "on"), nullptr);
    EXPECT_EQ(level.getStateDataByIds(1, "off"), nullptr);
    // Ids run from 0 to 2 here, so 3 and -1 fall just outside either end and give null, as an
    // unknown state does.
    EXPECT_EQ(level.getStateDataByIds(3, "on"), nullptr);
    EXPECT_EQ(level.getStateDataByIds(-1, "on"), nullptr);
    EXPECT_FALSE(level.hasDresses);
    EXPECT_TRUE(level.dresses.empty());
    EXPECT_FALSE(level.extraClass.has_value());
}

TEST(LevelDataTest, AMisshapenLevelFileIsReportedAndReadAsFarAsItGoes) {
    struct Case {
        std::string text;
        std::string report;
        std::size_t entities;
    };
    const std::vector<Case> cases{
        {"<l><e>door,0,0,0,idle</e></l>", "level file without files: cave", 1},
        {"<l><files/><sound id=\"s\"/></l>", "level file without entities: cave", 0},
        {"<l><files/><e>a,0,0,0,x||b,0,0,0,x|</e></l>", "empty entity record in level cave", 2},
        {"<l><files/><e></e></l>", "empty entity record in level cave", 0},
    };
    for (const auto& c : cases) {
        // A new capture for each case keeps a report from an earlier one from satisfying this
        // check.
        ErrorCapture errors;
        const LevelData level = parsed(c.text);
        EXPECT_TRUE(errors.contains(c.report)) << c.text;
        EXPECT_EQ(level.entities().size(), c.entities) << c.text;
        ASSERT_NE(level.filesData(), nullptr) << c.text;
        EXPECT_TRUE(level.filesData()->assetsFiles.empty()) << c.text;
    }
    const LevelData skipped = parsed("<l><files/><e>a,0,0,0,x||b,0,0,0,x|</e></l>");
    // An empty record takes no id: b is the third piece of the text but gets 1, not 2.
    EXPECT_EQ(skipped.getIdByName("b"), 1);
    ErrorCapture errors;
    // Sounds are still gathered when the level has no entity element.
    EXPECT_EQ(parsed("<l><files/><sound id=\"s\"/></l>").soundsIdsToLoad, std::vector<std::string>{"s"});
}

}  // namespace PELAGRIN_TEST_FILE
}  // namespace
