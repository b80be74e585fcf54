/*
 * Keeps one process-wide record of the web addresses asked for and hands each to the installed
 * opener, if there is one. An address reaches the record or the opener only through the check in
 * acceptable. Opener and record are dropped together when the singletons are reset.
 */
#include "platform/io/SystemBrowser.h"

#include "platform/core/ErrorHook.h"
#include "platform/core/Singletons.h"

namespace platform::io {
namespace {
// A test starts from what a fresh process has.
[[maybe_unused]] const bool resetWithSingletons = core::Singletons::atReset([] {
    SystemBrowser::setOpener(nullptr);
    SystemBrowser::clearRequests();
});

struct BrowserState {
    SystemBrowser::Opener opener;
    std::vector<std::string> requests;
};

BrowserState& state() {
    static BrowserState browser;
    return browser;
}

}  // namespace

bool SystemBrowser::acceptable(const std::string& url) {
    constexpr std::string_view scheme = "https://";
    if (!url.starts_with(scheme) || url.size() == scheme.size()) return false;
    for (const char c : url) {
        // Where char is signed, a UTF-8 byte such as 0xC3 would be negative and wrongly fall under
        // the 0x20 test.
        const auto byte = static_cast<unsigned char>(c);
        // No blanks, controls or quotes: the address goes to the system as one argument.
        if (byte <= 0x20 || byte == 0x7F || c == '"' || c == '\'' || c == '\\' || c == '`') return false;
    }
    return true;
}

void SystemBrowser::navigateToURL(const URLRequest& request) {
    if (!acceptable(request.url())) {
        core::ErrorHook::report("browser request refused, not a plain https address: " + request.url());
        return;
    }
    // Recorded before the opener runs, so the address stays listed even if the opener throws.
    state().requests.push_back(request.url());
    if (state().opener) state().opener(request.url());
}

void SystemBrowser::setOpener(Opener opener) { state().opener = std::move(opener); }

const std::vector<std::string>& SystemBrowser::requests() { return state().requests; }

void SystemBrowser::clearRequests() { state().requests.clear(); }

}  // namespace platform::io
