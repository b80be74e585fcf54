#pragma once

#include <string>
#include <utility>

#include "platform/core/Event.h"

namespace platform::media {

// A stream's status change: its code ("NetStream.Play.Start", ...) and level ("status"
// or "error").
class NetStatusEvent : public core::Event {
public:
    static constexpr const char* NET_STATUS = "netStatus";

    static constexpr const char* PLAY_START = "NetStream.Play.Start";
    static constexpr const char* PLAY_STOP = "NetStream.Play.Stop";
    // The file does not exist or cannot be read.
    static constexpr const char* PLAY_STREAM_NOT_FOUND = "NetStream.Play.StreamNotFound";
    // The file is no video the stream can play (damaged, truncated, no video track).
    static constexpr const char* PLAY_FILE_STRUCTURE_INVALID = "NetStream.Play.FileStructureInvalid";
    // Playback broke off in the middle (a decoding failure).
    static constexpr const char* PLAY_FAILED = "NetStream.Play.Failed";

    static constexpr const char* LEVEL_STATUS = "status";
    static constexpr const char* LEVEL_ERROR = "error";

    NetStatusEvent(std::string code, std::string level)
        : core::Event(NET_STATUS), code_(std::move(code)), level_(std::move(level)) {}

    const std::string& code() const { return code_; }
    const std::string& level() const { return level_; }

private:
    std::string code_;
    std::string level_;
};

}  // namespace platform::media
