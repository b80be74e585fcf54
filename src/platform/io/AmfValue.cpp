/*
 * Gives AmfValue its reading, lookup and comparison. The as...() methods are the base: they answer
 * a default or null for another type instead of failing, and get() and at() try them in turn to
 * find out what they hold. Comparison goes from operator== through the same...() helpers and back
 * to operator== for nested values. Much of it relies on type() being the index of the variant, so
 * the Type enum and the variant's alternatives must keep the same order.
 */
#include "platform/io/AmfValue.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace platform::io {
namespace {

// Compares shared values by content, with the same pointer as a shortcut that spares the walk. Two
// null pointers are equal; a null and a non-null one are not, even when the latter points to an
// empty value.
template <typename T>
bool samePointee(const std::shared_ptr<T>& a, const std::shared_ptr<T>& b, bool (*equal)(const T&, const T&)) {
    if (a == b) return true;
    if (!a || !b) return false;
    return equal(*a, *b);
}

// Plain == says that NaN differs from itself, which would make a value holding one unequal to its
// own copy. 0.0 and -0.0 count as equal.
bool sameDouble(double a, double b) { return a == b || (std::isnan(a) && std::isnan(b)); }

bool sameArray(const AmfValue::Array& a, const AmfValue::Array& b) {
    // The named members are compared as a list, so the same members in another order make a
    // different array.
    return a.dense == b.dense && a.associative == b.associative;
}

bool sameObject(const AmfValue::Object& a, const AmfValue::Object& b) {
    // Shared traits are settled by the pointer, others by content. Missing traits equal only
    // missing traits, not an explicit anonymous shape.
    const bool sameTraits = a.traits == b.traits || (a.traits && b.traits && *a.traits == *b.traits);
    return sameTraits && a.sealedValues == b.sealedValues && a.dynamicMembers == b.dynamicMembers;
}

bool sameDictionary(const AmfValue::Dictionary& a, const AmfValue::Dictionary& b) {
    // Entries are compared in stored order, so equal pairs stored in another order do not match.
    return a.weakKeys == b.weakKeys && a.entries == b.entries;
}

template <typename T>
bool sameVector(const AmfValue::Vector<T>& a, const AmfValue::Vector<T>& b) {
    // The sizes must match before the loop, which indexes both vectors by the length of the first.
    if (a.fixed != b.fixed || a.items.size() != b.items.size()) return false;
    for (std::size_t i = 0; i < a.items.size(); ++i) {
        // Doubles need sameDouble() for the NaN rule; integers compare directly.
        if constexpr (std::is_same_v<T, double>) {
            if (!sameDouble(a.items[i], b.items[i])) return false;
        } else if (a.items[i] != b.items[i]) {
            return false;
        }
    }
    return true;
}

bool sameObjectVector(const AmfValue::ObjectVector& a, const AmfValue::ObjectVector& b) {
    // The type names are compared as text, so "" and "*" make different vectors although both
    // stand for any element.
    return a.fixed == b.fixed && a.typeName == b.typeName && a.items == b.items;
}

}  // namespace

const AmfValue* AmfValue::Object::member(std::string_view name) const {
    // A name written twice means what a reader that assigns the members in stream order
    // (sealed first, then dynamic) ends with: the last one.
    for (auto it = dynamicMembers.rbegin(); it != dynamicMembers.rend(); ++it) {
        if (it->first == name) return &it->second;
    }
    if (traits) {
        // Goes backward for the same last-one-wins rule. The smaller size bounds the index where
        // names and values differ in number: with 3 names and 2 values it tries 1, then 0. The
        // test before the decrement keeps the unsigned index from passing below 0.
        for (std::size_t i = std::min(traits->sealedNames.size(), sealedValues.size()); i-- > 0;) {
            if (traits->sealedNames[i] == name) return &sealedValues[i];
        }
    }
    return nullptr;
}

const AmfValue* AmfValue::Dictionary::find(const AmfValue& key) const {
    for (const auto& [candidate, value] : entries) {
        if (candidate == key) return &value;
    }
    return nullptr;
}

AmfValue AmfValue::anonymous(std::vector<std::pair<std::string, AmfValue>> members) {
    // One traits instance serves all objects made here, so comparing two of them settles the
    // traits by pointer.
    static const std::shared_ptr<const Traits> anonymousTraits = std::make_shared<Traits>(Traits{"", {}, true});
    auto object = std::make_shared<Object>();
    object->traits = anonymousTraits;
    object->dynamicMembers = std::move(members);
    return AmfValue(std::move(object));
}

bool AmfValue::asBool() const {
    // Nothing is converted: the integer 1 or the string "true" reads as false.
    const bool* value = std::get_if<bool>(&value_);
    return value && *value;
}

std::int32_t AmfValue::asInt() const {
    if (const auto* value = std::get_if<std::int32_t>(&value_)) return *value;
    if (const auto* value = std::get_if<double>(&value_)) {
        // Out-of-range and NaN doubles have no integer: they read as 0 rather than
        // as undefined behaviour.
        if (std::isnan(*value) || *value >= 2147483648.0 || *value <= -2147483649.0) return 0;
        return static_cast<std::int32_t>(*value);
    }
    return 0;
}

double AmfValue::asNumber() const {
    // Every 32-bit integer has an exact double, so nothing is lost here.
    if (const auto* value = std::get_if<std::int32_t>(&value_)) return *value;
    if (const auto* value = std::get_if<double>(&value_)) return *value;
    return 0;
}

// Points into this value, so it is valid only until the value is changed or destroyed.
const std::string* AmfValue::asString() const { return std::get_if<std::string>(&value_); }

namespace {
// Null has two meanings here: the value is of another type, or it is of this type with an empty
// pointer. Callers that must tell them apart need type(). The pointer does not share ownership.
template <typename T, typename Variant>
const T* pointee(const Variant& value) {
    const auto* pointer = std::get_if<std::shared_ptr<T>>(&value);
    return pointer ? pointer->get() : nullptr;
}
}  // namespace

const AmfValue::Array* AmfValue::asArray() const { return pointee<Array>(value_); }
const AmfValue::Object* AmfValue::asObject() const { return pointee<Object>(value_); }
const AmfValue::Dictionary* AmfValue::asDictionary() const { return pointee<Dictionary>(value_); }
const AmfValue::Vector<std::int32_t>* AmfValue::asIntVector() const { return pointee<Vector<std::int32_t>>(value_); }
const AmfValue::Vector<std::uint32_t>* AmfValue::asUintVector() const { return pointee<Vector<std::uint32_t>>(value_); }
const AmfValue::Vector<double>* AmfValue::asDoubleVector() const { return pointee<Vector<double>>(value_); }
const AmfValue::ObjectVector* AmfValue::asObjectVector() const { return pointee<ObjectVector>(value_); }

const void* AmfValue::identity() const {
    return std::visit(
        [](const auto& value) -> const void* {
            // Picks out the shared pointers by their get() method; the scalar alternatives have
            // none. An empty shared pointer gives null as well, which the encoder uses to write
            // such a value as null.
            if constexpr (requires { value.get(); }) {
                return static_cast<const void*>(value.get());
            } else {
                return nullptr;
            }
        },
        value_);
}

const AmfValue* AmfValue::get(std::string_view name) const {
    if (const Object* object = asObject()) return object->member(name);
    if (const Array* array = asArray()) {
        // The first member of that name wins here, unlike in Object::member(), where the last one
        // does.
        for (const auto& [key, value] : array->associative) {
            if (key == name) return &value;
        }
        return nullptr;
    }
    if (const Dictionary* dictionary = asDictionary()) {
        for (const auto& [key, value] : dictionary->entries) {
            // Keys that are not strings are passed over: the integer key 3 is not found under the
            // name "3".
            const std::string* text = key.asString();
            if (text && *text == name) return &value;
        }
    }
    return nullptr;
}

const AmfValue* AmfValue::at(std::size_t index) const {
    if (const Array* array = asArray()) return index < array->dense.size() ? &array->dense[index] : nullptr;
    if (const ObjectVector* vector = asObjectVector()) {
        return index < vector->items.size() ? &vector->items[index] : nullptr;
    }
    if (const Dictionary* dictionary = asDictionary()) {
        // Dictionary keys are 32-bit integers, so a larger index would change its value in the
        // cast below and could find another entry.
        if (index > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())) return nullptr;
        // Finds integer keys only; an entry under the double 3.0 is not found for index 3.
        return dictionary->find(AmfValue(static_cast<std::int32_t>(index)));
    }
    return nullptr;
}

bool AmfValue::operator==(const AmfValue& other) const {
    // Values of different types are never equal, so the integer 3 differs from the double 3.0. The
    // std::get calls below depend on this check, as they throw on another alternative.
    if (value_.index() != other.value_.index()) return false;
    switch (type()) {
        case Type::Undefined:
        case Type::Null: return true;
        case Type::Boolean: return std::get<bool>(value_) == std::get<bool>(other.value_);
        case Type::Integer: return std::get<std::int32_t>(value_) == std::get<std::int32_t>(other.value_);
        case Type::Double: return sameDouble(std::get<double>(value_), std::get<double>(other.value_));
        case Type::String: return std::get<std::string>(value_) == std::get<std::string>(other.value_);
        case Type::Array:
            // The lists inside compare their elements with this operator again, which is what
            // makes the comparison deep.
            return samePointee<Array>(std::get<std::shared_ptr<Array>>(value_),
                                      std::get<std::shared_ptr<Array>>(other.value_), sameArray);
        case Type::Object:
            return samePointee<Object>(std::get<std::shared_ptr<Object>>(value_),
                                       std::get<std::shared_ptr<Object>>(other.value_), sameObject);
        case Type::Dictionary:
            return samePointee<Dictionary>(std::get<std::shared_ptr<Dictionary>>(value_),
                                           std::get<std::shared_ptr<Dictionary>>(other.value_), sameDictionary);
        case Type::IntVector:
            return samePointee<Vector<std::int32_t>>(std::get<std::shared_ptr<Vector<std::int32_t>>>(value_),
                                                     std::get<std::shared_ptr<Vector<std::int32_t>>>(other.value_),
                                                     sameVector<std::int32_t>);
        case Type::UintVector:
            return samePointee<Vector<std::uint32_t>>(std::get<std::shared_ptr<Vector<std::uint32_t>>>(value_),
                                                      std::get<std::shared_ptr<Vector<std::uint32_t>>>(other.value_),
                                                      sameVector<std::uint32_t>);
        case Type::DoubleVector:
            return samePointee<Vector<double>>(std::get<std::shared_ptr<Vector<double>>>(value_),
                                               std::get<std::shared_ptr<Vector<double>>>(other.value_),
                                               sameVector<double>);
        case Type::ObjectVector:
            return samePointee<ObjectVector>(std::get<std::shared_ptr<ObjectVector>>(value_),
                                             std::get<std::shared_ptr<ObjectVector>>(other.value_), sameObjectVector);
    }
    // Reached only when the index matches none of the types above.
    return false;
}

}  // namespace platform::io
