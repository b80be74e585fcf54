#include "platform/io/SolCodec.h"

#include <cstring>
#include <unordered_map>

#include "platform/core/ErrorHook.h"
#include "platform/io/Amf0Decoder.h"
#include "platform/io/Amf3Decoder.h"
#include "platform/io/Amf3Encoder.h"

namespace platform::io {
namespace {

constexpr std::uint8_t SIGNATURE[] = {'T', 'C', 'S', 'O', 0x00, 0x04, 0x00, 0x00, 0x00, 0x00};

std::optional<SolCodec::Content> failed(const std::string& reason, std::string* error) {
    const std::string text = "Cannot read shared object data: " + reason;
    if (error) {
        *error = text;
    } else {
        platform::core::ErrorHook::report(text);
    }
    return std::nullopt;
}

std::uint32_t bigEndian(const std::uint8_t* p, std::size_t width) {
    std::uint32_t result = 0;
    for (std::size_t i = 0; i < width; ++i) result = (result << 8) | p[i];
    return result;
}

// Later members of one name replace earlier ones, as assignments would.
void store(SolCodec::Content& content, std::unordered_map<std::string, std::size_t>& index, std::string name,
           AmfValue value) {
    const auto [found, added] = index.emplace(name, content.members.size());
    if (!added) {
        content.members[found->second].second = std::move(value);
        return;
    }
    content.members.emplace_back(std::move(name), std::move(value));
}

template <typename Decoder>
bool readBody(Decoder& decoder, SolCodec::Content& content, std::string& reason) {
    std::unordered_map<std::string, std::size_t> index;
    while (!decoder.atEnd()) {
        std::optional<std::string> name = decoder.readString();
        std::optional<AmfValue> value;
        if (name) value = decoder.readValue();
        std::optional<std::uint8_t> end;
        if (value) end = decoder.readByte();
        if (!end) {
            reason = decoder.error();
            return false;
        }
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
    constexpr std::size_t headerSize = 2 + 4 + sizeof SIGNATURE + 2;
    if (bytes.size() < headerSize) return failed("too short", error);
    if (bytes[0] != 0x00 || bytes[1] != 0xBF) return failed("not a shared object file", error);
    const std::uint32_t length = bigEndian(&bytes[2], 4);
    if (length != bytes.size() - 6) return failed("length " + std::to_string(length) + " does not match the file", error);
    if (std::memcmp(&bytes[6], SIGNATURE, sizeof SIGNATURE) != 0) return failed("not a shared object file", error);
    std::size_t position = 6 + sizeof SIGNATURE;
    const std::uint32_t nameLength = bigEndian(&bytes[position], 2);
    position += 2;
    if (nameLength + 4u > bytes.size() - position) return failed("name runs past the end", error);
    Content content;
    content.name.assign(reinterpret_cast<const char*>(&bytes[position]), nameLength);
    position += nameLength;
    if (bytes[position] != 0 || bytes[position + 1] != 0 || bytes[position + 2] != 0) {
        return failed("unknown header after the name", error);
    }
    const std::uint8_t version = bytes[position + 3];
    position += 4;
    const std::span<const std::uint8_t> body = bytes.subspan(position);
    std::string reason;
    if (version == 3) {
        Amf3Decoder decoder(body);
        if (!readBody(decoder, content, reason)) return failed(reason, error);
    } else if (version == 0) {
        Amf0Decoder decoder(body);
        if (!readBody(decoder, content, reason)) return failed(reason, error);
    } else {
        return failed("unknown AMF version " + std::to_string(version), error);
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
    if (content.name.size() > 0xFFFF) return refuse("name too long");
    Amf3Encoder body;
    for (const auto& [name, value] : content.members) {
        if (!body.writeString(name) || !body.writeValue(value)) return refuse(body.error());
        body.writeByte(0);
    }
    std::vector<std::uint8_t> out;
    const std::size_t rest = sizeof SIGNATURE + 2 + content.name.size() + 4 + body.bytes().size();
    if (rest > 0xFFFFFFFFu) return refuse("too large");
    out.reserve(6 + rest);
    out.push_back(0x00);
    out.push_back(0xBF);
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(rest >> shift));
    out.insert(out.end(), std::begin(SIGNATURE), std::end(SIGNATURE));
    out.push_back(static_cast<std::uint8_t>(content.name.size() >> 8));
    out.push_back(static_cast<std::uint8_t>(content.name.size()));
    out.insert(out.end(), content.name.begin(), content.name.end());
    out.insert(out.end(), {0x00, 0x00, 0x00, 0x03});
    out.insert(out.end(), body.bytes().begin(), body.bytes().end());
    return out;
}

}  // namespace platform::io
