#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>

#include "platform/display/MovieClip.h"
#include "platform/library/Library.h"
#include "platform/library/LibraryData.h"
#include "platform/library/LibraryReader.h"

// Any bytes: the reader refuses them or gives content that builds a library whose clips
// can be made and played without fault.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace platform::library;
    const std::optional<LibraryData> content = LibraryReader::read(std::span<const std::uint8_t>(data, size));
    if (!content) return 0;
    const std::shared_ptr<Library> library = Library::build(*content);
    if (!library) return 0;
    for (const auto& className : library->classNames()) {
        const auto clip = library->createInstance(className);
        // Every frame change makes and removes children; a few dozen frames are enough
        // to reach every placement of a small input.
        const int frames = std::min(clip->totalFrames(), 64);
        for (int frame = 1; frame <= frames; ++frame) {
            clip->gotoAndStop(frame);
            (void)clip->getBounds(clip.get());
        }
        clip->gotoAndPlay(1);
        for (int tick = 0; tick < 3; ++tick) clip->advanceFrame();
    }
    library->stopAll();
    return 0;
}
