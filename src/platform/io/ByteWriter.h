#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

namespace platform::io {

// Appends the pieces of a binary format to a growing buffer. Numbers are big-endian,
// as ByteReader reads them.
class ByteWriter {
public:
    void u8(std::uint8_t value) { bytes_.push_back(value); }
    void u16(std::uint16_t value);
    void u32(std::uint32_t value);
    void f64(double value);
    void bytes(std::span<const std::uint8_t> part) { bytes_.insert(bytes_.end(), part.begin(), part.end()); }
    void text(std::string_view part) { bytes_.insert(bytes_.end(), part.begin(), part.end()); }

    void reserve(std::size_t size) { bytes_.reserve(size); }
    std::size_t size() const { return bytes_.size(); }
    const std::vector<std::uint8_t>& data() const { return bytes_; }
    // The bytes written; the writer is left empty.
    std::vector<std::uint8_t> release() { return std::exchange(bytes_, {}); }

private:
    void bigEndian(std::uint64_t value, int width);

    std::vector<std::uint8_t> bytes_;
};

}  // namespace platform::io
