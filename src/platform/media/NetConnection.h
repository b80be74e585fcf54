#pragma once

#include <optional>
#include <string>

namespace platform::media {

// The connection a stream plays over. Only local playback exists: connect() with no
// server (nullopt) makes it usable; a server address is refused (no stream plays over it).
class NetConnection {
public:
    // True when the connection can carry streams afterwards.
    bool connect(const std::optional<std::string>& command);
    bool connected() const { return connected_; }
    void close() { connected_ = false; }

private:
    bool connected_ = false;
};

}  // namespace platform::media
