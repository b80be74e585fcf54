#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace platform::io {

// A cursor over outside bytes that never reads past their end. Numbers are big-endian,
// as in every format the game reads.
//
// A read that would pass the end answers nothing, leaves the position at the start of
// that read (where a report says the data ran out) and fails the reader: every later
// read answers nothing too. A run of reads can therefore be checked once, at its last
// read.
class ByteReader {
public:
    explicit ByteReader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

    std::optional<std::uint8_t> u8();
    std::optional<std::uint16_t> u16();
    std::optional<std::uint32_t> u32();
    std::optional<double> f64();
    std::optional<std::span<const std::uint8_t>> bytes(std::size_t count);
    // `length` bytes as a string, as they are: no check that they are valid UTF-8.
    std::optional<std::string> text(std::size_t length);

    std::size_t position() const { return position_; }
    std::size_t remaining() const { return bytes_.size() - position_; }
    bool atEnd() const { return position_ == bytes_.size(); }
    bool failed() const { return failed_; }
    // The bytes not read yet, for a reader of its own over a nested part.
    std::span<const std::uint8_t> rest() const { return bytes_.subspan(position_); }

private:
    bool take(std::size_t count, const std::uint8_t*& start);
    std::optional<std::uint64_t> bigEndian(std::size_t width);

    std::span<const std::uint8_t> bytes_;
    std::size_t position_ = 0;
    bool failed_ = false;
};

}  // namespace platform::io
