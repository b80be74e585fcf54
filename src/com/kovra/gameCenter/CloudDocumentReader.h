#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace com::kovra::gameCenter {

// Reads the bytes of the two cloud documents. Bytes from the cloud are outside bytes:
// a document that is empty, not UTF-8 or not of its document's form gives nothing and
// says why in `problem`, so that nothing is adopted from it.
class CloudDocumentReader {
public:
    using Bytes = std::optional<std::vector<std::uint8_t>>;

    // The level document: a whole decimal number, blanks, tabs and line breaks around
    // it allowed.
    static std::optional<int> levelIndex(const Bytes& data, std::string& problem);
    // The extras document: "id,0" or "id,1" entries joined by "/".
    static std::optional<std::string> extras(const Bytes& data, std::string& problem);

    static bool isUtf8(std::string_view text);

private:
    static std::optional<std::string> text(const Bytes& data, std::string& problem);
};

}  // namespace com::kovra::gameCenter
