/*
 * Decodes values by recursive descent: `value` reads one marker byte, switches on it, and for
 * containers calls itself, directly or through `members`, one level deeper. Reads of the bytes go
 * through `need`, which turns a short read into a recorded error, and an empty optional then
 * unwinds the whole recursion. The error is sticky: once it is set, the public read methods answer
 * nothing. A switch to AMF3 hands the remaining bytes to a separate decoder and then moves this
 * reader past what that one consumed.
 */
#include "platform/io/Amf0Decoder.h"

#include <utility>

#include "platform/io/Amf3Decoder.h"

namespace platform::io {
namespace {

// Counted over the decoder's whole life, containers and their contents alike, not afresh for each
// `readValue`.
constexpr std::size_t MAX_VALUES = std::size_t{1} << 22;

// The type bytes `value` and `members` know. OBJECT_END is legal only after an empty member name;
// where a value is due it falls to the default case and is refused.
enum Marker : std::uint8_t {
    NUMBER = 0x00,
    BOOLEAN = 0x01,
    STRING = 0x02,
    OBJECT = 0x03,
    NULL_VALUE = 0x05,
    UNDEFINED = 0x06,
    ECMA_ARRAY = 0x08,
    OBJECT_END = 0x09,
    STRICT_ARRAY = 0x0A,
    LONG_STRING = 0x0C,
    AMF3_VALUE = 0x11,
};

}  // namespace

// Keeps the first reason only, since that one names the cause. Returning `nullopt` lets a caller
// fail and return in one statement, whatever optional it answers.
std::nullopt_t Amf0Decoder::fail(std::string reason) {
    if (error_.empty()) error_ = std::move(reason) + " at byte " + std::to_string(reader_.position());
    return std::nullopt;
}

template <typename T>
std::optional<T> Amf0Decoder::need(std::optional<T> read) {
    if (!read) fail("Data ends early");
    return read;
}

// The length field is 16 bits for a width of 2 and 32 bits for any other width.
std::optional<std::string> Amf0Decoder::text(std::size_t lengthWidth) {
    std::optional<std::uint32_t> length;
    if (lengthWidth == 2) {
        if (const std::optional<std::uint16_t> shortLength = need(reader_.u16())) length = *shortLength;
    } else {
        length = need(reader_.u32());
    }
    if (!length) return std::nullopt;
    return need(reader_.text(*length));
}

std::optional<AmfValue> Amf0Decoder::readValue() {
    if (failed()) return std::nullopt;
    return value(0);
}

std::optional<std::string> Amf0Decoder::readString() {
    if (failed()) return std::nullopt;
    return text(2);
}

std::optional<std::uint8_t> Amf0Decoder::readByte() {
    if (failed()) return std::nullopt;
    return need(reader_.u8());
}

// Appends members in the order read and keeps duplicate names. An empty name is the terminator and
// must be followed by OBJECT_END, so the bytes 00 00 09 close a list. On false, `out` may hold a
// partial list, which the callers drop.
bool Amf0Decoder::members(std::vector<std::pair<std::string, AmfValue>>& out, int depth) {
    for (;;) {
        std::optional<std::string> name = text(2);
        if (!name) return false;
        if (name->empty()) {
            const std::optional<std::uint8_t> end = need(reader_.u8());
            if (!end) return false;
            if (*end != OBJECT_END) {
                fail("Member list not ended");
                return false;
            }
            return true;
        }
        std::optional<AmfValue> item = value(depth);
        if (!item) return false;
        out.emplace_back(std::move(*name), std::move(*item));
    }
}

std::optional<AmfValue> Amf0Decoder::value(int depth) {
    if (++values_ > MAX_VALUES) return fail("Too many values");
    const std::optional<std::uint8_t> read = need(reader_.u8());
    if (!read) return std::nullopt;
    const std::uint8_t marker = *read;
    // Only containers are held to the depth limit: they may open at depths 0 to 63, and a plain
    // value may still stand at depth 64.
    const bool nested = marker == OBJECT || marker == ECMA_ARRAY || marker == STRICT_ARRAY || marker == AMF3_VALUE;
    if (nested && depth >= MAX_DEPTH) return fail("Values nested too deeply");
    switch (marker) {
        case NUMBER: {
            const std::optional<double> number = need(reader_.f64());
            if (!number) return std::nullopt;
            return AmfValue(*number);
        }
        case BOOLEAN: {
            const std::optional<std::uint8_t> flag = need(reader_.u8());
            if (!flag) return std::nullopt;
            return AmfValue(*flag != 0);
        }
        case STRING:
        case LONG_STRING: {
            std::optional<std::string> result = text(marker == STRING ? 2 : 4);
            if (!result) return std::nullopt;
            return AmfValue(std::move(*result));
        }
        case OBJECT: {
            std::vector<std::pair<std::string, AmfValue>> found;
            if (!members(found, depth + 1)) return std::nullopt;
            return AmfValue::anonymous(std::move(found));
        }
        case NULL_VALUE: return AmfValue(nullptr);
        case UNDEFINED: return AmfValue();
        case ECMA_ARRAY: {
            // The count is a hint that writers do not keep; the end marker decides.
            if (!need(reader_.u32())) return std::nullopt;
            auto array = std::make_shared<AmfValue::Array>();
            if (!members(array->associative, depth + 1)) return std::nullopt;
            return AmfValue(std::move(array));
        }
        case STRICT_ARRAY: {
            const std::optional<std::uint32_t> count = need(reader_.u32());
            if (!count) return std::nullopt;
            // Each item takes at least its marker byte, so a count above the bytes left cannot be
            // honest. Testing it first keeps `reserve` from allocating on a false count.
            if (*count > reader_.remaining()) return fail("Count " + std::to_string(*count) + " larger than the data");
            auto array = std::make_shared<AmfValue::Array>();
            array->dense.reserve(*count);
            for (std::uint32_t i = 0; i < *count; ++i) {
                std::optional<AmfValue> item = value(depth + 1);
                if (!item) return std::nullopt;
                array->dense.push_back(std::move(*item));
            }
            return AmfValue(std::move(array));
        }
        case AMF3_VALUE: {
            Amf3Decoder::Limits limits;
            // The inner decoder gets only the levels still unused, so switching formats does not
            // restart the limit: at depth 60 it may nest 4 more. The check above leaves at least
            // 1.
            limits.maxDepth = MAX_DEPTH - depth;
            Amf3Decoder inner(reader_.rest(), limits);
            std::optional<AmfValue> result = inner.readValue();
            if (!result) {
                // Both positions are needed to find the fault: the inner one counts from the start
                // of the AMF3 bytes, so "at byte 3 after byte 10" is byte 13 of the whole input.
                error_ = "In AMF3: " + inner.error() + " after byte " + std::to_string(reader_.position());
                return std::nullopt;
            }
            reader_.bytes(inner.position());  // past what the AMF3 decoder took
            return result;
        }
        default: return fail("Unaccepted marker " + std::to_string(marker));
    }
}

}  // namespace platform::io
