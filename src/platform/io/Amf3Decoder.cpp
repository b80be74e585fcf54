#include "platform/io/Amf3Decoder.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <utility>

#include "platform/core/ErrorHook.h"

namespace platform::io {
namespace {

enum Marker : std::uint8_t {
    UNDEFINED = 0x00,
    NULL_VALUE = 0x01,
    FALSE_VALUE = 0x02,
    TRUE_VALUE = 0x03,
    INTEGER = 0x04,
    DOUBLE = 0x05,
    STRING = 0x06,
    XML_DOC = 0x07,
    DATE = 0x08,
    ARRAY = 0x09,
    OBJECT = 0x0A,
    XML = 0x0B,
    BYTE_ARRAY = 0x0C,
    VECTOR_INT = 0x0D,
    VECTOR_UINT = 0x0E,
    VECTOR_DOUBLE = 0x0F,
    VECTOR_OBJECT = 0x10,
    DICTIONARY = 0x11,
};

std::uint32_t bigEndian32(const std::uint8_t* p) {
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | std::uint32_t{p[3]};
}

double bigEndianDouble(const std::uint8_t* p) {
    std::uint64_t bits = 0;
    for (int i = 0; i < 8; ++i) bits = (bits << 8) | p[i];
    return std::bit_cast<double>(bits);
}

}  // namespace

Amf3Decoder::Amf3Decoder(std::span<const std::uint8_t> bytes, Limits limits) : bytes_(bytes), limits_(limits) {}

std::optional<AmfValue> Amf3Decoder::decode(std::span<const std::uint8_t> bytes, std::string* error) {
    Amf3Decoder decoder(bytes);
    std::optional<AmfValue> result = decoder.readValue();
    if (!result) {
        const std::string reason = "Cannot read AMF3 data: " + decoder.error();
        if (error) {
            *error = reason;
        } else {
            platform::core::ErrorHook::report(reason);
        }
    }
    return result;
}

std::nullopt_t Amf3Decoder::fail(std::string reason) {
    if (error_.empty()) error_ = std::move(reason) + " at byte " + std::to_string(position_);
    return std::nullopt;
}

std::optional<AmfValue> Amf3Decoder::readValue() {
    if (failed()) return std::nullopt;
    return value(0);
}

std::optional<std::string> Amf3Decoder::readString() {
    if (failed()) return std::nullopt;
    return string();
}

std::optional<std::uint8_t> Amf3Decoder::readByte() {
    const std::uint8_t* p = nullptr;
    if (failed() || !take(1, p)) return std::nullopt;
    return *p;
}

bool Amf3Decoder::take(std::size_t count, const std::uint8_t*& out) {
    if (count > bytes_.size() - position_) {
        fail("Data ends early");
        return false;
    }
    out = bytes_.data() + position_;
    position_ += count;
    return true;
}

bool Amf3Decoder::countFits(std::uint32_t count, std::size_t bytesEach) {
    // Every element takes at least `bytesEach` bytes: a count the rest of the input
    // cannot hold is false, and nothing is reserved for it.
    if (count > (bytes_.size() - position_) / bytesEach) {
        fail("Count " + std::to_string(count) + " larger than the data");
        return false;
    }
    return true;
}

bool Amf3Decoder::enter(int depth) {
    if (depth >= limits_.maxDepth) {
        fail("Values nested too deeply");
        return false;
    }
    return true;
}

std::optional<std::uint32_t> Amf3Decoder::u29() {
    std::uint32_t result = 0;
    for (int i = 0; i < 4; ++i) {
        const std::uint8_t* p = nullptr;
        if (!take(1, p)) return std::nullopt;
        if (i == 3) return (result << 8) | *p;
        result = (result << 7) | (*p & 0x7Fu);
        if ((*p & 0x80u) == 0) return result;
    }
    return result;
}

std::optional<std::string> Amf3Decoder::string() {
    const std::optional<std::uint32_t> header = u29();
    if (!header) return std::nullopt;
    std::string result;
    if ((*header & 1u) == 0) {
        const std::uint32_t index = *header >> 1;
        if (index >= strings_.size()) return fail("String reference " + std::to_string(index) + " out of range");
        result = strings_[index];
    } else {
        const std::uint32_t length = *header >> 1;
        const std::uint8_t* p = nullptr;
        if (!take(length, p)) return std::nullopt;
        result.assign(reinterpret_cast<const char*>(p), length);
        if (length > 0) strings_.push_back(result);
    }
    // A reference repeats a string without repeating its bytes: the total is limited,
    // not only each string.
    stringBytes_ += result.size();
    if (stringBytes_ > limits_.maxStringBytes) return fail("Too much text");
    return result;
}

std::optional<std::size_t> Amf3Decoder::startObject(AmfValue placeholder) {
    objects_.push_back(std::move(placeholder));
    finished_.push_back(false);
    return objects_.size() - 1;
}

std::optional<AmfValue> Amf3Decoder::objectReference(std::uint32_t header) {
    const std::uint32_t index = header >> 1;
    if (index >= objects_.size()) return fail("Object reference " + std::to_string(index) + " out of range");
    if (!finished_[index]) return fail("Object reference " + std::to_string(index) + " to an object still being read");
    return objects_[index];
}

std::optional<AmfValue> Amf3Decoder::value(int depth) {
    if (++values_ > limits_.maxValues) return fail("Too many values");
    const std::uint8_t* p = nullptr;
    if (!take(1, p)) return std::nullopt;
    const std::uint8_t marker = *p;
    switch (marker) {
        case UNDEFINED:
            return AmfValue();
        case NULL_VALUE:
            return AmfValue(nullptr);
        case FALSE_VALUE:
            return AmfValue(false);
        case TRUE_VALUE:
            return AmfValue(true);
        case INTEGER: {
            const std::optional<std::uint32_t> raw = u29();
            if (!raw) return std::nullopt;
            // 29 bits, two's complement.
            const auto value = static_cast<std::int32_t>(*raw << 3) >> 3;
            return AmfValue(value);
        }
        case DOUBLE:
            if (!take(8, p)) return std::nullopt;
            return AmfValue(bigEndianDouble(p));
        case STRING: {
            std::optional<std::string> text = string();
            if (!text) return std::nullopt;
            return AmfValue(std::move(*text));
        }
        case ARRAY:
            if (!enter(depth)) return std::nullopt;
            return array(depth + 1);
        case OBJECT:
            if (!enter(depth)) return std::nullopt;
            return object(depth + 1);
        case DICTIONARY:
            if (!enter(depth)) return std::nullopt;
            return dictionary(depth + 1);
        case VECTOR_INT:
            return numberVector<std::int32_t>(4);
        case VECTOR_UINT:
            return numberVector<std::uint32_t>(4);
        case VECTOR_DOUBLE:
            return numberVector<double>(8);
        case VECTOR_OBJECT:
            if (!enter(depth)) return std::nullopt;
            return objectVector(depth + 1);
        case XML_DOC:
        case XML:
            return fail("XML values are not accepted");
        case DATE:
            return fail("Date values are not accepted");
        case BYTE_ARRAY:
            return fail("Byte array values are not accepted");
        default:
            return fail("Unknown marker " + std::to_string(marker));
    }
}

std::optional<AmfValue> Amf3Decoder::array(int depth) {
    const std::optional<std::uint32_t> header = u29();
    if (!header) return std::nullopt;
    if ((*header & 1u) == 0) return objectReference(*header);
    const std::uint32_t denseCount = *header >> 1;
    auto result = std::make_shared<AmfValue::Array>();
    const std::size_t slot = *startObject(AmfValue(result));
    for (;;) {
        std::optional<std::string> key = string();
        if (!key) return std::nullopt;
        if (key->empty()) break;
        std::optional<AmfValue> item = value(depth);
        if (!item) return std::nullopt;
        result->associative.emplace_back(std::move(*key), std::move(*item));
    }
    if (!countFits(denseCount, 1)) return std::nullopt;
    result->dense.reserve(denseCount);
    for (std::uint32_t i = 0; i < denseCount; ++i) {
        std::optional<AmfValue> item = value(depth);
        if (!item) return std::nullopt;
        result->dense.push_back(std::move(*item));
    }
    finished_[slot] = true;
    return AmfValue(std::move(result));
}

std::optional<AmfValue> Amf3Decoder::object(int depth) {
    const std::optional<std::uint32_t> header = u29();
    if (!header) return std::nullopt;
    if ((*header & 1u) == 0) return objectReference(*header);
    std::shared_ptr<const AmfValue::Traits> traits;
    if ((*header & 2u) == 0) {
        const std::uint32_t index = *header >> 2;
        if (index >= traits_.size()) return fail("Traits reference " + std::to_string(index) + " out of range");
        traits = traits_[index];
    } else {
        if ((*header & 4u) != 0) return fail("Externalizable objects are not accepted");
        auto made = std::make_shared<AmfValue::Traits>();
        made->dynamic = (*header & 8u) != 0;
        const std::uint32_t sealedCount = *header >> 4;
        std::optional<std::string> className = string();
        if (!className) return std::nullopt;
        made->className = std::move(*className);
        if (!countFits(sealedCount, 1)) return std::nullopt;
        made->sealedNames.reserve(sealedCount);
        for (std::uint32_t i = 0; i < sealedCount; ++i) {
            std::optional<std::string> name = string();
            if (!name) return std::nullopt;
            made->sealedNames.push_back(std::move(*name));
        }
        traits = made;
        traits_.push_back(traits);
    }
    auto result = std::make_shared<AmfValue::Object>();
    result->traits = traits;
    const std::size_t slot = *startObject(AmfValue(result));
    if (!countFits(static_cast<std::uint32_t>(traits->sealedNames.size()), 1)) return std::nullopt;
    result->sealedValues.reserve(traits->sealedNames.size());
    for (std::size_t i = 0; i < traits->sealedNames.size(); ++i) {
        std::optional<AmfValue> item = value(depth);
        if (!item) return std::nullopt;
        result->sealedValues.push_back(std::move(*item));
    }
    if (traits->dynamic) {
        for (;;) {
            std::optional<std::string> name = string();
            if (!name) return std::nullopt;
            if (name->empty()) break;
            std::optional<AmfValue> item = value(depth);
            if (!item) return std::nullopt;
            result->dynamicMembers.emplace_back(std::move(*name), std::move(*item));
        }
    }
    finished_[slot] = true;
    return AmfValue(std::move(result));
}

std::optional<AmfValue> Amf3Decoder::dictionary(int depth) {
    const std::optional<std::uint32_t> header = u29();
    if (!header) return std::nullopt;
    if ((*header & 1u) == 0) return objectReference(*header);
    const std::uint32_t count = *header >> 1;
    const std::uint8_t* p = nullptr;
    if (!take(1, p)) return std::nullopt;
    auto result = std::make_shared<AmfValue::Dictionary>();
    result->weakKeys = *p != 0;
    const std::size_t slot = *startObject(AmfValue(result));
    if (!countFits(count, 2)) return std::nullopt;
    result->entries.reserve(count);
    for (std::uint32_t i = 0; i < count; ++i) {
        std::optional<AmfValue> key = value(depth);
        if (!key) return std::nullopt;
        std::optional<AmfValue> item = value(depth);
        if (!item) return std::nullopt;
        result->entries.emplace_back(std::move(*key), std::move(*item));
    }
    finished_[slot] = true;
    return AmfValue(std::move(result));
}

template <typename T>
std::optional<AmfValue> Amf3Decoder::numberVector(std::size_t width) {
    const std::optional<std::uint32_t> header = u29();
    if (!header) return std::nullopt;
    if ((*header & 1u) == 0) return objectReference(*header);
    const std::uint32_t count = *header >> 1;
    const std::uint8_t* p = nullptr;
    if (!take(1, p)) return std::nullopt;
    auto result = std::make_shared<AmfValue::Vector<T>>();
    result->fixed = *p != 0;
    const std::size_t slot = *startObject(AmfValue(result));
    if (!countFits(count, width)) return std::nullopt;
    if (++values_ > limits_.maxValues || count > limits_.maxValues - values_) return fail("Too many values");
    values_ += count;
    result->items.reserve(count);
    for (std::uint32_t i = 0; i < count; ++i) {
        take(width, p);
        if constexpr (std::is_same_v<T, double>) {
            result->items.push_back(bigEndianDouble(p));
        } else {
            result->items.push_back(static_cast<T>(bigEndian32(p)));
        }
    }
    finished_[slot] = true;
    return AmfValue(std::move(result));
}

std::optional<AmfValue> Amf3Decoder::objectVector(int depth) {
    const std::optional<std::uint32_t> header = u29();
    if (!header) return std::nullopt;
    if ((*header & 1u) == 0) return objectReference(*header);
    const std::uint32_t count = *header >> 1;
    const std::uint8_t* p = nullptr;
    if (!take(1, p)) return std::nullopt;
    auto result = std::make_shared<AmfValue::ObjectVector>();
    result->fixed = *p != 0;
    const std::size_t slot = *startObject(AmfValue(result));
    std::optional<std::string> typeName = string();
    if (!typeName) return std::nullopt;
    result->typeName = std::move(*typeName);
    if (!countFits(count, 1)) return std::nullopt;
    result->items.reserve(count);
    for (std::uint32_t i = 0; i < count; ++i) {
        std::optional<AmfValue> item = value(depth);
        if (!item) return std::nullopt;
        result->items.push_back(std::move(*item));
    }
    finished_[slot] = true;
    return AmfValue(std::move(result));
}

}  // namespace platform::io
