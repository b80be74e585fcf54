#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace platform::core {

// The identity of a registered listener. A member function is known by its object and
// its method, so registering the same pair twice is recognised and removing it finds it;
// any other callable gets a fresh token from make().
struct ListenerKey {
    const void* object = nullptr;
    std::array<unsigned char, 16> method{};

    friend bool operator==(const ListenerKey&, const ListenerKey&) = default;

    template <class T, class Method>
    static ListenerKey of(const T* object, Method method) {
        static_assert(sizeof(Method) <= sizeof(ListenerKey::method), "member pointer too large");
        ListenerKey key;
        key.object = object;
        std::memcpy(key.method.data(), &method, sizeof(Method));
        return key;
    }

    // A key no other listener has: for lambdas and free functions.
    static ListenerKey make() {
        static std::atomic<std::uint64_t> next{1};
        ListenerKey key;
        const std::uint64_t token = next.fetch_add(1);
        std::memcpy(key.method.data(), &token, sizeof(token));
        key.method[15] = 0xFF;  // never the tail of a real member pointer of 8 or 16 bytes
        return key;
    }
};

}  // namespace platform::core
