/*
 * Pins the byte layout that ByteWriter produces and its agreement with ByteReader. Single writes
 * are compared with spelled-out bytes, so a mistake shared by writer and reader cannot hide behind
 * the round trip. The round trip has to read in the order of writing, because the bytes carry no
 * types or lengths. The last test covers using a writer again after its buffer was handed over.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "platform/io/ByteReader.h"
#include "platform/io/ByteWriter.h"

namespace {
namespace PELAGRIN_TEST_FILE {

using platform::io::ByteReader;
using platform::io::ByteWriter;

using Bytes = std::vector<std::uint8_t>;

TEST(ByteWriterTest, WritesTheBytesTheFormatsSpell) {
    struct Case {
        const char* what;
        std::function<void(ByteWriter&)> write;
        Bytes expected;
    };
    // Numbers go high byte first: 1.5 has the exponent field 0x3FF and its top fraction bit set,
    // hence 3F F8. A bare literal is measured up to its first zero, so "T\0S" writes only the T,
    // while the view given the length 3 keeps all three bytes.
    const std::vector<Case> cases = {
        {"u8", [](ByteWriter& w) { w.u8(0xFE); }, {0xFE}},
        {"u16", [](ByteWriter& w) { w.u16(0x00BF); }, {0x00, 0xBF}},
        {"u32", [](ByteWriter& w) { w.u32(0x89ABCDEF); }, {0x89, 0xAB, 0xCD, 0xEF}},
        {"f64", [](ByteWriter& w) { w.f64(1.5); }, {0x3F, 0xF8, 0, 0, 0, 0, 0, 0}},
        {"negative zero", [](ByteWriter& w) { w.f64(-0.0); }, {0x80, 0, 0, 0, 0, 0, 0, 0}},
        {"bytes",
         [](ByteWriter& w) {
             w.bytes(Bytes{1, 2, 3});
         },
         {1, 2, 3}},
        {"text", [](ByteWriter& w) { w.text("T\0S"); }, {'T'}},
        {"text with a zero", [](ByteWriter& w) { w.text(std::string_view("T\0S", 3)); }, {'T', 0, 'S'}},
        {"empty text", [](ByteWriter& w) { w.text(""); }, {}},
    };
    for (const Case& c : cases) {
        ByteWriter writer;
        c.write(writer);
        EXPECT_EQ(writer.data(), c.expected) << c.what;
        EXPECT_EQ(writer.size(), c.expected.size()) << c.what;
    }
}

TEST(ByteWriterTest, WhatIsWrittenReadsBack) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // 1e-310 lies below the smallest normal double, so it shows that subnormal values survive as
    // well.
    const double values[] = {
        0.0, -0.0, 1e-310, -std::numeric_limits<double>::infinity(), std::numeric_limits<double>::max(), nan};
    ByteWriter writer;
    writer.u8(0);
    writer.u8(0xFF);
    writer.u16(0xFFFF);
    writer.u32(0);
    writer.u32(0xFFFFFFFF);
    for (const double value : values) writer.f64(value);
    writer.text("\xE2\x82\xAC");

    ByteReader reader(writer.data());
    EXPECT_EQ(reader.u8(), 0);
    EXPECT_EQ(reader.u8(), 0xFF);
    EXPECT_EQ(reader.u16(), 0xFFFF);
    EXPECT_EQ(reader.u32(), 0u);
    EXPECT_EQ(reader.u32(), 0xFFFFFFFFu);
    for (const double value : values) {
        const std::optional<double> back = reader.f64();
        ASSERT_TRUE(back);
        // Bit for bit: the sign of a zero and a NaN travel too.
        EXPECT_EQ(std::bit_cast<std::uint64_t>(*back), std::bit_cast<std::uint64_t>(value));
    }
    // The count is in bytes, not characters: these three encode a single one.
    EXPECT_EQ(reader.text(3), "\xE2\x82\xAC");
    EXPECT_TRUE(reader.atEnd());
    EXPECT_FALSE(reader.failed());
}

TEST(ByteWriterTest, ReleaseHandsOverTheBytesAndStartsAgain) {
    ByteWriter writer;
    writer.u16(0x0102);
    // The extra parentheses keep the macro from splitting its arguments at the comma inside the
    // braces.
    EXPECT_EQ(writer.release(), (Bytes{1, 2}));
    EXPECT_EQ(writer.size(), 0u);
    writer.u8(3);
    EXPECT_EQ(writer.data(), (Bytes{3}));
}

}  // namespace PELAGRIN_TEST_FILE
}  // namespace
