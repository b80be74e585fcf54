/*
 * Compresses and restores byte buffers with ZlibCodec, and checks that broken or oversized streams
 * are refused with a reported error. The round trip uses an encoded AMF3 value and decodes it
 * again, so the codecs are also tested as a chain.
 */
#include <gtest/gtest.h>

#include "platform/core/ErrorHook.h"
#include "platform/io/Amf3Decoder.h"
#include "platform/io/Amf3Encoder.h"
#include "platform/io/ZlibCodec.h"

namespace {
namespace PELAGRIN_TEST_FILE {

using platform::core::ErrorCapture;
using platform::io::Amf3Decoder;
using platform::io::Amf3Encoder;
using platform::io::AmfValue;
using platform::io::ZlibCodec;

using Bytes = std::vector<std::uint8_t>;

// The ground file's form: one compressed AMF3 value.
TEST(ZlibCodecTest, InflatesWhatItDeflates) {
    auto types = std::make_shared<AmfValue::Vector<std::int32_t>>();
    types->items = {1, 2, 0};
    const AmfValue value = AmfValue::anonymous({{"type", AmfValue(types)}, {"ground", AmfValue(nullptr)}});
    const Bytes plain = *Amf3Encoder::encode(value);
    const auto packed = ZlibCodec::deflate(plain);
    ASSERT_TRUE(packed);
    EXPECT_EQ((*packed)[0], 0x78);  // a zlib header, not raw deflate
    const auto inflated = ZlibCodec::inflate(*packed);
    ASSERT_TRUE(inflated);
    EXPECT_EQ(*inflated, plain);
    EXPECT_EQ(*Amf3Decoder::decode(*inflated), value);

    const Bytes empty;
    EXPECT_EQ(ZlibCodec::inflate(*ZlibCodec::deflate(empty)), empty);
}

TEST(ZlibCodecTest, RefusesBrokenAndOversizedStreams) {
    const Bytes plain(100000, 'a');
    const Bytes packed = *ZlibCodec::deflate(plain);
    ASSERT_LT(packed.size(), 1000u);
    std::string error;
    // The limit applies to the inflated size: 99999 is one byte too few for this data, while
    // exactly 100000 is accepted below.
    EXPECT_FALSE(ZlibCodec::inflate(packed, plain.size() - 1, &error));
    EXPECT_NE(error.find("more than"), std::string::npos);
    EXPECT_TRUE(ZlibCodec::inflate(packed, plain.size()));

    Bytes badCheck = packed;
    // A zlib stream ends with a checksum of the plain data, so flipping its last byte leaves the
    // compressed data intact but makes the check fail.
    badCheck.at(badCheck.size() - 1) ^= 0xFF;
    Bytes withTail = packed;
    // Bytes after the end of the stream do not make it invalid.
    withTail.push_back(0x42);
    EXPECT_TRUE(ZlibCodec::inflate(withTail));

    const std::vector<Bytes> broken = {
        {}, {0x78}, {0x12, 0x34, 0x56}, Bytes(packed.begin(), packed.end() - 5), badCheck};
    for (const Bytes& bytes : broken) {
        ErrorCapture capture;
        EXPECT_FALSE(ZlibCodec::inflate(bytes)) << bytes.size();
        EXPECT_EQ(capture.messages().size(), 1u) << bytes.size();
    }
}

}  // namespace PELAGRIN_TEST_FILE
}  // namespace
