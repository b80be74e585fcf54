/*
 * Translates between the bytes of a shared object file and its name and members. Reading checks
 * the header field by field, then hands the rest to the AMF0 or AMF3 decoder that the version byte
 * names; readBody serves both. Writing encodes the members first, because the header in front of
 * them carries the total length. One decoder or encoder runs through the whole body, since AMF3
 * references may point back to earlier members.
 */
#include "platform/io/SolCodec.h"

#include <algorithm>
#include <unordered_map>

#include "platform/core/ErrorHook.h"
#include "platform/io/Amf0Decoder.h"
#include "platform/io/Amf3Decoder.h"
#include "platform/io/Amf3Encoder.h"
#include "platform/io/ByteReader.h"
#include "platform/io/ByteWriter.h"

namespace platform::io {
namespace {

constexpr std::uint16_t MARKER = 0x00BF;
constexpr std::uint8_t SIGNATURE[] = {'T', 'C', 'S', 'O', 0x00, 0x04, 0x00, 0x00, 0x00, 0x00};
// Between the name and the AMF version.
constexpr std::uint8_t PADDING[] = {0x00, 0x00, 0x00};

// Gives back an empty optional, so that read can report and return in one statement.
std::optional<SolCodec::Content> failed(const std::string& reason, std::string* error) {
    const std::string text = "Cannot read shared object data: " + reason;
    if (error) {
        *error = text;
    } else {
        platform::core::ErrorHook::report(text);
    }
    return std::nullopt;
}

// Later members of one name replace earlier ones, as assignments would.
void store(SolCodec::Content& content, std::unordered_map<std::string, std::size_t>& index, std::string name,
           AmfValue value) {
    // The size before appending is the new member's position. The name is copied into the index,
    // as it is moved into the member afterwards. Reading a=1, b=2, a=3 gives a=3, b=2: the first
    // place is kept, the last value wins.
    const auto [found, added] = index.emplace(name, content.members.size());
    if (!added) {
        content.members[found->second].second = std::move(value);
        return;
    }
    content.members.emplace_back(std::move(name), std::move(value));
}

// A template, so that both decoders can be used through the method names they share. An empty body
// gives no members and counts as success.
template <typename Decoder>
bool readBody(Decoder& decoder, SolCodec::Content& content, std::string& reason) {
    std::unordered_map<std::string, std::size_t> index;
    while (!decoder.atEnd()) {
        // Each step runs only if the one before gave something, so an empty end byte stands for a
        // failure in any of the three, and the decoder's error tells which.
        std::optional<std::string> name = decoder.readString();
        std::optional<AmfValue> value;
        if (name) value = decoder.readValue();
        std::optional<std::uint8_t> end;
        if (value) end = decoder.readByte();
        if (!end) {
            reason = decoder.error();
            return false;
        }
        // A value of the wrong length would shift everything after it; the 0 byte catches that at
        // the member where it happens.
        if (*end != 0) {
            reason = "Member \"" + *name + "\" not ended by 0";
            return false;
        }
        store(content, index, std::move(*name), std::move(*value));
    }
    return true;
}

}  // namespace

std::optional<SolCodec::Content> SolCodec::read(std::span<const std::uint8_t> bytes, std::string* error) {
    ByteReader reader(bytes);
    const auto marker = reader.u16();
    const auto length = reader.u32();
    const std::size_t counted = reader.remaining();  // the length counts every byte after it
    const auto signature = reader.bytes(sizeof SIGNATURE);
    const auto nameLength = reader.u16();
    // A failed read fails every later one: the last one stands for all.
    if (!nameLength) return failed("too short", error);
    // Checked before the length, so that a foreign file is called that and not a file of the wrong
    // length.
    if (*marker != MARKER) return failed("not a shared object file", error);
    // Must match exactly: bytes missing from the end and bytes added to it are both refused.
    if (*length != counted) {
        return failed("length " + std::to_string(*length) + " does not match the file", error);
    }
    if (!std::equal(signature->begin(), signature->end(), std::begin(SIGNATURE))) {
        return failed("not a shared object file", error);
    }
    std::optional<std::string> name = reader.text(*nameLength);
    const auto padding = reader.bytes(sizeof PADDING);
    const auto version = reader.u8();
    // A version that was read proves that the name and the padding were read too, so both can be
    // dereferenced below.
    if (!version) return failed("name runs past the end", error);
    if (!std::equal(padding->begin(), padding->end(), std::begin(PADDING))) {
        return failed("unknown header after the name", error);
    }
    Content content;
    content.name = std::move(*name);
    const std::span<const std::uint8_t> body = reader.rest();
    std::string reason;
    if (*version == 3) {
        Amf3Decoder decoder(body);
        if (!readBody(decoder, content, reason)) return failed(reason, error);
    } else if (*version == 0) {
        Amf0Decoder decoder(body);
        if (!readBody(decoder, content, reason)) return failed(reason, error);
    } else {
        return failed("unknown AMF version " + std::to_string(*version), error);
    }
    return content;
}

std::optional<std::vector<std::uint8_t>> SolCodec::write(const Content& content, std::string* error) {
    auto refuse = [&](const std::string& reason) -> std::optional<std::vector<std::uint8_t>> {
        const std::string text = "Cannot write shared object data: " + reason;
        if (error) {
            *error = text;
        } else {
            platform::core::ErrorHook::report(text);
        }
        return std::nullopt;
    };
    // The header has 16 bits for the name's length, so 65535 bytes is the most; the cast further
    // down relies on this check.
    if (content.name.size() > 0xFFFF) return refuse("name too long");
    Amf3Encoder body;
    for (const auto& [name, value] : content.members) {
        // Names and values go through the same encoder in the order readBody expects, each member
        // closed by a 0 byte.
        if (!body.writeString(name) || !body.writeValue(value)) return refuse(body.error());
        body.writeByte(0);
    }
    // Everything after the length field, as read counts it. An object named "a" without members
    // gives 10 + 2 + 1 + 3 + 1 + 0 = 17, in a file of 23 bytes.
    const std::size_t rest = sizeof SIGNATURE + 2 + content.name.size() + sizeof PADDING + 1 + body.bytes().size();
    if (rest > 0xFFFFFFFFu) return refuse("too large");
    ByteWriter out;
    // The 6 bytes are the marker and the length field, which the length does not count.
    out.reserve(6 + rest);
    out.u16(MARKER);
    out.u32(static_cast<std::uint32_t>(rest));
    out.bytes(SIGNATURE);
    out.u16(static_cast<std::uint16_t>(content.name.size()));
    out.text(content.name);
    out.bytes(PADDING);
    // The AMF version, which makes read choose Amf3Decoder; it must match the encoder used for the
    // body.
    out.u8(3);
    out.bytes(body.bytes());
    return out.release();
}

}  // namespace platform::io
