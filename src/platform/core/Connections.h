#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "platform/core/Connection.h"

namespace platform::core {

// What an object has registered elsewhere, kept as one of its members (declared last,
// so that it ends first): the connections to signals it listens to, and the callbacks it
// handed out, which run only while it is there. Everything ends with the member, or
// earlier with clear(), when the object is disposed and stays around.
class Connections {
public:
    Connections() = default;
    Connections(const Connections&) = delete;
    Connections& operator=(const Connections&) = delete;

    Connections& operator+=(Connection connection) {
        held_.push_back(std::move(connection));
        return *this;
    }

    // The callback, made to do nothing once this ends or is cleared.
    template <class Callback>
    auto guard(Callback callback) const {
        return [life = std::weak_ptr<const bool>(life_), callback = std::move(callback)](auto&&... args) {
            if (!life.expired()) callback(std::forward<decltype(args)>(args)...);
        };
    }

    // Ends every connection and every callback handed out so far; what is added after
    // works again.
    void clear() {
        std::vector<Connection> ended = std::exchange(held_, {});
        life_ = std::make_shared<const bool>(true);
    }

private:
    std::vector<Connection> held_;
    std::shared_ptr<const bool> life_ = std::make_shared<const bool>(true);
};

}  // namespace platform::core
