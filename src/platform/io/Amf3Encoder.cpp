#include "platform/io/Amf3Encoder.h"

#include <bit>

#include "platform/core/ErrorHook.h"

namespace platform::io {
namespace {

constexpr std::uint32_t U29_LIMIT = 1u << 29;
constexpr std::int32_t INT29_MIN = -(1 << 28);
constexpr std::int32_t INT29_MAX = (1 << 28) - 1;

// Traits compare by content: the key spells them out with every length, so that no
// two different traits share one.
std::string traitsKey(const AmfValue::Traits& traits) {
    std::string key = std::to_string(traits.className.size()) + ":" + traits.className + (traits.dynamic ? "d" : "s");
    for (const std::string& name : traits.sealedNames) key += std::to_string(name.size()) + ":" + name;
    return key;
}

// Leaves the open set as it was on every way out of a value.
class OpenGuard {
public:
    OpenGuard(std::unordered_set<const void*>& open, const void* identity) : open_(open), identity_(identity) {
        open_.insert(identity_);
    }
    ~OpenGuard() { open_.erase(identity_); }
    OpenGuard(const OpenGuard&) = delete;
    OpenGuard& operator=(const OpenGuard&) = delete;

private:
    std::unordered_set<const void*>& open_;
    const void* identity_;
};

}  // namespace

std::optional<std::vector<std::uint8_t>> Amf3Encoder::encode(const AmfValue& value, std::string* error) {
    Amf3Encoder encoder;
    if (!encoder.writeValue(value)) {
        const std::string reason = "Cannot write AMF3 data: " + encoder.error();
        if (error) {
            *error = reason;
        } else {
            platform::core::ErrorHook::report(reason);
        }
        return std::nullopt;
    }
    return std::move(encoder.bytes_);
}

bool Amf3Encoder::fail(std::string reason) {
    if (error_.empty()) error_ = std::move(reason);
    return false;
}

bool Amf3Encoder::writeValue(const AmfValue& value) { return error_.empty() && this->value(value, 0); }

bool Amf3Encoder::writeString(std::string_view text) { return error_.empty() && string(text); }

bool Amf3Encoder::u29(std::uint32_t value) {
    if (value >= U29_LIMIT) return fail("Number " + std::to_string(value) + " too large for 29 bits");
    if (value < 0x80u) {
        bytes_.push_back(static_cast<std::uint8_t>(value));
    } else if (value < 0x4000u) {
        bytes_.push_back(static_cast<std::uint8_t>((value >> 7) | 0x80u));
        bytes_.push_back(static_cast<std::uint8_t>(value & 0x7Fu));
    } else if (value < 0x200000u) {
        bytes_.push_back(static_cast<std::uint8_t>((value >> 14) | 0x80u));
        bytes_.push_back(static_cast<std::uint8_t>(((value >> 7) & 0x7Fu) | 0x80u));
        bytes_.push_back(static_cast<std::uint8_t>(value & 0x7Fu));
    } else {
        bytes_.push_back(static_cast<std::uint8_t>((value >> 22) | 0x80u));
        bytes_.push_back(static_cast<std::uint8_t>(((value >> 15) & 0x7Fu) | 0x80u));
        bytes_.push_back(static_cast<std::uint8_t>(((value >> 8) & 0x7Fu) | 0x80u));
        bytes_.push_back(static_cast<std::uint8_t>(value & 0xFFu));
    }
    return true;
}

bool Amf3Encoder::count(std::size_t value) {
    // A count or length goes with a flag bit into 29 bits.
    if (value >= (U29_LIMIT >> 1)) return fail("Count " + std::to_string(value) + " too large");
    return u29((static_cast<std::uint32_t>(value) << 1) | 1u);
}

bool Amf3Encoder::string(std::string_view text) {
    if (!text.empty()) {
        const auto found = strings_.find(std::string(text));
        if (found != strings_.end()) return u29(found->second << 1);
    }
    if (!count(text.size())) return false;
    bytes_.insert(bytes_.end(), text.begin(), text.end());
    if (!text.empty()) {
        const auto index = static_cast<std::uint32_t>(strings_.size());
        strings_.emplace(std::string(text), index);
    }
    return true;
}

void Amf3Encoder::bigEndian32(std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) bytes_.push_back(static_cast<std::uint8_t>(value >> shift));
}

void Amf3Encoder::doubleBits(double value) {
    const auto bits = std::bit_cast<std::uint64_t>(value);
    for (int shift = 56; shift >= 0; shift -= 8) bytes_.push_back(static_cast<std::uint8_t>(bits >> shift));
}

bool Amf3Encoder::reference(const void* identity, bool& failed) {
    failed = false;
    if (open_.count(identity) != 0) {
        failed = true;
        return fail("A value contains itself");
    }
    const auto found = objects_.find(identity);
    if (found != objects_.end()) {
        failed = !u29(found->second << 1);
        return true;
    }
    const auto index = static_cast<std::uint32_t>(objects_.size());
    objects_.emplace(identity, index);
    return false;
}

bool Amf3Encoder::traits(const AmfValue::Traits& traits) {
    const std::string key = traitsKey(traits);
    const auto found = traits_.find(key);
    if (found != traits_.end()) return u29((found->second << 2) | 1u);
    if (traits.sealedNames.size() >= (U29_LIMIT >> 4)) return fail("Too many sealed members");
    const std::uint32_t header =
        (static_cast<std::uint32_t>(traits.sealedNames.size()) << 4) | (traits.dynamic ? 8u : 0u) | 3u;
    if (!u29(header) || !string(traits.className)) return false;
    for (const std::string& name : traits.sealedNames) {
        if (!string(name)) return false;
    }
    const auto index = static_cast<std::uint32_t>(traits_.size());
    traits_.emplace(key, index);
    return true;
}

bool Amf3Encoder::members(const std::vector<std::pair<std::string, AmfValue>>& members, int depth) {
    for (const auto& [name, item] : members) {
        if (name.empty()) return fail("A member with an empty name");
        if (!string(name) || !value(item, depth)) return false;
    }
    return string("");
}

bool Amf3Encoder::value(const AmfValue& item, int depth) {
    using Type = AmfValue::Type;
    const Type type = item.type();
    const bool nested = type == Type::Array || type == Type::Object || type == Type::Dictionary ||
                        type == Type::ObjectVector;
    if (nested && depth >= MAX_DEPTH) return fail("Values nested too deeply");
    // A complex value with no content behind it has nothing to write but null.
    if (type >= Type::Array && item.identity() == nullptr) {
        bytes_.push_back(0x01);
        return true;
    }
    switch (type) {
        case Type::Undefined:
            bytes_.push_back(0x00);
            return true;
        case Type::Null:
            bytes_.push_back(0x01);
            return true;
        case Type::Boolean:
            bytes_.push_back(item.asBool() ? 0x03 : 0x02);
            return true;
        case Type::Integer: {
            const std::int32_t number = item.asInt();
            if (number < INT29_MIN || number > INT29_MAX) {
                bytes_.push_back(0x05);
                doubleBits(number);
                return true;
            }
            bytes_.push_back(0x04);
            return u29(static_cast<std::uint32_t>(number) & (U29_LIMIT - 1));
        }
        case Type::Double:
            bytes_.push_back(0x05);
            doubleBits(item.asNumber());
            return true;
        case Type::String:
            bytes_.push_back(0x06);
            return string(*item.asString());
        default:
            break;
    }

    const void* identity = item.identity();
    bool failed = false;
    switch (type) {
        case Type::Array: {
            bytes_.push_back(0x09);
            if (reference(identity, failed)) return !failed;
            if (failed) return false;
            const OpenGuard guard(open_, identity);
            const AmfValue::Array& array = *item.asArray();
            if (!count(array.dense.size()) || !members(array.associative, depth + 1)) return false;
            for (const AmfValue& element : array.dense) {
                if (!value(element, depth + 1)) return false;
            }
            return true;
        }
        case Type::Object: {
            bytes_.push_back(0x0A);
            if (reference(identity, failed)) return !failed;
            if (failed) return false;
            const OpenGuard guard(open_, identity);
            const AmfValue::Object& object = *item.asObject();
            static const AmfValue::Traits anonymous{"", {}, true};
            const AmfValue::Traits& shape = object.traits ? *object.traits : anonymous;
            if (shape.sealedNames.size() != object.sealedValues.size()) {
                return fail("Sealed values do not match the sealed names");
            }
            if (!shape.dynamic && !object.dynamicMembers.empty()) return fail("Dynamic members on a sealed object");
            if (!traits(shape)) return false;
            for (const AmfValue& element : object.sealedValues) {
                if (!value(element, depth + 1)) return false;
            }
            return !shape.dynamic || members(object.dynamicMembers, depth + 1);
        }
        case Type::Dictionary: {
            bytes_.push_back(0x11);
            if (reference(identity, failed)) return !failed;
            if (failed) return false;
            const OpenGuard guard(open_, identity);
            const AmfValue::Dictionary& dictionary = *item.asDictionary();
            if (!count(dictionary.entries.size())) return false;
            bytes_.push_back(dictionary.weakKeys ? 1 : 0);
            for (const auto& [key, element] : dictionary.entries) {
                if (!value(key, depth + 1) || !value(element, depth + 1)) return false;
            }
            return true;
        }
        case Type::IntVector:
        case Type::UintVector: {
            bytes_.push_back(type == Type::IntVector ? 0x0D : 0x0E);
            if (reference(identity, failed)) return !failed;
            if (failed) return false;
            if (type == Type::IntVector) {
                const auto& vector = *item.asIntVector();
                if (!count(vector.items.size())) return false;
                bytes_.push_back(vector.fixed ? 1 : 0);
                for (const std::int32_t element : vector.items) bigEndian32(static_cast<std::uint32_t>(element));
            } else {
                const auto& vector = *item.asUintVector();
                if (!count(vector.items.size())) return false;
                bytes_.push_back(vector.fixed ? 1 : 0);
                for (const std::uint32_t element : vector.items) bigEndian32(element);
            }
            return true;
        }
        case Type::DoubleVector: {
            bytes_.push_back(0x0F);
            if (reference(identity, failed)) return !failed;
            if (failed) return false;
            const auto& vector = *item.asDoubleVector();
            if (!count(vector.items.size())) return false;
            bytes_.push_back(vector.fixed ? 1 : 0);
            for (const double element : vector.items) doubleBits(element);
            return true;
        }
        case Type::ObjectVector: {
            bytes_.push_back(0x10);
            if (reference(identity, failed)) return !failed;
            if (failed) return false;
            const OpenGuard guard(open_, identity);
            const auto& vector = *item.asObjectVector();
            if (!count(vector.items.size())) return false;
            bytes_.push_back(vector.fixed ? 1 : 0);
            if (!string(vector.typeName)) return false;
            for (const AmfValue& element : vector.items) {
                if (!value(element, depth + 1)) return false;
            }
            return true;
        }
        default:
            return fail("Unknown value");
    }
}

}  // namespace platform::io
