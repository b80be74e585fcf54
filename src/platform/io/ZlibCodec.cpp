/*
 * Unpacks and packs zlib streams held wholly in memory. Unpacking loops over a fixed buffer,
 * feeding input piece by piece and checking the size limit before each chunk is kept; packing is a
 * single call into a buffer sized for the worst case. Both send their failures through one helper
 * and then return no bytes, not even those already unpacked.
 */
#include "platform/io/ZlibCodec.h"

#include <zlib.h>

#include <algorithm>
#include <limits>

#include "platform/core/ErrorHook.h"

namespace platform::io {
namespace {

// Returns nullopt so that a caller can explain the failure and return in one statement.
std::nullopt_t failed(const std::string& reason, std::string* error) {
    if (error) {
        *error = reason;
    } else {
        platform::core::ErrorHook::report(reason);
    }
    return std::nullopt;
}

// zlib counts in 32-bit units: input is handed over in pieces no larger than that.
constexpr std::size_t PIECE = std::numeric_limits<uInt>::max();

}  // namespace

std::optional<std::vector<std::uint8_t>> ZlibCodec::inflate(std::span<const std::uint8_t> bytes, std::size_t maxBytes,
                                                            std::string* error) {
    z_stream stream{};
    if (inflateInit(&stream) != Z_OK) return failed("Cannot inflate: zlib did not start", error);
    std::vector<std::uint8_t> out;
    std::uint8_t chunk[16384];
    std::size_t fed = 0;
    int status = Z_OK;
    std::string reason;
    while (status != Z_STREAM_END) {
        // New input is set only when the last piece is used up, since replacing next_in earlier
        // would lose unread bytes.
        if (stream.avail_in == 0 && fed < bytes.size()) {
            const std::size_t piece = std::min(PIECE, bytes.size() - fed);
            stream.next_in = const_cast<Bytef*>(bytes.data() + fed);
            stream.avail_in = static_cast<uInt>(piece);
            fed += piece;
        }
        stream.next_out = chunk;
        stream.avail_out = sizeof chunk;
        status = ::inflate(&stream, Z_NO_FLUSH);
        if (status != Z_OK && status != Z_STREAM_END) {
            // Z_BUF_ERROR means zlib could make no progress; with all input fed, the data is cut
            // short. Empty input ends here as well.
            if (status == Z_BUF_ERROR && stream.avail_in == 0 && fed == bytes.size()) {
                reason = "Cannot inflate: the stream ends early";
            } else {
                reason = std::string("Cannot inflate: ") + (stream.msg ? stream.msg : "malformed stream");
            }
            break;
        }
        const std::size_t produced = sizeof chunk - stream.avail_out;
        // Subtracting cannot wrap, as out never exceeds maxBytes. With a limit of 20000, a first
        // full chunk of 16384 leaves 3616, so 3616 more pass and 3617 fail.
        if (produced > maxBytes - out.size()) {
            reason = "Cannot inflate: more than " + std::to_string(maxBytes) + " bytes";
            break;
        }
        out.insert(out.end(), chunk, chunk + produced);
        if (status == Z_OK && produced == 0 && stream.avail_in == 0 && fed == bytes.size()) {
            reason = "Cannot inflate: the stream ends early";
            break;
        }
    }
    // Failures in the loop break instead of returning, so that zlib's state is freed here on each
    // of them.
    inflateEnd(&stream);
    if (!reason.empty()) return failed(reason, error);
    return out;
}

std::optional<std::vector<std::uint8_t>> ZlibCodec::deflate(std::span<const std::uint8_t> bytes, int level,
                                                            std::string* error) {
    if (bytes.size() > PIECE) return failed("Cannot deflate: too large", error);
    uLongf size = compressBound(static_cast<uLong>(bytes.size()));
    std::vector<std::uint8_t> out(size);
    if (compress2(out.data(), &size, bytes.data(), static_cast<uLong>(bytes.size()), level) != Z_OK) {
        return failed("Cannot deflate", error);
    }
    // compress2 has replaced size with the count of bytes really written.
    out.resize(size);
    return out;
}

}  // namespace platform::io
