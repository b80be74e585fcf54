#pragma once

#include <cstdint>

// The frame every scene of the compositor benchmark is drawn into: the phone-x screen.
namespace compositor {

inline constexpr int kFrameWidth = 2436;
inline constexpr int kFrameHeight = 1125;
inline constexpr std::uint32_t kBackground = 0x1E2A38;
inline constexpr double kFrameBudgetMs = 1000.0 / 60;

}  // namespace compositor
