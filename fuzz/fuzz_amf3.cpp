#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <span>
#include <string>

#include "platform/io/Amf3Decoder.h"
#include "platform/io/Amf3Encoder.h"
#include "platform/io/ZlibCodec.h"

// Any bytes: the decoder refuses them or gives a value that the encoder writes and the
// decoder reads back, and writing that again gives the same bytes. The same bytes are
// also tried as a zlib stream holding a value, as a ground file is.
namespace {

void roundTrip(std::span<const std::uint8_t> bytes) {
    using namespace platform::io;
    std::string error;
    const std::optional<AmfValue> value = Amf3Decoder::decode(bytes, &error);
    if (!value) return;
    const auto written = Amf3Encoder::encode(*value, &error);
    if (!written) std::abort();
    const std::optional<AmfValue> again = Amf3Decoder::decode(*written, &error);
    if (!again) std::abort();
    const auto rewritten = Amf3Encoder::encode(*again, &error);
    if (!rewritten || *rewritten != *written) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);
    roundTrip(bytes);
    std::string error;
    const auto inflated = platform::io::ZlibCodec::inflate(bytes, 1 << 20, &error);
    if (inflated) roundTrip(*inflated);
    return 0;
}
