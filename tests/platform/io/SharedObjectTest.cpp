/*
 * Checks how shared objects are read from and written to .sol files, with AMF0 and AMF3 bodies.
 * The reading tests build a file by hand, write it into a fresh scratch folder and open it by name
 * through SharedObject::getLocal. The flush test goes the other way: it fills an object, writes it
 * and holds the bytes against the same hand-built header. The last test gives bytes straight to
 * SolCodec::read and needs no folder. The storage folder is shared between tests, so it has to be
 * set before each getLocal.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/core/ErrorHook.h"
#include "platform/io/AppFolders.h"
#include "platform/io/SharedObject.h"
#include "platform/io/SolCodec.h"
#include "support/TestOutput.h"

namespace {
namespace PELAGRIN_TEST_FILE {

using platform::core::ErrorCapture;
using platform::io::AmfValue;
using platform::io::AppFolders;
using platform::io::SharedObject;
using platform::io::SolCodec;

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

// Old contents are removed first, or a file left by an earlier run would be opened where a test
// expects none. The folder stays set after the test ends.
fs::path freshStorage(const std::string& name) {
    const fs::path folder = test_support::scratchFolder("SharedObjectTest") / name;
    fs::remove_all(folder);
    fs::create_directories(folder);
    AppFolders::setStorageFolder(folder);
    return folder;
}

// A file that cannot be opened gives no bytes rather than an error, so it shows up as a mismatch
// in the caller.
Bytes fileBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeFile(const fs::path& file, const Bytes& bytes) {
    std::ofstream out(file, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// A whole file around a body: the header with the name and version and the length.
Bytes solFile(const std::string& name, std::uint8_t version, const Bytes& body) {
    // The name length takes two bytes, high byte first: the 17 characters of "GameData_Kovra.io"
    // give 0x00 0x11. A name over 65535 bytes would lose its upper bits here.
    Bytes rest = {'T',
                  'C',
                  'S',
                  'O',
                  0x00,
                  0x04,
                  0x00,
                  0x00,
                  0x00,
                  0x00,
                  static_cast<std::uint8_t>(name.size() >> 8),
                  static_cast<std::uint8_t>(name.size())};
    rest.insert(rest.end(), name.begin(), name.end());
    rest.insert(rest.end(), {0x00, 0x00, 0x00, version});
    rest.insert(rest.end(), body.begin(), body.end());
    Bytes file = {0x00, 0xBF};
    // The length counts only what follows it, so `rest` must be finished first. Name "x" with a
    // five-byte body makes 12 + 1 + 4 + 5 = 22 in a file of 28 bytes.
    for (int shift = 24; shift >= 0; shift -= 8) file.push_back(static_cast<std::uint8_t>(rest.size() >> shift));
    file.insert(file.end(), rest.begin(), rest.end());
    return file;
}

// "levelsInformation" as an older release stored it: a dictionary from menu-entry name
// to a record with its status; the second record reuses the first one's traits and
// the strings "status" and the names by reference.
const Bytes LEVELS_BODY = {
    0x23, 'l',  'e',  'v',  'e',  'l',  's',  'I',  'n',  'f', 'o',  'r',
    'm',  'a',  't',  'i',  'o',  'n',  0x11, 0x07, 0x00,                   // dictionary, 3 entries
    0x06, 0x0B, 'l',  'e',  'v',  'A',  '1',                                //   "levA1"
    0x0A, 0x13, 0x01, 0x0D, 's',  't',  'a',  't',  'u',  's', 0x04, 0x01,  // {status: 1}, sealed
    0x06, 0x0B, 'l',  'e',  'v',  'B',  '1',                                //   "levB1"
    0x0A, 0x01, 0x04, 0x02,                                                 //   {status: 2}, traits 0 by reference
    0x06, 0x0B, 'l',  'e',  'v',  'C',  '1',                                //   "levC1"
    0x0A, 0x0B, 0x01, 0x04, 0x04, 0x00, 0x01,  //   {status: 0} anonymous dynamic, "status" by reference
    0x00,                                      // end of the member
    0x05, 'o',  'k',  0x03, 0x00,              // ok = true
};

// Without a storage folder there is nowhere to keep the object; the working folder is
// not taken in its place.
TEST(SharedObjectTest, NoStorageFolderGivesNoObject) {
    AppFolders::setStorageFolder({});
    std::string error;
    EXPECT_EQ(SharedObject::getLocal("GameData", &error), nullptr);
    EXPECT_EQ(error, "No storage folder for shared object \"GameData\"");
}

TEST(SharedObjectTest, ReadsLevelRecordsOfAnOlderRelease) {
    const fs::path folder = freshStorage("levels");
    writeFile(folder / "GameData_Kovra.io.sol", solFile("GameData_Kovra.io", 3, LEVELS_BODY));
    // Set up before the open, so that a fault reported during it is caught and can explain a
    // failed assertion.
    ErrorCapture capture;
    const auto object = SharedObject::getLocal("GameData_Kovra.io");
    ASSERT_TRUE(object) << (capture.empty() ? "" : capture.messages()[0]);
    EXPECT_EQ(object->name(), "GameData_Kovra.io");
    const AmfValue* levels = object->get("levelsInformation");
    ASSERT_TRUE(levels && levels->asDictionary());
    ASSERT_EQ(levels->asDictionary()->entries.size(), 3u);
    EXPECT_EQ(levels->get("levA1")->get("status")->asInt(), 1);
    // This record carries no traits of its own: its status comes out right only if the reader
    // still holds those of the record before.
    EXPECT_EQ(levels->get("levB1")->get("status")->asInt(), 2);
    EXPECT_EQ(levels->get("levC1")->get("status")->asInt(), 0);
    EXPECT_TRUE(object->get("ok")->asBool());
    EXPECT_EQ(object->get("missing"), nullptr);
    EXPECT_TRUE(capture.empty());
}

TEST(SharedObjectTest, ReadsAnAmf0Body) {
    const fs::path folder = freshStorage("amf0");
    // The row before "list" opens with the zero that ends the member "level"; the name length is
    // the 0x00 0x04 after it.
    const Bytes body = {
        0x00, 0x05, 'l',  'e',  'v',  'e', 'l',                                             // "level"
        0x03,                                                                               // object
        0x00, 0x06, 's',  't',  'a',  't', 'u',  's',  0x00, 0x3F, 0xF0, 0, 0, 0, 0, 0, 0,  // status: 1.0
        0x00, 0x04, 'n',  'a',  'm',  'e', 0x02, 0x00, 0x02, 'l',  '1',                     // name: "l1"
        0x00, 0x00, 0x09,                                                                   // object end
        0x00, 0x00, 0x04, 'l',  'i',  's', 't',                                             // "list"
        0x0A, 0x00, 0x00, 0x00, 0x02,                                                       // strict array of 2
        0x05,                                                                               //   null
        0x11, 0x04, 0x07,                                                                   //   AMF3 switch: integer 7
        0x00,
    };
    writeFile(folder / "old.sol", solFile("old", 0, body));
    const auto object = SharedObject::getLocal("old");
    ASSERT_TRUE(object);
    EXPECT_EQ(object->get("level")->get("status")->asInt(), 1);
    EXPECT_EQ(*object->get("level")->get("name")->asString(), "l1");
    ASSERT_TRUE(object->get("list")->asArray());
    EXPECT_TRUE(object->get("list")->at(0)->isNull());
    // The AMF3 part is just the two bytes after the switch; the zero behind them ends the member
    // "list" in the AMF0 body.
    EXPECT_EQ(object->get("list")->at(1)->asInt(), 7);
}

TEST(SharedObjectTest, FlushWritesTheFileThatReadsBack) {
    const fs::path folder = freshStorage("flush");
    auto object = SharedObject::getLocal("GameData_Kovra.io");
    ASSERT_TRUE(object);
    // A name without a file gives an empty object, unlike a broken file, which gives none.
    EXPECT_TRUE(object->members().empty());
    EXPECT_FALSE(fs::exists(folder / "GameData_Kovra.io.sol"));  // nothing written before a flush

    auto levels = std::make_shared<AmfValue::Dictionary>();
    levels->entries = {{AmfValue("a"), AmfValue::anonymous({{"status", AmfValue(1)}})},
                       {AmfValue("b"), AmfValue::anonymous({{"status", AmfValue(2)}})}};
    object->set("levelsInformation", AmfValue(levels));
    object->set("name", AmfValue("first"));
    object->set("name", AmfValue("second"));
    object->set("gone", AmfValue(1));
    EXPECT_TRUE(object->remove("gone"));
    ASSERT_TRUE(object->flush());

    const Bytes bytes = fileBytes(folder / "GameData_Kovra.io.sol");
    const std::string name = "GameData_Kovra.io";
    const Bytes header = solFile(name, 3, {});
    // Keeps the fixed indexes and std::equal below from reading past the end of a short file.
    ASSERT_GT(bytes.size(), header.size());
    // The first six bytes are left out because this header was built without a body and so holds a
    // smaller length.
    EXPECT_TRUE(std::equal(header.begin() + 6, header.end(), bytes.begin() + 6));
    EXPECT_EQ(bytes[0], 0x00);
    EXPECT_EQ(bytes[1], 0xBF);
    // The first byte is widened to unsigned before its shift, since 0x80 or more shifted by 24
    // would not fit an int.
    const std::uint32_t length = (std::uint32_t{bytes[2]} << 24) | (bytes[3] << 16) | (bytes[4] << 8) | bytes[5];
    EXPECT_EQ(length, bytes.size() - 6);

    const auto back = SharedObject::getLocal("GameData_Kovra.io");
    ASSERT_TRUE(back);
    EXPECT_EQ(back->members(), object->members());
    EXPECT_EQ(*back->get("name")->asString(), "second");
    EXPECT_EQ(back->get("levelsInformation")->get("b")->get("status")->asInt(), 2);
}

TEST(SharedObjectTest, BrokenFilesAndBadNamesGiveNoObject) {
    const fs::path folder = freshStorage("broken");
    const Bytes good = solFile("x", 3, {0x03, 'a', 0x04, 0x01, 0x00});
    // The unchanged file must read, or the cases below could fail for a reason other than their
    // own change.
    ASSERT_TRUE(SolCodec::read(good));

    std::vector<std::pair<const char*, Bytes>> cases;
    Bytes wrongLength = good;
    // Byte 5 is the low byte of the length: 22 becomes 23 while the file keeps its 28 bytes.
    wrongLength[5] += 1;
    cases.push_back({"length", wrongLength});
    Bytes wrongMagic = good;
    wrongMagic[1] = 0xBE;
    cases.push_back({"magic", wrongMagic});
    Bytes wrongVersion = solFile("x", 2, {});
    cases.push_back({"version", wrongVersion});
    cases.push_back({"missing member end", solFile("x", 3, {0x03, 'a', 0x04, 0x01})});
    cases.push_back({"member end not 0", solFile("x", 3, {0x03, 'a', 0x04, 0x01, 0x07})});
    cases.push_back({"bad value", solFile("x", 3, {0x03, 'a', 0x08, 0x01})});
    cases.push_back({"bad amf0 value", solFile("x", 0, {0x00, 0x01, 'a', 0x07, 0x00, 0x00, 0x00})});
    cases.push_back({"short", Bytes(good.begin(), good.begin() + 10)});
    Bytes longName = solFile("x", 3, {});
    longName[17] = 0x40;  // name length runs past the end
    cases.push_back({"name", longName});

    for (const auto& [what, bytes] : cases) {
        writeFile(folder / "x.sol", bytes);
        std::string error;
        EXPECT_EQ(SharedObject::getLocal("x", &error), nullptr) << what;
        EXPECT_FALSE(error.empty()) << what;
        EXPECT_EQ(fileBytes(folder / "x.sol"), bytes) << what;  // left for a person to look at
    }
    for (const char* name : {"", "..", "a/b", "../x", "a b", "a:b"}) {
        // One capture per name, so the count is that name's alone. With no error string passed in,
        // the refusal goes to the error hook, once.
        ErrorCapture capture;
        EXPECT_EQ(SharedObject::getLocal(name), nullptr) << name;
        EXPECT_EQ(capture.messages().size(), 1u) << name;
    }
}

TEST(SharedObjectTest, EachFaultOfAFileIsReportedWithItsPlace) {
    const Bytes good = solFile("x", 3, {0x03, 'a', 0x04, 0x01, 0x00});
    ASSERT_TRUE(SolCodec::read(good));
    // Works on a copy, so faults do not add up from case to case. In `good`, bytes 0 and 1 are the
    // magic, 2 to 5 the length, 6 to 9 the letters TCSO, 16 and 17 the name length, 18 the name,
    // and 19 to 22 three zeros and the version.
    auto changed = [&](std::size_t at, std::uint8_t to) {
        Bytes bytes = good;
        bytes[at] = to;
        return bytes;
    };
    // The header up to the name length, with an empty name and nothing after it.
    Bytes headerOnly = solFile("", 3, {});
    // Cuts the zeros and the version, leaving 18 bytes. The length drops from 16 to 12 to match,
    // so that the fault reported is the name's and not the length's.
    headerOnly.resize(headerOnly.size() - 4);
    headerOnly[5] -= 4;

    // Byte numbers in the reasons count from the start of the body, not of the file: {0x03, 'a',
    // 0x04} ends where byte 3 should be. In the last case the AMF3 value starts at byte 9 of the
    // body, behind the switch 0x11 at byte 8, and runs out at byte 1 of its own count.
    const std::vector<std::pair<Bytes, std::string>> cases = {
        {{}, "too short"},
        {Bytes(good.begin(), good.begin() + 17), "too short"},
        {changed(1, 0xBE), "not a shared object file"},
        {changed(5, static_cast<std::uint8_t>(good[5] + 1)), "length 23 does not match the file"},
        {changed(9, 'X'), "not a shared object file"},
        {headerOnly, "name runs past the end"},
        {changed(19, 0x01), "unknown header after the name"},
        {solFile("x", 2, {}), "unknown AMF version 2"},
        {solFile("x", 3, {0x03, 'a', 0x04}), "Data ends early at byte 3"},
        {solFile("x", 3, {0x03, 'a', 0x04, 0x01, 0x07}), "Member \"a\" not ended by 0"},
        {solFile("x", 0, {0x00, 0x01, 'a', 0x0A, 0x00, 0x00, 0x00, 0x01, 0x11, 0x04}),
         "In AMF3: Data ends early at byte 1 after byte 9"},
    };
    for (const auto& [bytes, reason] : cases) {
        std::string error;
        EXPECT_FALSE(SolCodec::read(bytes, &error)) << reason;
        // The whole text is compared, so new wording in the codec needs the same change here.
        EXPECT_EQ(error, "Cannot read shared object data: " + reason);
    }
}

}  // namespace PELAGRIN_TEST_FILE
}  // namespace
