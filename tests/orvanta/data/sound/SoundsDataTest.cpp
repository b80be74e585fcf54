/*
 * Builds sound sets from XML texts through one helper and checks how attributes, defaults,
 * repeated ids and nesting are read. The set is looked up by id, while its list of ids keeps what
 * the file said, repeats included.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "com/kovra/errors/RejectedRecords.h"
#include "orvanta/data/sound/SoundsData.h"
#include "platform/io/XmlDocument.h"

namespace {
namespace PELAGRIN_TEST_FILE {

using orvanta::data::sound::SoundsData;
using platform::io::XmlDocument;

// The rejected reasons are dropped here, so the tests see only what was read. The set is returned
// after the document is gone and must hold its own data.
SoundsData parsed(const std::string& text) {
    const auto document = XmlDocument::parse(text);
    EXPECT_NE(document, nullptr) << text;
    com::kovra::errors::RejectedRecords rejected;
    return SoundsData(document->root(), rejected);
}

TEST(SoundsDataTest, SoundElementsGiveTheirTypes) {
    struct Case {
        std::string attributes;
        double volume;
        bool multi;
        int loop;
    };
    // A missing or empty volume gives 0. For multi the presence of the attribute counts and not
    // its value, so even multi="0" gives true. A missing loop gives -1 but an empty one gives 0.
    const std::vector<Case> cases{
        {"volume=\"0.6\"", 0.6, false, -1},
        {"", 0, false, -1},
        {"volume=\"\" multi=\"0\"", 0, true, -1},
        {"loop=\"2500\" multi=\"\"", 0, true, 2500},
        {"loop=\"\"", 0, false, 0},
    };
    for (const auto& c : cases) {
        const SoundsData set = parsed("<s><sound id=\"door\" type=\"single\" " + c.attributes +
                                      "><file path=\"door1\"/><file path=\"door2\"/></sound></s>");
        const auto door = set.getSoundDataById("door");
        ASSERT_NE(door, nullptr) << c.attributes;
        EXPECT_EQ(door->type, SoundsData::SINGLE);
        EXPECT_EQ(door->volume, c.volume) << c.attributes;
        EXPECT_EQ(door->multi, c.multi) << c.attributes;
        EXPECT_EQ(door->loop, c.loop) << c.attributes;
        EXPECT_EQ(door->soundPaths, (std::vector<std::string>{"door1", "door2"}));
    }
}

TEST(SoundsDataTest, ASecondDefinitionReplacesTheFirstAndIsListedTwice) {
    SoundsData set = parsed(
        "<s><sound id=\"wind\" type=\"loop\"/><sound id=\"rain\"/><sound id=\"wind\" "
        "type=\"random\"/><g><sound id=\"deep\"/></g></s>");
    // The id list has one entry per element, so wind shows up twice, while the lookup gives the
    // later definition, the random one.
    EXPECT_EQ(set.sounds(), (std::vector<std::string>{"wind", "rain", "wind"}));
    EXPECT_EQ(set.getSoundDataById("wind")->type, SoundsData::RANDOM);
    // Only direct children of the root are read, so the sound inside g is not found.
    EXPECT_EQ(set.getSoundDataById("deep"), nullptr);
    const auto rain = set.getSoundDataById("rain");
    EXPECT_EQ(rain->type, "");
    EXPECT_TRUE(rain->soundPaths.empty());
    // Dispose must empty both the list and the lookup.
    set.dispose();
    EXPECT_TRUE(set.sounds().empty());
    EXPECT_EQ(set.getSoundDataById("wind"), nullptr);
}

}  // namespace PELAGRIN_TEST_FILE
}  // namespace
