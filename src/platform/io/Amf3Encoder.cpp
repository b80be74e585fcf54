/*
 * Turns an AmfValue tree into AMF3 bytes by walking it depth first and appending to one byte
 * writer. value() writes a marker and hands complex values to their own writers, which call
 * value() again for their content. Strings, traits and shared values each have a table of indices,
 * and a repeat is written as an index into it. The tables live as long as the encoder, so a later
 * writeValue() can refer back to what an earlier one wrote. The first failure is kept in error_,
 * and after it writeValue() and writeString() refuse to write.
 */
#include "platform/io/Amf3Encoder.h"

#include <type_traits>

#include "platform/core/ErrorHook.h"
#include "platform/io/Amf3Marker.h"

namespace platform::io {
namespace {

using Marker = Amf3Marker;

// First number that no longer fits into 29 bits: 536870912.
constexpr std::uint32_t U29_LIMIT = 1u << 29;
// The signed range of 29 bits, -268435456 to 268435455; integer() switches to a double outside it.
constexpr std::int32_t INT29_MIN = -(1 << 28);
constexpr std::int32_t INT29_MAX = (1 << 28) - 1;

// Traits compare by content: the key spells them out with every length, so that no
// two different traits share one.
std::string traitsKey(const AmfValue::Traits& traits) {
    // Class "Foo", sealed, with the one name "ab" gives "3:Foos2:ab"; the anonymous dynamic shape
    // gives "0:d".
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
    // Bytes written before a failure stay in the local encoder and are dropped with it, so a
    // caller gets a whole value or nothing.
    if (!encoder.writeValue(value)) {
        const std::string reason = "Cannot write AMF3 data: " + encoder.error();
        if (error) {
            *error = reason;
        } else {
            platform::core::ErrorHook::report(reason);
        }
        return std::nullopt;
    }
    return encoder.out_.release();
}

bool Amf3Encoder::fail(std::string reason) {
    // Only the first reason is kept, since it names the cause. The false result lets callers fail
    // and return in one statement.
    if (error_.empty()) error_ = std::move(reason);
    return false;
}

// The top value starts at depth 0. A failure does not take back bytes already written, so bytes()
// may then end in the middle of a value.
bool Amf3Encoder::writeValue(const AmfValue& value) { return error_.empty() && this->value(value, 0); }

bool Amf3Encoder::writeString(std::string_view text) { return error_.empty() && string(text); }

bool Amf3Encoder::u29(std::uint32_t value) {
    // Writes seven bits a byte, highest first, with 0x80 meaning that another byte follows. 300
    // takes two bytes: 300 >> 7 is 2, giving 0x82, then the low seven bits give 0x2C.
    if (value >= U29_LIMIT) return fail("Number " + std::to_string(value) + " too large for 29 bits");
    if (value < 0x80u) {
        out_.u8(static_cast<std::uint8_t>(value));
    } else if (value < 0x4000u) {
        out_.u8(static_cast<std::uint8_t>((value >> 7) | 0x80u));
        out_.u8(static_cast<std::uint8_t>(value & 0x7Fu));
    } else if (value < 0x200000u) {
        out_.u8(static_cast<std::uint8_t>((value >> 14) | 0x80u));
        out_.u8(static_cast<std::uint8_t>(((value >> 7) & 0x7Fu) | 0x80u));
        out_.u8(static_cast<std::uint8_t>(value & 0x7Fu));
    } else {
        // The fourth byte has no continuation bit and carries eight bits, hence the shifts 22, 15
        // and 8 in place of multiples of seven: 7 + 7 + 7 + 8 makes 29.
        out_.u8(static_cast<std::uint8_t>((value >> 22) | 0x80u));
        out_.u8(static_cast<std::uint8_t>(((value >> 15) & 0x7Fu) | 0x80u));
        out_.u8(static_cast<std::uint8_t>(((value >> 8) & 0x7Fu) | 0x80u));
        out_.u8(static_cast<std::uint8_t>(value & 0xFFu));
    }
    return true;
}

bool Amf3Encoder::count(std::size_t value) {
    // A count or length goes with a flag bit into 29 bits.
    if (value >= (U29_LIMIT >> 1)) return fail("Count " + std::to_string(value) + " too large");
    // The low bit 1 says that the content follows, where a reference has 0 there. A length of 5 is
    // written as 11.
    return u29((static_cast<std::uint32_t>(value) << 1) | 1u);
}

bool Amf3Encoder::string(std::string_view text) {
    // The empty string neither enters the table nor is looked up in it: it is written as length 0,
    // the single byte 0x01, and takes no index.
    if (!text.empty()) {
        const auto found = strings_.find(std::string(text));
        if (found != strings_.end()) return u29(found->second << 1);
    }
    if (!count(text.size())) return false;
    out_.text(text);
    if (!text.empty()) {
        // Indices follow the order of first writing, so the table's size is the next free one. The
        // second distinct string has index 1 and is later written as 2.
        const auto index = static_cast<std::uint32_t>(strings_.size());
        strings_.emplace(std::string(text), index);
    }
    return true;
}

std::optional<bool> Amf3Encoder::reference(const void* identity) {
    // Must come before the lookup below: a value still being written already has its index, so a
    // cycle would otherwise pass for an ordinary reference. The false from fail() fills the
    // optional, so callers stop there.
    if (open_.count(identity) != 0) return fail("A value contains itself");
    // The key is an address, so values must stay alive between writes with the same encoder; a new
    // value at a reused address would be taken for the old one.
    const auto found = objects_.find(identity);
    if (found != objects_.end()) return u29(found->second << 1);
    // The index is given before the content is written, so a container comes before the values
    // inside it in the numbering.
    const auto index = static_cast<std::uint32_t>(objects_.size());
    objects_.emplace(identity, index);
    return std::nullopt;
}

bool Amf3Encoder::traits(const AmfValue::Traits& traits) {
    const std::string key = traitsKey(traits);
    const auto found = traits_.find(key);
    // The low bits 01 mean an object written in full whose traits are a reference. Index 2 gives
    // 9.
    if (found != traits_.end()) return u29((found->second << 2) | 1u);
    if (traits.sealedNames.size() >= (U29_LIMIT >> 4)) return fail("Too many sealed members");
    // The low bits 11 announce both the object and its traits in full, 8 marks dynamic members,
    // and the count starts at bit 4. Two sealed names on a dynamic shape give 32 + 8 + 3 = 43. The
    // limit above keeps the shifted count within 29 bits.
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
        // An empty name would be read as the terminator written after the loop, and the rest of
        // the list would be lost.
        if (name.empty()) return fail("A member with an empty name");
        if (!string(name) || !value(item, depth)) return false;
    }
    return string("");
}

bool Amf3Encoder::value(const AmfValue& item, int depth) {
    using Type = AmfValue::Type;
    const Type type = item.type();
    // Only types that hold other values count toward the depth; vectors of numbers end the
    // recursion. With the top at depth 0, MAX_DEPTH containers may lie within each other and one
    // more is refused.
    const bool nested =
        type == Type::Array || type == Type::Object || type == Type::Dictionary || type == Type::ObjectVector;
    if (nested && depth >= MAX_DEPTH) return fail("Values nested too deeply");
    // A complex value with no content behind it has nothing to write but null.
    if (type >= Type::Array && item.identity() == nullptr) {
        out_.u8(Marker::NULL_VALUE);
        return true;
    }
    switch (type) {
        case Type::Undefined: out_.u8(Marker::UNDEFINED); return true;
        case Type::Null: out_.u8(Marker::NULL_VALUE); return true;
        case Type::Boolean: out_.u8(item.asBool() ? Marker::TRUE_VALUE : Marker::FALSE_VALUE); return true;
        case Type::Integer: return integer(item.asInt());
        case Type::Double:
            out_.u8(Marker::DOUBLE);
            out_.f64(item.asNumber());
            return true;
        case Type::String: out_.u8(Marker::STRING); return string(*item.asString());
        case Type::Array: return array(*item.asArray(), depth + 1);
        case Type::Object: return object(*item.asObject(), depth + 1);
        case Type::Dictionary: return dictionary(*item.asDictionary(), depth + 1);
        case Type::IntVector: return numberVector(Marker::VECTOR_INT, *item.asIntVector());
        case Type::UintVector: return numberVector(Marker::VECTOR_UINT, *item.asUintVector());
        case Type::DoubleVector: return numberVector(Marker::VECTOR_DOUBLE, *item.asDoubleVector());
        case Type::ObjectVector: return objectVector(*item.asObjectVector(), depth + 1);
        default: return fail("Unknown value");
    }
}

bool Amf3Encoder::integer(std::int32_t number) {
    if (number < INT29_MIN || number > INT29_MAX) {
        out_.u8(Marker::DOUBLE);
        out_.f64(number);
        return true;
    }
    out_.u8(Marker::INTEGER);
    // The mask keeps the low 29 bits of the two's complement form: -1 becomes 0x1FFFFFFF and is
    // written as four 0xFF bytes.
    return u29(static_cast<std::uint32_t>(number) & (U29_LIMIT - 1));
}

bool Amf3Encoder::array(const AmfValue::Array& array, int depth) {
    out_.u8(Marker::ARRAY);
    if (const std::optional<bool> done = reference(&array)) return *done;
    // Opened only after reference() has answered nothing. Opened earlier, it would make
    // reference() see the value as containing itself.
    const OpenGuard guard(open_, &array);
    // The format puts the dense count first, then the named members with their terminator, and the
    // dense elements last.
    if (!count(array.dense.size()) || !members(array.associative, depth)) return false;
    for (const AmfValue& element : array.dense) {
        if (!value(element, depth)) return false;
    }
    return true;
}

bool Amf3Encoder::object(const AmfValue::Object& object, int depth) {
    out_.u8(Marker::OBJECT);
    if (const std::optional<bool> done = reference(&object)) return *done;
    const OpenGuard guard(open_, &object);
    // An object without traits is written as an anonymous dynamic one. Traits are matched by
    // content, so it shares an index with other objects of that shape.
    static const AmfValue::Traits anonymous{"", {}, true};
    const AmfValue::Traits& shape = object.traits ? *object.traits : anonymous;
    // The sealed values are written without names or a count, so a mismatch would shift what a
    // reader takes from the bytes that follow.
    if (shape.sealedNames.size() != object.sealedValues.size()) {
        return fail("Sealed values do not match the sealed names");
    }
    if (!shape.dynamic && !object.dynamicMembers.empty()) return fail("Dynamic members on a sealed object");
    if (!traits(shape)) return false;
    for (const AmfValue& element : object.sealedValues) {
        if (!value(element, depth)) return false;
    }
    // A sealed object has no member list, not even a terminator; a dynamic one gets the terminator
    // even when it has no members.
    return !shape.dynamic || members(object.dynamicMembers, depth);
}

bool Amf3Encoder::dictionary(const AmfValue::Dictionary& dictionary, int depth) {
    out_.u8(Marker::DICTIONARY);
    if (const std::optional<bool> done = reference(&dictionary)) return *done;
    const OpenGuard guard(open_, &dictionary);
    // Counts pairs, not values: each entry writes its key and then its element.
    if (!count(dictionary.entries.size())) return false;
    out_.u8(dictionary.weakKeys ? 1 : 0);
    for (const auto& [key, element] : dictionary.entries) {
        if (!value(key, depth) || !value(element, depth)) return false;
    }
    return true;
}

// Numbers hold no values, so a vector of them cannot contain itself.
template <typename T>
bool Amf3Encoder::numberVector(std::uint8_t marker, const AmfValue::Vector<T>& vector) {
    // Takes part in the same index table as the other complex values, so it must call reference()
    // even though it needs no guard.
    out_.u8(marker);
    if (const std::optional<bool> done = reference(&vector)) return *done;
    if (!count(vector.items.size())) return false;
    out_.u8(vector.fixed ? 1 : 0);
    for (const T element : vector.items) {
        if constexpr (std::is_same_v<T, double>) {
            out_.f64(element);
        } else {
            // The cast keeps the bits of a negative integer: -1 goes out as 0xFFFFFFFF. These
            // elements have no marker and are not bound to 29 bits.
            out_.u32(static_cast<std::uint32_t>(element));
        }
    }
    return true;
}

bool Amf3Encoder::objectVector(const AmfValue::ObjectVector& vector, int depth) {
    out_.u8(Marker::VECTOR_OBJECT);
    if (const std::optional<bool> done = reference(&vector)) return *done;
    const OpenGuard guard(open_, &vector);
    if (!count(vector.items.size())) return false;
    out_.u8(vector.fixed ? 1 : 0);
    // The type name goes through the string table, so a repeated name costs only a reference.
    if (!string(vector.typeName)) return false;
    for (const AmfValue& element : vector.items) {
        if (!value(element, depth)) return false;
    }
    return true;
}

}  // namespace platform::io
