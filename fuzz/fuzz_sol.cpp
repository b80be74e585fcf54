#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <span>
#include <string>

#include "platform/io/SolCodec.h"

// Any bytes: the store-file reader refuses them or gives members that are written and
// read back to the same members.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using platform::io::SolCodec;
    std::string error;
    const std::optional<SolCodec::Content> content = SolCodec::read(std::span<const std::uint8_t>(data, size), &error);
    if (!content) return 0;
    const auto written = SolCodec::write(*content, &error);
    if (!written) std::abort();
    const std::optional<SolCodec::Content> again = SolCodec::read(*written, &error);
    if (!again || again->name != content->name || again->members.size() != content->members.size()) std::abort();
    const auto rewritten = SolCodec::write(*again, &error);
    if (!rewritten || *rewritten != *written) std::abort();
    return 0;
}
