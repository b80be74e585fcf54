#pragma once

#include <cstdint>
#include <vector>

namespace test_support {

// Paints every pixel of a test video's picture from a seed of its index: no two pictures
// alike and nothing the encoder can squeeze, so every picture carries data that a cut or
// damaged byte reaches.
inline void paintBusyPicture(int index, std::vector<std::uint32_t>& pixels) {
    std::uint32_t seed = 2654435761u * static_cast<std::uint32_t>(index + 1);
    for (auto& p : pixels) {
        seed = seed * 1664525u + 1013904223u;
        p = 0xFF000000u | (seed >> 8);
    }
}

}  // namespace test_support
