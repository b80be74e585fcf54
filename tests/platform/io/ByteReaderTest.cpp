#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "platform/io/ByteReader.h"

namespace {
namespace PELAGRIN_TEST_FILE {

using platform::io::ByteReader;

using Bytes = std::vector<std::uint8_t>;

// One read of each kind with the bytes it needs: reading it from exactly that many
// bytes works, from one byte fewer it fails.
struct Read {
    const char* what;
    std::size_t width;
    std::function<bool(ByteReader&)> read;  // whether it answered
};

const std::vector<Read> READS = {
    {"u8", 1, [](ByteReader& r) { return r.u8().has_value(); }},
    {"u16", 2, [](ByteReader& r) { return r.u16().has_value(); }},
    {"u32", 4, [](ByteReader& r) { return r.u32().has_value(); }},
    {"f64", 8, [](ByteReader& r) { return r.f64().has_value(); }},
    {"bytes 3", 3, [](ByteReader& r) { return r.bytes(3).has_value(); }},
    {"text 5", 5, [](ByteReader& r) { return r.text(5).has_value(); }},
};

TEST(ByteReaderTest, EachReadTakesItsWidthAndNoMore) {
    for (const Read& read : READS) {
        const Bytes exact(read.width, 0xAB);
        ByteReader whole(exact);
        EXPECT_TRUE(read.read(whole)) << read.what;
        EXPECT_EQ(whole.position(), read.width) << read.what;
        EXPECT_TRUE(whole.atEnd()) << read.what;
        EXPECT_FALSE(whole.failed()) << read.what;

        // Two bytes read first, so that a failed read is seen to keep its start.
        Bytes shortBy1(2 + read.width - 1, 0xAB);
        ByteReader cut(shortBy1);
        ASSERT_TRUE(cut.u16()) << read.what;
        EXPECT_FALSE(read.read(cut)) << read.what;
        EXPECT_TRUE(cut.failed()) << read.what;
        EXPECT_EQ(cut.position(), 2u) << read.what;
        EXPECT_EQ(cut.remaining(), read.width - 1) << read.what;
    }
}

TEST(ByteReaderTest, EmptyInputHasNothingButEmptyParts) {
    ByteReader reader(std::span<const std::uint8_t>{});
    EXPECT_TRUE(reader.atEnd());
    EXPECT_EQ(reader.remaining(), 0u);
    EXPECT_TRUE(reader.rest().empty());
    // An empty string or part takes no bytes: it is there even at the end.
    EXPECT_EQ(reader.text(0), std::string());
    ASSERT_TRUE(reader.bytes(0));
    EXPECT_FALSE(reader.failed());
    for (const Read& read : READS) {
        ByteReader empty(std::span<const std::uint8_t>{});
        EXPECT_FALSE(read.read(empty)) << read.what;
        EXPECT_EQ(empty.position(), 0u) << read.what;
    }
}

TEST(ByteReaderTest, AFailedReadFailsEveryLaterOne) {
    const Bytes bytes = {1, 2, 3};
    ByteReader reader(bytes);
    EXPECT_FALSE(reader.u32());
    // The three bytes are still there, but a run of reads is checked at its last one:
    // a later smaller read must not succeed after the earlier one failed.
    EXPECT_FALSE(reader.u8());
    EXPECT_FALSE(reader.bytes(0));
    EXPECT_EQ(reader.position(), 0u);
    EXPECT_TRUE(reader.failed());
}

TEST(ByteReaderTest, CountsBeyondAnyInputFailWithoutWrapping) {
    const Bytes bytes = {1, 2, 3, 4};
    for (const std::size_t count :
         {std::size_t{5}, std::numeric_limits<std::size_t>::max(), std::numeric_limits<std::size_t>::max() - 1}) {
        ByteReader reader(bytes);
        ASSERT_TRUE(reader.u8());
        EXPECT_FALSE(reader.bytes(count)) << count;
        ByteReader forText(bytes);
        ASSERT_TRUE(forText.u8());
        EXPECT_FALSE(forText.text(count)) << count;
    }
}

TEST(ByteReaderTest, NumbersAreBigEndian) {
    const Bytes bytes = {0xFE, 0x12, 0x34, 0x89, 0xAB, 0xCD, 0xEF, 0x3F, 0xF8, 0, 0, 0, 0, 0, 0, 'h', 'i', 0xFF};
    ByteReader reader(bytes);
    EXPECT_EQ(reader.u8(), 0xFE);
    EXPECT_EQ(reader.u16(), 0x1234);
    EXPECT_EQ(reader.u32(), 0x89ABCDEFu);
    EXPECT_EQ(reader.f64(), 1.5);
    EXPECT_EQ(reader.text(2), "hi");
    EXPECT_EQ(reader.rest().size(), 1u);
    const auto last = reader.bytes(1);
    ASSERT_TRUE(last);
    EXPECT_EQ((*last)[0], 0xFF);
    EXPECT_TRUE(reader.atEnd());
}

TEST(ByteReaderTest, TextKeepsEveryByte) {
    const Bytes bytes = {'a', 0x00, 0xC3, 0xA9, 0xFF};  // a zero and a byte no UTF-8 text holds
    ByteReader reader(bytes);
    EXPECT_EQ(reader.text(5), std::string("a\0\xC3\xA9\xFF", 5));
}

}  // namespace PELAGRIN_TEST_FILE
}  // namespace
