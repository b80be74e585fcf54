#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace platform::core {

// Room for large pixel buffers in huge pages where the system offers them (as advice:
// without them it is made of ordinary pages). A fresh buffer the size of a screen costs
// thousands of page faults at its first touch, on some machines as much as drawing it
// several times; in huge pages it costs a few.
class HugePages {
public:
    // Buffers smaller than this cannot hold a huge page and are left alone.
    static constexpr std::size_t MIN_BYTES = std::size_t{2} << 20;

    // Gives the empty `pixels` room for `count` pixels, untouched.
    static void reserve(std::vector<std::uint32_t>& pixels, std::size_t count);
    // The same advice for a fresh, untouched buffer of `bytes` at `data`.
    static void advise(const void* data, std::size_t bytes);
    // `count` pixels of unspecified value, for a buffer written whole before it is read:
    // the system clears its pages once, and no fill clears them again.
    static std::unique_ptr<std::uint32_t[]> uninitialised(std::size_t count);
    // Faults in the pages of a fresh buffer whose bytes are all written later, so that
    // the thread that writes them does not pay for its pages. Its values are unspecified.
    static void populate(void* data, std::size_t bytes);
};

}  // namespace platform::core
