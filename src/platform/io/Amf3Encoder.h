#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/io/AmfValue.h"
#include "platform/io/ByteWriter.h"

namespace platform::io {

// Writes AMF3 that Amf3Decoder reads back to equal values. A string written before is
// written as a reference, so are traits equal to traits written before and any shared
// value written before (the same pointer). Integers outside the 29 bits the format holds
// are written as doubles. Refused, with error() telling why: values nested deeper than
// the decoder accepts, a value that contains itself, an empty member name (the format
// ends a member list with it), an object whose sealed values do not match its names.
class Amf3Encoder {
public:
    static constexpr int MAX_DEPTH = 64;  // as deep as the decoder reads by default

    bool writeValue(const AmfValue& value);
    // A string with no marker (the member names of the store's file).
    bool writeString(std::string_view text);
    void writeByte(std::uint8_t byte) { out_.u8(byte); }

    const std::vector<std::uint8_t>& bytes() const { return out_.data(); }
    const std::string& error() const { return error_; }

    // The bytes of one value. A failure is answered in `error` when given, else
    // reported through the error hook.
    static std::optional<std::vector<std::uint8_t>> encode(const AmfValue& value, std::string* error = nullptr);

private:
    bool value(const AmfValue& value, int depth);
    bool integer(std::int32_t value);
    // The complex values, from their marker on; `depth` is that of their content.
    bool array(const AmfValue::Array& array, int depth);
    bool object(const AmfValue::Object& object, int depth);
    bool dictionary(const AmfValue::Dictionary& dictionary, int depth);
    template <typename T>
    bool numberVector(std::uint8_t marker, const AmfValue::Vector<T>& vector);
    bool objectVector(const AmfValue::ObjectVector& vector, int depth);

    bool u29(std::uint32_t value);
    bool count(std::size_t value);
    bool string(std::string_view text);
    // After the value's marker: when the value was written before, writes a reference
    // and answers whether that worked; answers false for a value that contains itself.
    // Otherwise gives the value the next index and answers nothing: its content follows.
    std::optional<bool> reference(const void* identity);
    bool traits(const AmfValue::Traits& traits);
    bool members(const std::vector<std::pair<std::string, AmfValue>>& members, int depth);
    bool fail(std::string reason);

    ByteWriter out_;
    std::string error_;
    std::unordered_map<std::string, std::uint32_t> strings_;
    std::map<std::string, std::uint32_t> traits_;
    std::unordered_map<const void*, std::uint32_t> objects_;
    std::unordered_set<const void*> open_;
};

}  // namespace platform::io
