/*
 * Checks how ground files are decoded and how the ground and collider queries answer. Amf3Bytes
 * and storedZlib() build files byte by byte, which go through readGroundBytes(); line() and
 * ground() build values in memory, which go straight to setCurrentGroundData(). Colliders are laid
 * and cleared apart from the ground, and readGround() forgets them with the old scene. Most tests
 * use a terrain of their own, while the file tests share the singleton and the global scene, which
 * their fixture saves and puts back.
 */
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "orvanta/data/LevelData.h"
#include "orvanta/data/MainData.h"
#include "orvanta/levels/background/TerrainData.h"
#include "platform/core/ErrorHook.h"
#include "platform/io/AmfValue.h"
#include "platform/io/AppFolders.h"
#include "platform/io/ZlibCodec.h"
#include "support/TestOutput.h"

namespace {
namespace PELAGRIN_TEST_FILE {

using orvanta::data::LevelData;
using orvanta::data::MainData;
using orvanta::levels::background::TerrainData;
using platform::core::ErrorCapture;
using platform::io::AmfValue;
using platform::io::ZlibCodec;

using Bytes = std::vector<std::uint8_t>;

// AMF3 written byte by byte, so that the ground reader is checked against the format
// and not only against our own encoder. Strings and traits are always written inline.
class Amf3Bytes {
public:
    const Bytes& bytes() const { return bytes_; }

    Amf3Bytes& raw(std::initializer_list<std::uint8_t> bytes) {
        bytes_.insert(bytes_.end(), bytes);
        return *this;
    }
    // A variable-length 29-bit unsigned integer: 7 bits a byte with a continuation bit,
    // and all 8 bits of a fourth byte.
    Amf3Bytes& u29(std::uint32_t v) {
        // 300 needs two bytes: 300 >> 7 is 2, which becomes 0x82 with the continuation bit, and
        // the low seven bits are 0x2C.
        if (v < 0x80) return raw({low(v)});
        if (v < 0x4000) return raw({low(v >> 7 | 0x80), low(v & 0x7F)});
        if (v < 0x200000) return raw({low(v >> 14 | 0x80), low(v >> 7 | 0x80), low(v & 0x7F)});
        // The shifts are 22, 15 and 8 instead of multiples of 7 because the last byte carries
        // eight bits. No continuation bit fits there, so four bytes are the most a value takes.
        return raw({low(v >> 22 | 0x80), low(v >> 15 | 0x80), low(v >> 8 | 0x80), low(v)});
    }
    // A string without marker: a member name.
    Amf3Bytes& name(const std::string& text) {
        // The low bit set means the text follows inline, so the length moves up one bit: "x" is
        // written as 0x03 and the letter.
        u29(static_cast<std::uint32_t>(text.size()) << 1 | 1);
        bytes_.insert(bytes_.end(), text.begin(), text.end());
        return *this;
    }
    Amf3Bytes& null() { return raw({0x01}); }
    // Negative values are kept as 29-bit two's complement: -3 becomes 0x1FFFFFFD, written FF FF FF
    // FD. Values that do not fit in 29 bits lose their upper bits, so those belong in number().
    Amf3Bytes& integer(std::int32_t value) {
        raw({0x04});
        return u29(static_cast<std::uint32_t>(value) & 0x1FFFFFFF);
    }
    Amf3Bytes& number(double value) {
        std::uint64_t bits = 0;
        std::memcpy(&bits, &value, sizeof bits);
        raw({0x05});
        // The format wants the most significant byte first, and taking it out by shifts gives that
        // order on any machine.
        for (int shift = 56; shift >= 0; shift -= 8) bytes_.push_back(static_cast<std::uint8_t>(bits >> shift));
        return *this;
    }
    Amf3Bytes& text(const std::string& value) {
        raw({0x06});
        return name(value);
    }
    // An anonymous dynamic object: its members follow as name() and a value, then end().
    Amf3Bytes& object() { return raw({0x0A, 0x0B, 0x01}); }
    // An empty name closes an object's members, which is why no member can have an empty name.
    Amf3Bytes& end() { return raw({0x01}); }
    // A dense array of `count` values, which follow.
    Amf3Bytes& array(std::uint32_t count) {
        raw({0x09});
        u29(count << 1 | 1);
        // An array's named members come before its dense values; the empty name says that there
        // are none.
        return end();
    }
    // A dictionary of `count` entries, each a key and a value, which follow.
    Amf3Bytes& dictionary(std::uint32_t count) {
        raw({0x11});
        u29(count << 1 | 1);
        // The last byte is the flag for weak keys, switched off.
        return raw({0x00});
    }
    // Both coordinates are written as doubles even when whole, so a test that needs an integer
    // coordinate has to write the object out itself.
    Amf3Bytes& point(double x, double y) { return object().name("x").number(x).name("y").number(y).end(); }

private:
    static std::uint8_t low(std::uint32_t value) { return static_cast<std::uint8_t>(value); }

    Bytes bytes_;
};

// A zlib stream of stored (uncompressed) deflate blocks, built by hand.
Bytes storedZlib(const Bytes& data) {
    Bytes out{0x78, 0x01};
    std::size_t at = 0;
    // The body runs once even for empty data, since a stream needs a final block to be complete.
    do {
        // A stored block gives its length in 16 bits, so longer data is split: 70000 bytes make a
        // block of 65535 and a last one of 4465.
        const std::size_t length = std::min<std::size_t>(data.size() - at, 0xFFFF);
        const bool last = at + length == data.size();
        out.push_back(last ? 0x01 : 0x00);
        out.push_back(static_cast<std::uint8_t>(length));
        out.push_back(static_cast<std::uint8_t>(length >> 8));
        // The length is repeated with its bits inverted, low byte first as above; a reader refuses
        // the block if the two do not match.
        out.push_back(static_cast<std::uint8_t>(~length));
        out.push_back(static_cast<std::uint8_t>(~length >> 8));
        out.insert(out.end(), data.begin() + static_cast<std::ptrdiff_t>(at),
                   data.begin() + static_cast<std::ptrdiff_t>(at + length));
        at += length;
    } while (at < data.size());
    // The Adler-32 check of the uncompressed data. The single byte 0x01 makes both sums 2 and the
    // check 0x00020002.
    std::uint32_t a = 1;
    std::uint32_t b = 0;
    for (const std::uint8_t byte : data) {
        a = (a + byte) % 65521;
        b = (b + a) % 65521;
    }
    const std::uint32_t adler = b << 16 | a;
    // Unlike the block lengths, the check is written with its high byte first.
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(adler >> shift));
    return out;
}

// Three lines: a floor with integer keys (one of them written as a double, as large
// integers are), no line 1, and a wall keyed by decimal text whose second point carries
// an angle. Only line 0 has a centre.
Bytes groundFixture() {
    Amf3Bytes amf;
    amf.object().name("ground").array(3);
    amf.dictionary(4)
        .integer(10)
        .point(10, 600)
        .integer(11)
        .point(11, 600.5)
        .integer(-3)
        .point(-3, 610)
        .number(12)
        .point(12, 601);
    amf.null();
    amf.dictionary(2)
        .text("250")
        .point(1250, 250)
        .text("251")
        .object()
        .name("x")
        .number(1250.25)
        .name("y")
        .integer(251)
        .name("angle")
        .integer(90)
        .end();
    amf.name("center").array(2).point(0, 0).null();
    // One type for each line, including the null one, whose type 0 is still read back as ANGLE.
    amf.name("type").array(3).integer(1).integer(0).integer(2);
    amf.end();
    return amf.bytes();
}

// An object of the given members, each name followed by its value's bytes.
Bytes groundObject(const std::vector<std::pair<std::string, Bytes>>& members) {
    // Joins ready-made bytes without checking them, so a case can leave a member out or give it a
    // value of the wrong kind.
    Amf3Bytes amf;
    amf.object();
    Bytes out = amf.bytes();
    for (const auto& [name, value] : members) {
        Amf3Bytes member;
        member.name(name);
        out.insert(out.end(), member.bytes().begin(), member.bytes().end());
        out.insert(out.end(), value.begin(), value.end());
    }
    out.push_back(0x01);
    return out;
}

// Returns a copy, because the builder in a chained call is a temporary that is gone after the
// statement.
Bytes valueBytes(const Amf3Bytes& amf) { return amf.bytes(); }

void expectFixtureRead(const TerrainData& terrain) {
    // A fatal failure leaves only this helper and the calling test goes on, but the lookups
    // further down are not reached with points that are not there.
    ASSERT_EQ(terrain.numGrounds(), 3);
    const struct {
        int ground, position;
        double x, y;
    } points[] = {{0, 10, 10, 600}, {0, 11, 11, 600.5},  {0, -3, -3, 610},
                  {0, 12, 12, 601}, {2, 250, 1250, 250}, {2, 251, 1250.25, 251}};
    for (const auto& expected : points) {
        const TerrainData::GroundPoint* point = terrain.getGroundPosition(expected.ground, expected.position);
        ASSERT_NE(point, nullptr) << expected.ground << "/" << expected.position;
        EXPECT_DOUBLE_EQ(point->x, expected.x);
        EXPECT_DOUBLE_EQ(point->y, expected.y);
    }
    EXPECT_FALSE(terrain.getGroundPosition(0, 10)->angle.has_value());
    EXPECT_EQ(terrain.getGroundPosition(2, 251)->angle, 90.0);
    // In turn: a key missing from a line, a null line, a key that only another line has, and line
    // numbers past the end and below zero.
    const std::vector<std::pair<int, int>> missing = {{0, 13}, {1, 10}, {2, 10}, {3, 250}, {-1, 0}};
    for (const auto& [ground, position] : missing) {
        EXPECT_EQ(terrain.getGroundPosition(ground, position), nullptr) << ground << "/" << position;
    }
    EXPECT_EQ(terrain.getType(0), TerrainData::HORIZONTAL);
    EXPECT_EQ(terrain.getType(1), TerrainData::ANGLE);
    EXPECT_EQ(terrain.getType(2), TerrainData::VERTICAL);
    EXPECT_EQ(terrain.getType(3), -1);
    EXPECT_EQ(terrain.getType(-1), -1);
    ASSERT_NE(terrain.getCenterPosition(0), nullptr);
    // The centre lies at 0, so a centre that exists must be told from one that does not by the
    // pointer and not by its coordinates.
    EXPECT_EQ(terrain.getCenterPosition(0)->x, 0);
    EXPECT_EQ(terrain.getCenterPosition(1), nullptr);
    EXPECT_EQ(terrain.getCenterPosition(2), nullptr);
}

void expectNoGround(const TerrainData& terrain) {
    EXPECT_EQ(terrain.numGrounds(), 0);
    EXPECT_EQ(terrain.getGroundPosition(0, 10), nullptr);
    EXPECT_EQ(terrain.getCenterPosition(0), nullptr);
    EXPECT_EQ(terrain.getType(0), -1);
    EXPECT_EQ(terrain.closestGroundByPosition(10, 600), 0);
}

// A terrain of its own for each test; the construction without token is reported.
struct Terrain {
    // The capture lives only as long as this constructor and takes the notice about the missing
    // token. A capture a test has opened earlier therefore stays empty.
    Terrain() {
        ErrorCapture singletonNotice;
        terrain = std::make_unique<TerrainData>(nullptr);
    }
    TerrainData* operator->() { return terrain.get(); }
    TerrainData& operator*() { return *terrain; }
    std::unique_ptr<TerrainData> terrain;
};

TEST(TerrainDataTest, ConstructionWithoutTheTokenIsReportedAndStillWorks) {
    ErrorCapture errors;
    TerrainData terrain(nullptr);
    EXPECT_EQ(errors.messages(), std::vector<std::string>{"Singleton error"});
    terrain.setCollider(0, 1, 2, 3, 3);
    EXPECT_EQ(terrain.getColliderGroundOnPosition(0, 1), 3);
}

TEST(TerrainDataTest, ReadsAHandWrittenFileWithBothKeyForms) {
    const Bytes amf = groundFixture();
    // The same content in both forms: the stored one does not depend on the project's encoder, the
    // deflated one has the compression of ordinary files.
    const std::vector<std::pair<std::string, Bytes>> streams = {{"stored by hand", storedZlib(amf)},
                                                                {"deflated", *ZlibCodec::deflate(amf)}};
    for (const auto& [how, stream] : streams) {
        SCOPED_TRACE(how);
        ErrorCapture errors;
        Terrain terrain;
        EXPECT_TRUE(terrain->readGroundBytes(stream));
        EXPECT_TRUE(errors.empty()) << errors.messages().front();
        expectFixtureRead(*terrain);
    }
}

TEST(TerrainDataTest, ABrokenFileIsReportedAndLeavesNoGround) {
    const Bytes fixture = groundFixture();
    const Bytes good = storedZlib(fixture);
    Bytes badCheck = good;
    // The stream header and the block header take 7 bytes, so byte 20 lies in the data, which then
    // no longer agrees with the check at the end.
    badCheck[20] ^= 0x01;
    // Equal bytes deflate to very little, so only a limit on the inflated size can catch this one.
    const auto over = ZlibCodec::deflate(Bytes(TerrainData::MAX_GROUND_BYTES + 1, 0x01));
    const Bytes floor = valueBytes(Amf3Bytes().dictionary(1).integer(0).point(0, 600));
    const Bytes floorType = valueBytes(Amf3Bytes().array(1).integer(1));
    // Only the head of an array of one entry; withLine() puts the bytes of the line behind it.
    const Bytes oneLine = valueBytes(Amf3Bytes().array(1));
    auto withLine = [&](const Bytes& line, const Bytes& types) {
        Bytes list = oneLine;
        list.insert(list.end(), line.begin(), line.end());
        return storedZlib(groundObject({{"ground", list}, {"type", types}}));
    };
    Amf3Bytes manyNulls;
    manyNulls.array(TerrainData::MAX_GROUND_LINES + 1);
    // The loop includes its upper bound and so writes as many nulls as the array announces, one
    // more than allowed.
    for (std::size_t i = 0; i <= TerrainData::MAX_GROUND_LINES; ++i) manyNulls.null();

    struct Case {
        std::string what;
        Bytes bytes;
        std::string report;
    };
    const std::string unreadable = "ground file unreadable: harbour ground: ";
    const std::string malformed = "ground file malformed: harbour ground: ";
    // The first cases cannot be decoded at all, while those from the integer on decode well but
    // have the wrong shape, and the report's opening words tell the two apart. Cutting 6 bytes
    // removes the 4 of the check and the last 2 of the data. Where a case gives only the start of
    // a report, the rest of the wording is left open.
    const std::vector<Case> cases = {
        {"no bytes", {}, unreadable + "no bytes"},
        {"truncated zlib", Bytes(good.begin(), good.end() - 6), unreadable},
        {"check that does not match", badCheck, unreadable},
        {"garbage", {'n', 'o', 't', ' ', 'z', 'l', 'i', 'b'}, unreadable},
        {"inflates past the limit", *over, unreadable},
        {"zlib of an XML value", storedZlib({0x07, 0x03, 'a'}), unreadable},
        {"zlib of a cut object", storedZlib(Bytes(fixture.begin(), fixture.begin() + 30)), unreadable},
        {"an integer", storedZlib(valueBytes(Amf3Bytes().integer(5))), malformed + "not an object with a ground list"},
        {"no ground list", storedZlib(groundObject({{"type", floorType}})),
         malformed + "not an object with a ground list"},
        {"ground is text", storedZlib(groundObject({{"ground", valueBytes(Amf3Bytes().text("x"))}})), malformed},
        {"a line that is an array", withLine(valueBytes(Amf3Bytes().array(1).point(0, 600)), floorType),
         malformed + "line 0 is not a dictionary of points"},
        {"a key that is a word", withLine(valueBytes(Amf3Bytes().dictionary(1).text("ten").point(0, 600)), floorType),
         malformed + "line 0 has a key that is not an integer"},
        {"a key with a fraction", withLine(valueBytes(Amf3Bytes().dictionary(1).number(1.5).point(0, 600)), floorType),
         malformed + "line 0 has a key that is not an integer"},
        {"a key of decimal text with a fraction",
         withLine(valueBytes(Amf3Bytes().dictionary(1).text("1.5").point(0, 600)), floorType),
         malformed + "line 0 has a key that is not an integer"},
        {"a key past the int range",
         withLine(valueBytes(Amf3Bytes().dictionary(1).text("2147483648").point(0, 600)), floorType),
         malformed + "line 0 has a key that is not an integer"},
        {"a point without y",
         withLine(valueBytes(Amf3Bytes().dictionary(1).integer(4).object().name("x").integer(4).end()), floorType),
         malformed + "line 0 position 4 is not a point with numeric x and y"},
        {"a point of text", withLine(valueBytes(Amf3Bytes().dictionary(1).integer(4).text("4,600")), floorType),
         malformed + "line 0 position 4"},
        {"a point at NaN",
         withLine(valueBytes(Amf3Bytes().dictionary(1).integer(4).point(std::nan(""), 600)), floorType),
         malformed + "line 0 position 4"},
        {"an angle of text",
         withLine(valueBytes(Amf3Bytes()
                                 .dictionary(1)
                                 .integer(4)
                                 .object()
                                 .name("x")
                                 .integer(4)
                                 .name("y")
                                 .integer(1)
                                 .name("angle")
                                 .text("up")
                                 .end()),
                  floorType),
         malformed + "line 0 position 4"},
        {"types of text", withLine(floor, valueBytes(Amf3Bytes().array(1).text("1"))),
         malformed + "type of line 0 is not an integer"},
        {"no type list", storedZlib(groundObject({{"ground", valueBytes(Amf3Bytes().array(0))}})),
         malformed + "no type list"},
        {"a line without type", withLine(floor, valueBytes(Amf3Bytes().array(0))),
         malformed + "line 0 has no ground type from 0 to 6"},
        {"a line of an unknown type", withLine(floor, valueBytes(Amf3Bytes().array(1).integer(7))),
         malformed + "line 0 has no ground type"},
        {"a centre without y",
         storedZlib(groundObject({{"ground", valueBytes(Amf3Bytes().array(1).null())},
                                  {"center", valueBytes(Amf3Bytes().array(1).object().name("x").integer(1).end())},
                                  {"type", valueBytes(Amf3Bytes().array(1).integer(0))}})),
         malformed + "centre of line 0 has no numeric x and y"},
        {"too many lines", storedZlib(groundObject({{"ground", manyNulls.bytes()}, {"type", floorType}})),
         malformed + "1025 lines, more than 1024"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Terrain terrain;
        // A good file goes in first, so that the check for no ground proves the failed read
        // dropped the old lines and did not merely add none.
        ASSERT_TRUE(terrain->readGroundBytes(good, "harbour ground"));
        ErrorCapture errors;
        EXPECT_FALSE(terrain->readGroundBytes(c.bytes, "harbour ground"));
        // One broken file makes one report. The assertion is fatal because the next line takes the
        // first message.
        ASSERT_EQ(errors.messages().size(), 1u);
        EXPECT_NE(errors.messages().front().find(c.report), std::string::npos) << errors.messages().front();
        expectNoGround(*terrain);
    }
}

// Ground values built in memory, for the queries.
AmfValue point(double x, double y) { return AmfValue::anonymous({{"x", x}, {"y", y}}); }

// A line whose keys run from `from` to `to`; horizontal lines have height `level` at
// each x, vertical ones lie at x = `level`.
AmfValue line(int type, int from, int to, double level) {
    auto points = std::make_shared<AmfValue::Dictionary>();
    // Both ends are included, so keys 0 to 10 give 11 points.
    for (int key = from; key <= to; ++key) {
        const bool horizontal = type == TerrainData::HORIZONTAL || type == TerrainData::HORIZONTAL_INVERTED ||
                                type == TerrainData::HORIZONTAL_ANGLED;
        // Horizontal lines are looked up by x and the others by y, so the key becomes one
        // coordinate and `level` the other. A circle is built like a vertical line here.
        points->entries.emplace_back(AmfValue(key), horizontal ? point(key, level) : point(level, key));
    }
    return AmfValue(points);
}

// Puts the lists together as given: they may differ in length, and a line may be null. No line has
// a centre.
AmfValue ground(std::vector<AmfValue> lines, const std::vector<int>& types) {
    auto groundList = std::make_shared<AmfValue::Array>();
    groundList->dense = std::move(lines);
    auto typeList = std::make_shared<AmfValue::Array>();
    for (const int type : types) typeList->dense.emplace_back(type);
    return AmfValue::anonymous(
        {{"ground", AmfValue(groundList)}, {"center", AmfValue(nullptr)}, {"type", AmfValue(typeList)}});
}

TEST(TerrainDataTest, TheClosestLineIsTheOneThatCanMeasureThePointNearest) {
    constexpr int H = TerrainData::HORIZONTAL;
    constexpr int V = TerrainData::VERTICAL;
    constexpr int HI = TerrainData::HORIZONTAL_INVERTED;
    constexpr int VI = TerrainData::VERTICAL_INVERTED;
    constexpr int A = TerrainData::ANGLE;
    constexpr int HA = TerrainData::HORIZONTAL_ANGLED;
    constexpr int VA = TerrainData::VERTICAL_ANGLED;
    struct Case {
        std::string what;
        AmfValue ground;
        int x, y, expected;
    };
    // Lines 0 and 1 are floors at y 100 (x 0..10) and y 60 (x 0..5), line 2 a wall at
    // x 40 (y 0..200), line 3 a circle, which never measures.
    const AmfValue scene =
        ground({line(H, 0, 10, 100), line(H, 0, 5, 60), line(V, 0, 200, 40), line(A, 0, 359, 0)}, {H, H, V, A});
    const std::vector<Case> cases = {
        {"nearer floor", scene, 3, 70, 1},
        {"equal distances keep the lower line", scene, 3, 80, 0},
        {"a floor without a point at x is passed over", scene, 8, 70, 0},
        {"only the wall measures", scene, 30, 150, 2},
        {"nothing measures", scene, 100, 500, 0},
        {"fractions are dropped before comparing", ground({line(H, 0, 3, 100.75), line(H, 0, 3, 99.5)}, {H, H}), 1, 100,
         0},
        {"inverted lines measure too",
         ground({line(H, 0, 3, 100), line(HI, 0, 3, 50), line(VI, 0, 300, 2)}, {H, HI, VI}), 1, 200, 2},
        {"an angled wall is never measured: a tap on it finds the floor far below",
         ground({line(H, 0, 100, 600), line(VA, 250, 600, 80)}, {H, VA}), 80, 400, 0},
        {"an angled floor is never measured", ground({line(H, 0, 10, 100), line(HA, 0, 10, 60)}, {H, HA}), 3, 70, 0},
        {"a straight wall laid over an angled one is what a tap finds",
         ground({line(H, 0, 100, 600), line(VA, 250, 600, 80), line(V, 250, 600, 80)}, {H, VA, V}), 80, 400, 2},
        {"the search ends at the first null line",
         ground({line(H, 0, 10, 100), AmfValue(nullptr), line(H, 0, 10, 10)}, {H, A, H}), 5, 12, 0},
        {"a single line", ground({line(A, 0, 359, 0)}, {A}), 5, 12, 0},
        {"a single floor far away", ground({line(H, 0, 10, 100)}, {H}), 500, 500, 0},
        {"no lines", ground({}, {}), 5, 12, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Terrain terrain;
        ErrorCapture errors;
        terrain->setCurrentGroundData(c.ground);
        // None of these grounds is malformed, so a wrong answer cannot be put down to a refused
        // ground.
        EXPECT_TRUE(errors.empty()) << errors.messages().front();
        EXPECT_EQ(terrain->closestGroundByPosition(c.x, c.y), c.expected);
    }
}

TEST(TerrainDataTest, ALineNumberWithoutALineHasNoTypeWhateverTheFileSays) {
    Terrain terrain;
    ErrorCapture errors;
    terrain->setCurrentGroundData(
        ground({line(TerrainData::HORIZONTAL, 0, 3, 10), AmfValue(nullptr), AmfValue(nullptr)},
               {TerrainData::HORIZONTAL, 48, TerrainData::VERTICAL}));
    EXPECT_TRUE(errors.empty());
    EXPECT_EQ(terrain->getType(0), TerrainData::HORIZONTAL);
    EXPECT_EQ(terrain->getType(1), -1);
    EXPECT_EQ(terrain->getType(2), TerrainData::VERTICAL);
}

TEST(TerrainDataTest, PointsFarAwayAreFarNotWrappedAround) {
    Terrain terrain;
    terrain->setCurrentGroundData(
        ground({line(TerrainData::HORIZONTAL, 0, 1, 1e300), line(TerrainData::HORIZONTAL, 0, 1, -2e9)},
               {TerrainData::HORIZONTAL, TerrainData::HORIZONTAL}));
    EXPECT_EQ(terrain->closestGroundByPosition(1, 0), 1);
}

// An entity's collider lays one stretch (a GroundStepData) on a ground line.
TEST(TerrainDataTest, ACollidersEndIsExclusive) {
    Terrain terrain;
    // The arguments are the line, the first position, the position after the last, the number that
    // queries return, and the entity the stretch is cleared by. This one covers 100 to 120.
    terrain->setCollider(0, 100, 121, 5, 5);
    EXPECT_EQ(terrain->getColliderGroundOnPosition(0, 99), -1);
    EXPECT_EQ(terrain->getColliderGroundOnPosition(0, 100), 5);
    EXPECT_EQ(terrain->getColliderGroundOnPosition(0, 120), 5);
    EXPECT_EQ(terrain->getColliderGroundOnPosition(0, 121), -1);
    EXPECT_EQ(terrain->getColliderGroundOnPosition(1, 110), -1);

    // Number and entity differ here, which shows that a query returns the one (-2) and clearing
    // goes by the other (6). Negative numbers are allowed, but -1 would look like no collider.
    terrain->setCollider(1, 10, 12, -2, 6);
    EXPECT_EQ(terrain->getColliderGroundOnPosition(1, 11), -2);
    terrain->clearColliderOfEntity(6);
    EXPECT_EQ(terrain->getColliderGroundOnPosition(1, 11), -1);
    // Clearing entity 6 must leave the stretch of entity 5 on the other line alone.
    EXPECT_EQ(terrain->getColliderGroundOnPosition(0, 110), 5);
}

// Stretch 1 covers 100 to 120 and stretch 2 covers 110 to 130, so they share 110 to 120. Clearing
// an entity empties its whole range whoever holds it: without entity 1 position 115 is free
// although 2 had taken it over, and 125 stays with 2. Without entity 2 position 115 does not fall
// back to 1, and 105 stays with 1.
TEST(TerrainDataTest, OverlappingStretchesBelongToTheLaterAndClearingEitherFreesThem) {
    for (const int clearedFirst : {1, 2}) {
        SCOPED_TRACE(clearedFirst);
        Terrain terrain;
        terrain->setCollider(0, 100, 121, 1, 1);
        terrain->setCollider(0, 110, 131, 2, 2);
        EXPECT_EQ(terrain->getColliderGroundOnPosition(0, 105), 1);
        EXPECT_EQ(terrain->getColliderGroundOnPosition(0, 115), 2);
        terrain->clearColliderOfEntity(clearedFirst);
        EXPECT_EQ(terrain->getColliderGroundOnPosition(0, 115), -1);
        EXPECT_EQ(terrain->getColliderGroundOnPosition(0, 105), clearedFirst == 1 ? -1 : 1);
        EXPECT_EQ(terrain->getColliderGroundOnPosition(0, 125), clearedFirst == 2 ? -1 : 2);
        // A cleared entity has no stretch left to clear.
        terrain->setCollider(0, 115, 116, 3, 3);
        // The first clearing has to forget the range as well as empty it, or this second one would
        // wipe out entity 3, which has since moved in. The unknown entity 42 below changes
        // nothing.
        terrain->clearColliderOfEntity(clearedFirst);
        terrain->clearColliderOfEntity(42);
        EXPECT_EQ(terrain->getColliderGroundOnPosition(0, 115), 3);
    }
}

TEST(TerrainDataTest, AStretchLongerThanAnySceneIsReportedAndNotLaid) {
    Terrain terrain;
    terrain->setCollider(0, 0, 5, 4, 4);
    ErrorCapture errors;
    // The length is 4000000000, more than a 32-bit int holds, so it must be worked out in a wider
    // type for the limit to catch it and the report to be right.
    terrain->setCollider(0, -2000000000, 2000000000, 4, 4);
    EXPECT_TRUE(errors.contains("collider of entity 4 too long: 4000000000 positions of line 0"));
    // Position 1000 lies inside the refused stretch and outside the earlier one, so it shows that
    // nothing was laid.
    EXPECT_EQ(terrain->getColliderGroundOnPosition(0, 1000), -1);
    // The entity can still be cleared after the refusal, and its earlier stretch at 0 to 4 is gone
    // afterwards.
    terrain->clearColliderOfEntity(4);
    EXPECT_EQ(terrain->getColliderGroundOnPosition(0, 2), -1);
}

// The running scene's ground file, read through the file utility.
class TerrainDataFileTest : public ::testing::Test {
protected:
    // The application folder and the running scene are global, so both are remembered before they
    // are changed. The folder is emptied first, so no file of an earlier run can pass for this
    // one's.
    void SetUp() override {
        previousFolder_ = platform::io::AppFolders::applicationFolder();
        previousLevel_ = MainData::levelData;
        const auto root = test_support::scratchFolder("TerrainDataFileTest");
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root / "levels" / "harbour");
        platform::io::AppFolders::setApplicationFolder(root);
        MainData::levelData = std::make_shared<LevelData>("harbour");
        file_ = root / "levels" / "harbour" / "ground";
    }
    void TearDown() override {
        platform::io::AppFolders::setApplicationFolder(previousFolder_);
        MainData::levelData = previousLevel_;
    }
    void write(const Bytes& bytes) const {
        // Truncating matters when a shorter file follows a longer one, whose tail would otherwise
        // stay. The stream closes at the end of the method, so the bytes are written before the
        // test reads them.
        std::ofstream out(file_, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }

    std::filesystem::path file_;
    std::filesystem::path previousFolder_;
    std::shared_ptr<LevelData> previousLevel_;
};

TEST_F(TerrainDataFileTest, EachSceneReadsItsGroundAndForgetsTheColliders) {
    write(storedZlib(groundFixture()));
    TerrainData& terrain = TerrainData::getInstance();
    // Laid before the read, as if left by the previous scene. The terrain is the shared one, so
    // only readGround() can make it disappear.
    terrain.setCollider(0, 10, 12, 3, 3);
    ErrorCapture errors;
    terrain.readGround();
    EXPECT_TRUE(errors.empty()) << errors.messages().front();
    expectFixtureRead(terrain);
    EXPECT_EQ(terrain.getColliderGroundOnPosition(0, 10), -1);
    terrain.clearColliderOfEntity(3);  // forgotten with the stretch: nothing to clear

    const Bytes whole = storedZlib(groundFixture());
    // Keeps the 7 bytes of headers and 33 of the data, so the block ends long before its announced
    // length.
    write(Bytes(whole.begin(), whole.begin() + 40));
    terrain.readGround();
    ASSERT_EQ(errors.messages().size(), 1u);
    const std::string expected = "ground file unreadable: " + MainData::levelData->path + "ground: ";
    // Searching backwards from position 0 can only match at the very start, so this checks how the
    // report begins and leaves the reason after it open.
    EXPECT_EQ(errors.messages().front().rfind(expected, 0), 0u) << errors.messages().front();
    expectNoGround(terrain);
}

TEST_F(TerrainDataFileTest, AMissingFileOrNoSceneLeavesNoGround) {
    write(storedZlib(groundFixture()));
    TerrainData& terrain = TerrainData::getInstance();
    // Gives the terrain lines to lose, so the check after the missing file means something.
    terrain.readGround();
    std::filesystem::remove(file_);
    ErrorCapture errors;
    terrain.readGround();
    EXPECT_TRUE(errors.contains("Missing file " + MainData::levelData->path + "ground"));
    expectNoGround(terrain);

    write(storedZlib(groundFixture()));
    // Reads a good file again, so the second failure also starts from a filled terrain. Clearing
    // the reports next leaves only its own message to compare.
    terrain.readGround();
    errors.clear();
    // The path of the ground file comes from the running scene. With none there is no path to
    // name, and the report has to say so instead.
    MainData::levelData = nullptr;
    terrain.readGround();
    EXPECT_EQ(errors.messages(), std::vector<std::string>{"ground file unreadable: no scene is running"});
    expectNoGround(terrain);
}

}  // namespace PELAGRIN_TEST_FILE
}  // namespace
