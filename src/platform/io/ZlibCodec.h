#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace platform::io {

// zlib streams (RFC 1950: header, deflate data, Adler-32 check). Inflating stops at a
// limit on the inflated size, so a small file cannot claim unbounded memory. Bytes
// after the end of the stream are not read.
class ZlibCodec {
public:
    static constexpr std::size_t DEFAULT_MAX_INFLATED = std::size_t{64} << 20;

    // A failure (malformed or truncated stream, a check that does not match, more than
    // `maxBytes` inflated) is answered in `error` when given, else reported through the
    // error hook.
    static std::optional<std::vector<std::uint8_t>> inflate(std::span<const std::uint8_t> bytes,
                                                            std::size_t maxBytes = DEFAULT_MAX_INFLATED,
                                                            std::string* error = nullptr);
    static std::optional<std::vector<std::uint8_t>> deflate(std::span<const std::uint8_t> bytes, int level = 9,
                                                            std::string* error = nullptr);
};

}  // namespace platform::io
