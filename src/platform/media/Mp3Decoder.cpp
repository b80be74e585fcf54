#include "platform/media/Mp3Decoder.h"

namespace platform::media {

Mp3Decoder::Result Mp3Decoder::decode(std::span<const std::uint8_t> /*bytes*/) { return {nullptr, "not built yet"}; }

}  // namespace platform::media
