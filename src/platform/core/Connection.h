#pragma once

#include <functional>
#include <utility>

namespace platform::core {

// One registration of a listener, ended when the connection ends: by disconnect(), by
// being assigned over, or by being destroyed. Whoever registers keeps it for as long as
// it wants to be called. Ending it after the signal is gone, or twice, does nothing.
class [[nodiscard]] Connection {
public:
    Connection() = default;
    explicit Connection(std::function<void()> end) : end_(std::move(end)) {}
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    Connection(Connection&& other) noexcept : end_(std::exchange(other.end_, nullptr)) {}
    Connection& operator=(Connection&& other) noexcept {
        if (this != &other) {
            disconnect();
            end_ = std::exchange(other.end_, nullptr);
        }
        return *this;
    }
    ~Connection() { disconnect(); }

    void disconnect() {
        if (const auto end = std::exchange(end_, nullptr)) end();
    }
    bool connected() const { return end_ != nullptr; }

private:
    std::function<void()> end_;
};

}  // namespace platform::core
