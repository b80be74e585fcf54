#include "app/StandardErrorSink.h"

#include <cstdio>
#include <string_view>

namespace app {

void StandardErrorSink::operator()(const platform::core::ErrorHook::Report& report) const {
    using platform::core::ErrorHook;
    if (report.kind == ErrorHook::Kind::Notice) {
        std::string_view text = report.message;
        // A notice may end with its own line break (one that carries the usage).
        if (!text.empty() && text.back() == '\n') text.remove_suffix(1);
        std::fprintf(stderr, "pelagrin: %.*s\n", static_cast<int>(text.size()), text.data());
    } else if (verbose_) {
        std::fprintf(stderr, "%s\n", report.message.c_str());
    }
}

}  // namespace app
