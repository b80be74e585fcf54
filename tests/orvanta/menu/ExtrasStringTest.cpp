/*
 * Checks the text form of the extras, "id,viewed" records parted by "/", in both directions.
 * Reading and writing each take a test for known ids and leave unknown ones out.
 */
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "orvanta/menu/ExtrasString.h"

namespace {
namespace PELAGRIN_TEST_FILE {

using orvanta::menu::ExtrasString;
using orvanta::menu::ExtraStatusData;

// The match is exact, so "A" and " a" count as unknown.
bool isKnown(const std::string& id) { return id == "a" || id == "b" || id == "c" || id == "it's"; }

// The read records as "id,viewed" in the map's order.
std::vector<std::string> entries(const std::map<std::string, ExtraStatusData>& extras) {
    std::vector<std::string> all;
    for (const auto& [id, record] : extras) {
        // Being listed in the text is what makes an extra stored; the flag there tells only
        // whether it was viewed.
        EXPECT_EQ(record.id, id);
        EXPECT_TRUE(record.isStored) << id;
        all.push_back(id + (record.isViewed ? ",1" : ",0"));
    }
    return all;
}

TEST(ExtrasStringTest, ReadsOneStoredRecordPerKnownId) {
    struct Case {
        std::string text;
        std::vector<std::string> read;
    };
    // Only a flag of exactly "1" means viewed, so "11" and "true" read as 0, and a third field is
    // ignored. Among duplicates a viewed record wins in either order.
    const std::vector<Case> cases{
        {"", {}},
        {"a,1/b,0", {"a,1", "b,0"}},
        {"nothing,1", {}},
        {"a,1/nothing,1/gone,0", {"a,1"}},
        {"/a,1//", {"a,1"}},
        {"a", {"a,0"}},
        {"a,", {"a,0"}},
        {"a,11/b,true/c,1,0", {"a,0", "b,0", "c,1"}},
        {"a,0/a,1/b,1/b,0", {"a,1", "b,1"}},
        {"A,1/ a,1", {}},
        {",1/,", {}},
        {"it's,1", {"it's,1"}},
    };
    for (const Case& c : cases) EXPECT_EQ(entries(ExtrasString::read(c.text, isKnown)), c.read) << c.text;
}

TEST(ExtrasStringTest, WritesStoredKnownRecordsAndReadsThemBack) {
    // The flags are stored, then viewed: b is viewed but not stored and "gone" is unknown, so only
    // a and c are written.
    const std::map<std::string, ExtraStatusData> extras{
        {"a", {"a", true, true}}, {"b", {"b", false, true}}, {"c", {"c", true, false}}, {"gone", {"gone", true, true}}};
    const std::string text = ExtrasString::write(extras, isKnown);
    EXPECT_EQ(text, "a,1/c,0");
    EXPECT_EQ(entries(ExtrasString::read(text, isKnown)), (std::vector<std::string>{"a,1", "c,0"}));
    EXPECT_EQ(ExtrasString::write({}, isKnown), "");
    EXPECT_EQ(ExtrasString::write({{"b", {"b", false, false}}}, isKnown), "");
}

}  // namespace PELAGRIN_TEST_FILE
}  // namespace
