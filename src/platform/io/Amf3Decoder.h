#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/io/AmfValue.h"
#include "platform/io/ByteReader.h"

namespace platform::io {

// Reads AMF3, the runtime's published object serialisation, from outside bytes. Every
// read is bounds-checked; nesting, the number of values and the bytes of text are
// limited, and no count the input claims is trusted before the bytes to back it are
// there. The three reference tables (strings, objects, traits) live as long as the
// decoder, so several values read one after the other share them, as in the store's
// file. Externalizable objects, dates, XML and byte arrays are refused. A value that
// refers to an object still being read (a cycle) is refused too: values are shared,
// not cyclic.
//
// After a failure the decoder answers nothing more and error() tells why.
class Amf3Decoder {
public:
    struct Limits {
        int maxDepth = 64;
        std::size_t maxValues = std::size_t{1} << 22;
        std::size_t maxStringBytes = std::size_t{64} << 20;
    };

    explicit Amf3Decoder(std::span<const std::uint8_t> bytes) : Amf3Decoder(bytes, Limits{}) {}
    Amf3Decoder(std::span<const std::uint8_t> bytes, Limits limits);

    std::optional<AmfValue> readValue();
    // A string with no marker (the member names of the store's file).
    std::optional<std::string> readString();
    std::optional<std::uint8_t> readByte();

    std::size_t position() const { return reader_.position(); }
    bool atEnd() const { return reader_.atEnd(); }
    bool failed() const { return !error_.empty(); }
    const std::string& error() const { return error_; }

    // The value at the start of the bytes (bytes after it are not read). A failure is
    // answered in `error` when given, else reported through the error hook.
    static std::optional<AmfValue> decode(std::span<const std::uint8_t> bytes, std::string* error = nullptr);

private:
    std::optional<AmfValue> value(int depth);
    std::optional<std::uint32_t> u29();
    std::optional<std::string> string();
    template <typename T>
    std::optional<T> need(std::optional<T> read);
    bool countFits(std::uint32_t count, std::size_t bytesEach);
    bool enter(int depth);
    std::optional<std::size_t> startObject(AmfValue placeholder);
    std::optional<AmfValue> objectReference(std::uint32_t header);
    std::optional<AmfValue> array(int depth);
    std::optional<AmfValue> object(int depth);
    std::optional<AmfValue> dictionary(int depth);
    template <typename T>
    std::optional<AmfValue> numberVector();
    std::optional<AmfValue> objectVector(int depth);
    std::nullopt_t fail(std::string reason);

    ByteReader reader_;
    Limits limits_;
    std::size_t values_ = 0;
    std::size_t stringBytes_ = 0;
    std::string error_;
    std::vector<std::string> strings_;
    std::vector<std::shared_ptr<const AmfValue::Traits>> traits_;
    std::vector<AmfValue> objects_;
    std::vector<bool> finished_;
};

}  // namespace platform::io
