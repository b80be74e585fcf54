/*
 * Decodes values by recursive descent: `value` reads a marker and passes containers to a method of
 * their own, which calls `value` again for the contents. Strings, objects and traits enter tables
 * in the order they are met, and later headers may name them by index, so the order of reads and
 * table insertions must match the writer's. Container methods share one pattern: read the header,
 * answer a reference at once, else claim a slot, check the count against the bytes left, fill the
 * container and mark the slot finished. The first failure is recorded and unwinds everything.
 */
#include "platform/io/Amf3Decoder.h"

#include <type_traits>
#include <utility>

#include "platform/core/ErrorHook.h"
#include "platform/io/Amf3Marker.h"

namespace platform::io {

using Marker = Amf3Marker;

Amf3Decoder::Amf3Decoder(std::span<const std::uint8_t> bytes, Limits limits) : reader_(bytes), limits_(limits) {}

// `error` is written only on failure, so a caller should test the result and not the text.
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

// A non-empty `error_` is what `failed` tests, so recording a reason also stops later public
// reads. Later reasons are ignored in favour of the first.
std::nullopt_t Amf3Decoder::fail(std::string reason) {
    if (error_.empty()) error_ = std::move(reason) + " at byte " + std::to_string(reader_.position());
    return std::nullopt;
}

// Passes a successful read through unchanged and records an error for a short one, so callers need
// only return when the result is empty.
template <typename T>
std::optional<T> Amf3Decoder::need(std::optional<T> read) {
    if (!read) fail("Data ends early");
    return read;
}

std::optional<AmfValue> Amf3Decoder::readValue() {
    if (failed()) return std::nullopt;
    return value(0);
}

// Uses the same string table and text budget as strings inside values, so a name read here can be
// referred to by a later value, and the other way round.
std::optional<std::string> Amf3Decoder::readString() {
    if (failed()) return std::nullopt;
    return string();
}

std::optional<std::uint8_t> Amf3Decoder::readByte() {
    if (failed()) return std::nullopt;
    return need(reader_.u8());
}

// Dividing the bytes left, and not multiplying the count, keeps the test free of overflow. With 10
// bytes left and 8 per element, 10 / 8 gives 1, so a count of 2 is refused. `bytesEach` must not
// be zero.
bool Amf3Decoder::countFits(std::uint32_t count, std::size_t bytesEach) {
    // Every element takes at least `bytesEach` bytes: a count the rest of the input
    // cannot hold is false, and nothing is reserved for it.
    if (count > reader_.remaining() / bytesEach) {
        fail("Count " + std::to_string(count) + " larger than the data");
        return false;
    }
    return true;
}

// Called with the depth of the container about to open, before its header is read. At the default
// limit of 64, depths 0 to 63 pass.
bool Amf3Decoder::enter(int depth) {
    if (depth >= limits_.maxDepth) {
        fail("Values nested too deeply");
        return false;
    }
    return true;
}

// Reads a variable-length number of one to four bytes. The first three give 7 bits each, their
// high bit saying that another byte follows; the fourth gives all 8, which makes 29. For example,
// 0x81 0x00 gives (1 << 7) | 0 = 128.
std::optional<std::uint32_t> Amf3Decoder::u29() {
    std::uint32_t result = 0;
    for (int i = 0; i < 4; ++i) {
        const std::optional<std::uint8_t> byte = need(reader_.u8());
        if (!byte) return std::nullopt;
        if (i == 3) return (result << 8) | *byte;
        result = (result << 7) | (*byte & 0x7Fu);
        if ((*byte & 0x80u) == 0) return result;
    }
    return result;
}

// The header's low bit tells an inline string (1) from a reference (0); the other bits are the
// byte length or the table index. Header 0x07 is 3 bytes of text to follow, and header 0x02 is a
// reference to entry 1.
std::optional<std::string> Amf3Decoder::string() {
    const std::optional<std::uint32_t> header = u29();
    if (!header) return std::nullopt;
    std::string result;
    if ((*header & 1u) == 0) {
        const std::uint32_t index = *header >> 1;
        if (index >= strings_.size()) return fail("String reference " + std::to_string(index) + " out of range");
        result = strings_[index];
    } else {
        std::optional<std::string> text = need(reader_.text(*header >> 1));
        if (!text) return std::nullopt;
        result = std::move(*text);
        // An empty string takes no table entry. Storing it would shift the index of every string
        // after it and make later references pick the wrong text.
        if (!result.empty()) strings_.push_back(result);
    }
    // A reference repeats a string without repeating its bytes: the total is limited,
    // not only each string.
    stringBytes_ += result.size();
    if (stringBytes_ > limits_.maxStringBytes) return fail("Too much text");
    return result;
}

// Claims the next reference index before the contents are read, because containers are numbered in
// the order they begin: an outer array comes before the arrays inside it. `objects_` and
// `finished_` grow together and share that index. The result always holds a value, so callers
// dereference it directly.
std::optional<std::size_t> Amf3Decoder::startObject(AmfValue placeholder) {
    objects_.push_back(std::move(placeholder));
    finished_.push_back(false);
    return objects_.size() - 1;
}

std::optional<AmfValue> Amf3Decoder::objectReference(std::uint32_t header) {
    const std::uint32_t index = header >> 1;
    if (index >= objects_.size()) return fail("Object reference " + std::to_string(index) + " out of range");
    // The slot of an enclosing container exists already but is not finished; handing it out would
    // let a container hold itself.
    if (!finished_[index]) return fail("Object reference " + std::to_string(index) + " to an object still being read");
    return objects_[index];
}

// Each call counts one value, references included, over the decoder's whole life. `depth` is the
// number of containers around this value; their contents are read at `depth + 1`.
std::optional<AmfValue> Amf3Decoder::value(int depth) {
    if (++values_ > limits_.maxValues) return fail("Too many values");
    const std::optional<std::uint8_t> read = need(reader_.u8());
    if (!read) return std::nullopt;
    const std::uint8_t marker = *read;
    switch (marker) {
        case Marker::UNDEFINED: return AmfValue();
        case Marker::NULL_VALUE: return AmfValue(nullptr);
        case Marker::FALSE_VALUE: return AmfValue(false);
        case Marker::TRUE_VALUE: return AmfValue(true);
        // Shifting left by 3 brings the sign, bit 28, up to bit 31, and the signed shift back
        // copies it down: 0x1FFFFFFF becomes -1 and 0x10000000 becomes -268435456.
        case Marker::INTEGER: {
            const std::optional<std::uint32_t> raw = u29();
            if (!raw) return std::nullopt;
            // 29 bits, two's complement.
            const auto value = static_cast<std::int32_t>(*raw << 3) >> 3;
            return AmfValue(value);
        }
        case Marker::DOUBLE: {
            const std::optional<double> number = need(reader_.f64());
            if (!number) return std::nullopt;
            return AmfValue(*number);
        }
        case Marker::STRING: {
            std::optional<std::string> text = string();
            if (!text) return std::nullopt;
            return AmfValue(std::move(*text));
        }
        case Marker::ARRAY:
            if (!enter(depth)) return std::nullopt;
            return array(depth + 1);
        case Marker::OBJECT:
            if (!enter(depth)) return std::nullopt;
            return object(depth + 1);
        case Marker::DICTIONARY:
            if (!enter(depth)) return std::nullopt;
            return dictionary(depth + 1);
        // Number vectors hold no nested values, so they need no depth check.
        case Marker::VECTOR_INT: return numberVector<std::int32_t>();
        case Marker::VECTOR_UINT: return numberVector<std::uint32_t>();
        case Marker::VECTOR_DOUBLE: return numberVector<double>();
        case Marker::VECTOR_OBJECT:
            if (!enter(depth)) return std::nullopt;
            return objectVector(depth + 1);
        // The known but refused kinds fail at the marker, before their contents are read, so
        // nothing after them can be decoded either.
        case Marker::XML_DOC:
        case Marker::XML: return fail("XML values are not accepted");
        case Marker::DATE: return fail("Date values are not accepted");
        case Marker::BYTE_ARRAY: return fail("Byte array values are not accepted");
        default: return fail("Unknown marker " + std::to_string(marker));
    }
}

// The header carries the dense count, but the named part comes first in the bytes, ended by an
// empty key.
std::optional<AmfValue> Amf3Decoder::array(int depth) {
    const std::optional<std::uint32_t> header = u29();
    if (!header) return std::nullopt;
    if ((*header & 1u) == 0) return objectReference(*header);
    const std::uint32_t denseCount = *header >> 1;
    auto result = std::make_shared<AmfValue::Array>();
    // An index is kept, not a reference to the entry, since containers read inside this one grow
    // the tables and may move their storage.
    const std::size_t slot = *startObject(AmfValue(result));
    for (;;) {
        std::optional<std::string> key = string();
        if (!key) return std::nullopt;
        if (key->empty()) break;
        std::optional<AmfValue> item = value(depth);
        if (!item) return std::nullopt;
        result->associative.emplace_back(std::move(*key), std::move(*item));
    }
    // Checked only now, after the named members have used up their bytes, so the count is compared
    // with what is left for the dense items.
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

// The header's low bits are flags: bit 0 is an inline object, bit 1 inline traits, bit 2
// externalizable, bit 3 dynamic, and the rest is the sealed count. So 0x1B is a dynamic object
// with new traits and one sealed name. With bit 1 clear, the bits from 2 up are a traits index:
// 0x05 means entry 1.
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
        // Stored before any member value is read, so that a nested object of the same class can
        // refer to these traits.
        traits_.push_back(traits);
    }
    auto result = std::make_shared<AmfValue::Object>();
    result->traits = traits;
    const std::size_t slot = *startObject(AmfValue(result));
    // Needed again here: traits taken by reference bring a name count that was checked at an
    // earlier position, and each sealed value still needs at least one byte now.
    if (!countFits(static_cast<std::uint32_t>(traits->sealedNames.size()), 1)) return std::nullopt;
    result->sealedValues.reserve(traits->sealedNames.size());
    // Values carry no names of their own; each belongs to the sealed name at the same position.
    for (std::size_t i = 0; i < traits->sealedNames.size(); ++i) {
        std::optional<AmfValue> item = value(depth);
        if (!item) return std::nullopt;
        result->sealedValues.push_back(std::move(*item));
    }
    // Only dynamic traits are followed by this list. Reading it for other objects would take the
    // next value's bytes for a name.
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
    const std::optional<std::uint8_t> weakKeys = need(reader_.u8());
    if (!weakKeys) return std::nullopt;
    auto result = std::make_shared<AmfValue::Dictionary>();
    result->weakKeys = *weakKeys != 0;
    const std::size_t slot = *startObject(AmfValue(result));
    // An entry is a key and a value, each at least one marker byte, hence 2. Keys may be of any
    // accepted kind, and equal keys stay as separate entries in the order read.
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

// Items are raw numbers without markers, 4 bytes each for the integer types and 8 for double, so
// `sizeof(T)` is also the size used to check the count.
template <typename T>
std::optional<AmfValue> Amf3Decoder::numberVector() {
    const std::optional<std::uint32_t> header = u29();
    if (!header) return std::nullopt;
    if ((*header & 1u) == 0) return objectReference(*header);
    const std::uint32_t count = *header >> 1;
    const std::optional<std::uint8_t> fixed = need(reader_.u8());
    if (!fixed) return std::nullopt;
    auto result = std::make_shared<AmfValue::Vector<T>>();
    result->fixed = *fixed != 0;
    const std::size_t slot = *startObject(AmfValue(result));
    if (!countFits(count, sizeof(T))) return std::nullopt;
    // Items do not pass through `value`, so they are charged here all at once. Comparing the count
    // with what is left avoids a sum that could wrap: with a limit of 100 and 40 used, 60 items
    // pass and 61 fail.
    if (++values_ > limits_.maxValues || count > limits_.maxValues - values_) return fail("Too many values");
    values_ += count;
    result->items.reserve(count);
    for (std::uint32_t i = 0; i < count; ++i) {
        std::optional<T> item;
        // Both integer kinds are read as 32 unsigned bits and then cast, so 0xFFFFFFFF becomes -1
        // in a signed vector. A short read leaves `item` empty, with the error already recorded.
        if constexpr (std::is_same_v<T, double>) {
            item = need(reader_.f64());
        } else if (const std::optional<std::uint32_t> bits = need(reader_.u32())) {
            item = static_cast<T>(*bits);
        }
        if (!item) return std::nullopt;
        result->items.push_back(*item);
    }
    finished_[slot] = true;
    return AmfValue(std::move(result));
}

std::optional<AmfValue> Amf3Decoder::objectVector(int depth) {
    const std::optional<std::uint32_t> header = u29();
    if (!header) return std::nullopt;
    if ((*header & 1u) == 0) return objectReference(*header);
    const std::uint32_t count = *header >> 1;
    const std::optional<std::uint8_t> fixed = need(reader_.u8());
    if (!fixed) return std::nullopt;
    auto result = std::make_shared<AmfValue::ObjectVector>();
    result->fixed = *fixed != 0;
    const std::size_t slot = *startObject(AmfValue(result));
    // The type name goes through the shared string table, so it may be a reference and may be
    // referred to later. It takes no object index, so the items' own containers are numbered
    // straight after this vector.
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
    // Set only once every item is in; from here on later values may refer to this vector.
    finished_[slot] = true;
    return AmfValue(std::move(result));
}

}  // namespace platform::io
