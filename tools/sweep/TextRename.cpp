/*
 * Takes a name out of a text by writing DAMAGE after it where it stands. Both searches share
 * renameEach and differ in the text they look for and in the test a hit must pass. Nothing comes
 * back when no hit passes, so a result also tells that the name was there.
 */
#include "TextRename.h"

#include <cctype>

namespace tools::sweep {

namespace {
bool continuesName(char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_'; }

// Every occurrence of `wanted` that `whole` accepts, with DAMAGE written after its `name`.
template <class Whole>
std::optional<std::string> renameEach(std::string_view text, std::string_view wanted, std::size_t nameEnd,
                                      Whole&& whole) {
    if (wanted.empty()) return std::nullopt;
    std::string out;
    std::size_t copied = 0;
    for (std::size_t at = text.find(wanted); at != std::string_view::npos; at = text.find(wanted, at + 1)) {
        if (!whole(at)) continue;
        out.append(text.substr(copied, at + nameEnd - copied));
        out.append(TextRename::DAMAGE);
        // Stops right after the name, so what follows it in `wanted` is copied with the next
        // piece.
        copied = at + nameEnd;
    }
    // An accepted hit leaves this above 0, even one at the very start.
    if (copied == 0) return std::nullopt;
    out.append(text.substr(copied));
    return out;
}
}  // namespace

std::string TextRename::damaged(std::string_view name) { return std::string(name) + std::string(DAMAGE); }

std::optional<std::string> TextRename::tokens(std::string_view text, std::string_view name) {
    return renameEach(text, name, name.size(), [&](std::size_t at) {
        const std::size_t end = at + name.size();
        return (at == 0 || !continuesName(text[at - 1])) && (end == text.size() || !continuesName(text[end]));
    });
}

std::optional<std::string> TextRename::framed(std::string_view text, std::string_view open, std::string_view name,
                                              std::string_view close) {
    if (name.empty() || open.empty()) return std::nullopt;
    const std::string wanted = std::string(open) + std::string(name) + std::string(close);
    // With `id="` as `open`, `id="bell"` becomes `id="bellX"` while `grid="bell"` stays; with `%`,
    // the character before is not looked at.
    const bool startsName = continuesName(open.front());
    return renameEach(text, wanted, open.size() + name.size(),
                      [&](std::size_t at) { return !startsName || at == 0 || !continuesName(text[at - 1]); });
}

}  // namespace tools::sweep
