#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "platform/io/AmfValue.h"
#include "platform/io/ByteReader.h"

namespace platform::io {

// Reads AMF0, the older object serialisation that store files may still hold: numbers
// (as doubles), booleans, strings and long strings, anonymous objects, null, undefined,
// ECMA arrays (their members become the array's named part), strict arrays, and the
// switch to AMF3 for one value. References, typed objects, dates, XML and the other
// markers are refused. Bounds-checked and depth-limited as Amf3Decoder is.
class Amf0Decoder {
public:
    static constexpr int MAX_DEPTH = 64;

    explicit Amf0Decoder(std::span<const std::uint8_t> bytes) : reader_(bytes) {}

    std::optional<AmfValue> readValue();
    // A string with a 16-bit length and no marker (the member names of the store's file).
    std::optional<std::string> readString();
    std::optional<std::uint8_t> readByte();

    std::size_t position() const { return reader_.position(); }
    bool atEnd() const { return reader_.atEnd(); }
    bool failed() const { return !error_.empty(); }
    const std::string& error() const { return error_; }

private:
    std::optional<AmfValue> value(int depth);
    template <typename T>
    std::optional<T> need(std::optional<T> read);
    std::optional<std::string> text(std::size_t lengthWidth);
    bool members(std::vector<std::pair<std::string, AmfValue>>& out, int depth);
    std::nullopt_t fail(std::string reason);

    ByteReader reader_;
    std::size_t values_ = 0;
    std::string error_;
};

}  // namespace platform::io
