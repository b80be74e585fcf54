#pragma once

#include <cstdint>
#include <string>

namespace soak {

// Counts the reports that reach the error hook. A few are what a restless player is
// expected to cause (a tap on something whose library is not in yet); every other one
// is unexpected, counted, and written to standard error with the frame it came in.
class ErrorTally {
public:
    // Installs itself as the error hook's sink.
    void listen();
    void setFrame(std::int64_t frame) { frame_ = frame; }

    static bool isExpected(const std::string& message);

    std::uint64_t expected() const { return expected_; }
    std::uint64_t unexpected() const { return unexpected_; }

private:
    void take(const std::string& message);

    std::int64_t frame_ = 0;
    std::uint64_t expected_ = 0;
    std::uint64_t unexpected_ = 0;
};

}  // namespace soak
