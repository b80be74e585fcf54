#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <utility>

#include "orvanta/levels/background/TerrainData.h"
#include "platform/io/Amf3Decoder.h"
#include "platform/io/AmfValue.h"

// Any bytes as a ground file, and, when they are a plain AMF3 value, as the decoded
// ground object (a zlib stream whose check matches is rare for the fuzzer to make, and
// the shape checks lie behind it). Whatever is read must answer every query without
// fault: a refused file leaves no lines, a read one only lines of a known type.
namespace {

using orvanta::levels::background::TerrainData;

void walk(const TerrainData& terrain) {
    const int lines = terrain.numGrounds();
    for (int line = -1; line <= lines; ++line) {
        const int type = terrain.getType(line);
        if (type < -1 || type >= TerrainData::INC) __builtin_trap();
        for (const int position : {-1, 0, 1, 90, 359, 600}) {
            if (terrain.getGroundPosition(line, position) != nullptr && type == -1) __builtin_trap();
        }
        (void)terrain.getCenterPosition(line);
    }
    for (const auto& [x, y] : {std::pair{0, 0}, std::pair{600, 90}, std::pair{-1, 359}}) {
        const int closest = terrain.closestGroundByPosition(x, y);
        if (closest < 0 || (closest > 0 && closest >= lines)) __builtin_trap();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    TerrainData& terrain = TerrainData::getInstance();
    const std::span<const std::uint8_t> bytes(data, size);
    if (!terrain.readGroundBytes(bytes, "fuzz") && terrain.numGrounds() != 0) __builtin_trap();
    walk(terrain);
    if (const std::optional<platform::io::AmfValue> value = platform::io::Amf3Decoder::decode(bytes, nullptr)) {
        terrain.setCurrentGroundData(*value);
        walk(terrain);
    }
    return 0;
}
