#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/io/URLRequest.h"

namespace platform::io {

// Opens web addresses in the system's browser. Only "https://" addresses without
// blanks or control characters are handed on; anything else is reported through the
// error hook and dropped. Nothing is reported back to the caller.
//
// The window host installs an opener (SDL_OpenURL); without one (headless), the
// addresses are only recorded, and a test reads them from requests().
class SystemBrowser {
public:
    using Opener = std::function<void(const std::string& url)>;

    static void navigateToURL(const URLRequest& request);

    // Null: record only.
    static void setOpener(Opener opener);
    // Every address accepted since the last clear, in order (also those an opener got).
    static const std::vector<std::string>& requests();
    static void clearRequests();

    static bool acceptable(const std::string& url);
};

}  // namespace platform::io
