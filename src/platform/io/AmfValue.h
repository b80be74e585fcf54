#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace platform::io {

// One value of the runtime's object serialisation (AMF): what the key-value store and
// the ground files hold. Scalars are held by value; arrays, objects, dictionaries and
// vectors are shared, as the format has them: two places that name the same object hold
// the same pointer, and writing the value back writes a reference to it.
class AmfValue {
public:
    enum class Type {
        Undefined,
        Null,
        Boolean,
        Integer,
        Double,
        String,
        Array,
        Object,
        Dictionary,
        IntVector,
        UintVector,
        DoubleVector,
        ObjectVector
    };

    // An array: the dense part (indices 0..n-1) and the named members.
    struct Array {
        std::vector<AmfValue> dense;
        std::vector<std::pair<std::string, AmfValue>> associative;
    };
    // The shape of an object: its class ("" for an anonymous object), the names of its
    // sealed members in order, and whether it carries dynamic members.
    struct Traits {
        std::string className;
        std::vector<std::string> sealedNames;
        bool dynamic = false;
        bool operator==(const Traits&) const = default;
    };
    struct Object {
        std::shared_ptr<const Traits> traits;
        std::vector<AmfValue> sealedValues;  // one per sealed name
        std::vector<std::pair<std::string, AmfValue>> dynamicMembers;
        // The member of that name, sealed or dynamic; null when absent. A name given more
        // than once answers its last value.
        const AmfValue* member(std::string_view name) const;
    };
    // A dictionary: any value as a key, in the order the entries were stored.
    struct Dictionary {
        bool weakKeys = false;
        std::vector<std::pair<AmfValue, AmfValue>> entries;
        // The value under a key equal to `key` (integer 3 and double 3 are different
        // keys, as the format keeps them); null when there is none.
        const AmfValue* find(const AmfValue& key) const;
    };
    template <typename T>
    struct Vector {
        bool fixed = false;
        std::vector<T> items;
    };
    struct ObjectVector {
        bool fixed = false;
        std::string typeName;  // the element class, "" or "*" for any
        std::vector<AmfValue> items;
    };

    AmfValue() = default;  // undefined
    AmfValue(std::nullptr_t) : value_(Null{}) {}
    AmfValue(bool value) : value_(value) {}
    AmfValue(std::int32_t value) : value_(value) {}
    AmfValue(double value) : value_(value) {}
    AmfValue(std::string value) : value_(std::move(value)) {}
    AmfValue(const char* value) : value_(std::string(value)) {}
    AmfValue(std::string_view value) : value_(std::string(value)) {}
    AmfValue(std::shared_ptr<Array> value) : value_(std::move(value)) {}
    AmfValue(std::shared_ptr<Object> value) : value_(std::move(value)) {}
    AmfValue(std::shared_ptr<Dictionary> value) : value_(std::move(value)) {}
    AmfValue(std::shared_ptr<Vector<std::int32_t>> value) : value_(std::move(value)) {}
    AmfValue(std::shared_ptr<Vector<std::uint32_t>> value) : value_(std::move(value)) {}
    AmfValue(std::shared_ptr<Vector<double>> value) : value_(std::move(value)) {}
    AmfValue(std::shared_ptr<ObjectVector> value) : value_(std::move(value)) {}

    static AmfValue null() { return AmfValue(nullptr); }
    // An anonymous dynamic object with these members.
    static AmfValue anonymous(std::vector<std::pair<std::string, AmfValue>> members);

    Type type() const { return static_cast<Type>(value_.index()); }
    bool isUndefined() const { return type() == Type::Undefined; }
    bool isNull() const { return type() == Type::Null; }
    // Null or undefined: no value.
    bool isNothing() const { return isUndefined() || isNull(); }
    bool isNumber() const { return type() == Type::Integer || type() == Type::Double; }

    bool asBool() const;                  // false unless a boolean true
    std::int32_t asInt() const;           // integers, doubles truncated toward zero; else 0
    double asNumber() const;              // integers and doubles; else 0
    const std::string* asString() const;  // null unless a string
    const Array* asArray() const;
    const Object* asObject() const;
    const Dictionary* asDictionary() const;
    const Vector<std::int32_t>* asIntVector() const;
    const Vector<std::uint32_t>* asUintVector() const;
    const Vector<double>* asDoubleVector() const;
    const ObjectVector* asObjectVector() const;

    // The shared part of a complex value (its identity); null for a scalar.
    const void* identity() const;

    // A member by name: of an object (sealed or dynamic), the named part of an array,
    // or a dictionary's string key. Null when there is none.
    const AmfValue* get(std::string_view name) const;
    // Element i of an array's dense part, of a vector of objects, or the value of a
    // dictionary under the integer key i. Null when there is none.
    const AmfValue* at(std::size_t index) const;

    // Deep equality; doubles compare by value (NaN equal to NaN).
    bool operator==(const AmfValue& other) const;

private:
    struct Undefined {};
    struct Null {};
    std::variant<Undefined, Null, bool, std::int32_t, double, std::string, std::shared_ptr<Array>,
                 std::shared_ptr<Object>, std::shared_ptr<Dictionary>, std::shared_ptr<Vector<std::int32_t>>,
                 std::shared_ptr<Vector<std::uint32_t>>, std::shared_ptr<Vector<double>>, std::shared_ptr<ObjectVector>>
        value_;
};

}  // namespace platform::io
