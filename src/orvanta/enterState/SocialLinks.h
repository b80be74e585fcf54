#pragma once

namespace orvanta::enterState {

// The fixed pages the title's social menu opens in the system browser, by item.
struct SocialLinks {
    static constexpr const char* MICROBLOG = "https://microblog.example.org/pelagrin";
    static constexpr const char* SOCIAL_NETWORK = "https://social.example.org/pelagrin";
    static constexpr const char* TRAILER = "https://www.example.org/pelagrin/trailer";
};

}  // namespace orvanta::enterState
