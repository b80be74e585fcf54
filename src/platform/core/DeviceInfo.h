#pragma once

#include <string>
#include <vector>

namespace platform::core {

// The facts of the device the game runs on, as the runtime reports them: the
// full-screen size (the larger side is the width), the operating-system description
// that names the model, the user's preferred languages (most wanted first), the name of
// the default locale and the application's version number. The host fills them in once,
// before the game starts (from its command line); tests set what they need.
class DeviceInfo {
public:
    struct Facts {
        int screenWidth = 1334;
        int screenHeight = 750;
        std::string osDescription;
        std::vector<std::string> preferredLanguages{"en"};
        std::string defaultLocale = "en-US";
        std::string versionNumber;
    };

    static const Facts& get();
    static void set(Facts facts);
    // Back to the defaults above.
    static void reset();

    // The first preferred language, or "" when the device names none.
    static std::string firstPreferredLanguage();

private:
    static Facts& current();
};

}  // namespace platform::core
