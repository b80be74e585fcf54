#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>
#include <string_view>

#include "orvanta/menu/ExtraStatusData.h"
#include "orvanta/menu/ExtrasString.h"

namespace {

// Every non-empty id is known except those starting with '~', so that both the kept and
// the skipped entries are exercised.
bool isKnown(const std::string& id) { return !id.empty() && id.front() != '~'; }

bool same(const std::map<std::string, orvanta::menu::ExtraStatusData>& a,
          const std::map<std::string, orvanta::menu::ExtraStatusData>& b) {
    if (a.size() != b.size()) return false;
    for (auto left = a.begin(), right = b.begin(); left != a.end(); ++left, ++right) {
        if (left->first != right->first || left->second.isViewed != right->second.isViewed) return false;
    }
    return true;
}

}  // namespace

// Any text as a cloud extras string: each record read is a stored, known id without a
// separator in it, and writing the records and reading them back gives the same records.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using orvanta::menu::ExtrasString;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto extras = ExtrasString::read(text, isKnown);
    for (const auto& [id, record] : extras) {
        if (record.id != id || !record.isStored || !isKnown(id)) std::abort();
        if (id.find_first_of("/,") != std::string::npos) std::abort();
    }
    const std::string written = ExtrasString::write(extras, isKnown);
    const auto reread = ExtrasString::read(written, isKnown);
    if (!same(reread, extras)) std::abort();
    if (ExtrasString::write(reread, isKnown) != written) std::abort();
    return 0;
}
