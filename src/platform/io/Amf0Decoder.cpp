#include "platform/io/Amf0Decoder.h"

#include <bit>
#include <utility>

#include "platform/io/Amf3Decoder.h"

namespace platform::io {
namespace {

constexpr std::size_t MAX_VALUES = std::size_t{1} << 22;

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

std::nullopt_t Amf0Decoder::fail(std::string reason) {
    if (error_.empty()) error_ = std::move(reason) + " at byte " + std::to_string(position_);
    return std::nullopt;
}

bool Amf0Decoder::take(std::size_t count, const std::uint8_t*& out) {
    if (count > bytes_.size() - position_) {
        fail("Data ends early");
        return false;
    }
    out = bytes_.data() + position_;
    position_ += count;
    return true;
}

std::optional<std::uint32_t> Amf0Decoder::bigEndian(std::size_t width) {
    const std::uint8_t* p = nullptr;
    if (!take(width, p)) return std::nullopt;
    std::uint32_t result = 0;
    for (std::size_t i = 0; i < width; ++i) result = (result << 8) | p[i];
    return result;
}

std::optional<std::string> Amf0Decoder::text(std::size_t lengthWidth) {
    const std::optional<std::uint32_t> length = bigEndian(lengthWidth);
    if (!length) return std::nullopt;
    const std::uint8_t* p = nullptr;
    if (!take(*length, p)) return std::nullopt;
    return std::string(reinterpret_cast<const char*>(p), *length);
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
    const std::uint8_t* p = nullptr;
    if (failed() || !take(1, p)) return std::nullopt;
    return *p;
}

bool Amf0Decoder::members(std::vector<std::pair<std::string, AmfValue>>& out, int depth) {
    for (;;) {
        std::optional<std::string> name = text(2);
        if (!name) return false;
        if (name->empty()) {
            const std::uint8_t* p = nullptr;
            if (!take(1, p)) return false;
            if (*p != OBJECT_END) {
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
    const std::uint8_t* p = nullptr;
    if (!take(1, p)) return std::nullopt;
    const std::uint8_t marker = *p;
    const bool nested = marker == OBJECT || marker == ECMA_ARRAY || marker == STRICT_ARRAY || marker == AMF3_VALUE;
    if (nested && depth >= MAX_DEPTH) return fail("Values nested too deeply");
    switch (marker) {
        case NUMBER: {
            if (!take(8, p)) return std::nullopt;
            std::uint64_t bits = 0;
            for (int i = 0; i < 8; ++i) bits = (bits << 8) | p[i];
            return AmfValue(std::bit_cast<double>(bits));
        }
        case BOOLEAN:
            if (!take(1, p)) return std::nullopt;
            return AmfValue(*p != 0);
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
        case NULL_VALUE:
            return AmfValue(nullptr);
        case UNDEFINED:
            return AmfValue();
        case ECMA_ARRAY: {
            // The count is a hint that writers do not keep; the end marker decides.
            if (!bigEndian(4)) return std::nullopt;
            auto array = std::make_shared<AmfValue::Array>();
            if (!members(array->associative, depth + 1)) return std::nullopt;
            return AmfValue(std::move(array));
        }
        case STRICT_ARRAY: {
            const std::optional<std::uint32_t> count = bigEndian(4);
            if (!count) return std::nullopt;
            if (*count > bytes_.size() - position_) return fail("Count " + std::to_string(*count) + " larger than the data");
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
            limits.maxDepth = MAX_DEPTH - depth;
            Amf3Decoder inner(bytes_.subspan(position_), limits);
            std::optional<AmfValue> result = inner.readValue();
            if (!result) {
                error_ = "In AMF3: " + inner.error() + " after byte " + std::to_string(position_);
                return std::nullopt;
            }
            position_ += inner.position();
            return result;
        }
        default:
            return fail("Unaccepted marker " + std::to_string(marker));
    }
}

}  // namespace platform::io
