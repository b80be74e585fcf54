/*
 * Marks a connection usable exactly when connect() is given no server.
 */
#include "platform/media/NetConnection.h"

namespace platform::media {

bool NetConnection::connect(const std::optional<std::string>& command) {
    connected_ = !command.has_value();
    return connected_;
}

}  // namespace platform::media
