/*
 * Turns cloud bytes into a level number or an extras string, or into nothing with a reason in
 * `problem`. Both readers first go through text(), which refuses absent, empty or non-UTF-8 bytes,
 * and only then check the form of their own document. `problem` is written on failure alone, so a
 * caller should look at it only when the result is empty.
 */
#include "com/kovra/gameCenter/CloudDocumentReader.h"

#include <charconv>
#include <cstddef>

namespace com::kovra::gameCenter {

namespace {
bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
    return text;
}

bool isExtrasEntry(std::string_view entry) {
    // The flag is all that follows the first comma, so "a,1,0" gives "1,0" and is refused, as is
    // an entry with an empty id.
    const std::size_t comma = entry.find(',');
    if (comma == 0 || comma == std::string_view::npos) return false;
    const std::string_view flag = entry.substr(comma + 1);
    return flag == "0" || flag == "1";
}
}  // namespace

std::optional<int> CloudDocumentReader::levelIndex(const Bytes& data, std::string& problem) {
    const auto whole = text(data, problem);
    if (!whole) return std::nullopt;
    const std::string_view number = trimmed(*whole);
    int value = 0;
    const char* end = number.data() + number.size();
    const auto [ptr, error] = std::from_chars(number.data(), end, value);
    // from_chars stops at the first foreign character without an error, so "12a" is caught only by
    // ptr != end. A number too large for int sets error. A minus sign passes, a plus sign does
    // not.
    if (number.empty() || error != std::errc() || ptr != end) {
        problem = "is not a level index";
        return std::nullopt;
    }
    return value;
}

std::optional<std::string> CloudDocumentReader::extras(const Bytes& data, std::string& problem) {
    auto whole = text(data, problem);
    if (!whole) return std::nullopt;
    std::size_t start = 0;
    while (true) {
        const std::size_t slash = whole->find('/', start);
        // With no slash left the count is npos - start, which substr cuts to the end of the text.
        // After a trailing slash the last entry is empty, so the whole document is refused.
        const std::string_view entry = std::string_view(*whole).substr(start, slash - start);
        if (!isExtrasEntry(entry)) {
            problem = "is not a list of extras";
            return std::nullopt;
        }
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return whole;
}

std::optional<std::string> CloudDocumentReader::text(const Bytes& data, std::string& problem) {
    if (!data || data->empty()) {
        problem = "is empty";
        return std::nullopt;
    }
    std::string whole(data->begin(), data->end());
    if (!isUtf8(whole)) {
        problem = "is not UTF-8 text";
        return std::nullopt;
    }
    return whole;
}

bool CloudDocumentReader::isUtf8(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        std::size_t length = 0;
        std::uint32_t code = 0;
        if (lead < 0x80) {
            ++i;
            continue;
        } else if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
            code = lead & 0x1Fu;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            code = lead & 0x0Fu;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            code = lead & 0x07u;
        } else {
            return false;
        }
        // Checked before the loop, which would otherwise read past the end of a text cut inside a
        // character.
        if (text.size() - i < length) return false;
        for (std::size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0u) != 0x80u) return false;
            // Each following byte adds six bits: C3 A9 starts as 3 and becomes (3 << 6) | 0x29 =
            // 0xE9.
            code = (code << 6) | (next & 0x3Fu);
        }
        // Overlong forms, surrogates and code points past the last plane are not UTF-8.
        const std::uint32_t smallest = length == 3 ? 0x800u : length == 4 ? 0x10000u : 0x80u;
        if (code < smallest || (code >= 0xD800u && code <= 0xDFFFu) || code > 0x10FFFFu) return false;
        i += length;
    }
    return true;
}

}  // namespace com::kovra::gameCenter
