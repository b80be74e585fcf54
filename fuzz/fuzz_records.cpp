/*
 * Feeds one fuzz input to one of five record readers, then walks what came out. The first two
 * bytes choose the reader and a frame count, and the rest is the record text. Summing container
 * sizes makes the run touch the parsed lists and maps, while the traps turn a wrong list length or
 * a failed state lookup into a crash the fuzzer can see.
 */
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "com/kovra/errors/RejectedRecords.h"
#include "com/kovra/utils/SplitViews.h"
#include "orvanta/data/LevelData.h"
#include "orvanta/data/entity/EntityData.h"
#include "orvanta/data/entity/StateData.h"
#include "orvanta/data/entity/compostView/CompostViewData.h"
#include "orvanta/data/entity/compostView/CompostViewLayerData.h"
#include "platform/io/XmlDocument.h"

// Any text through the compact record readers of the level data: the first byte picks
// the reader, the rest is the record. Each must read without fault and give a record
// whose lists and maps can be walked.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace orvanta::data;
    // Both control bytes must exist; an input of exactly two bytes still runs, with an empty
    // record.
    if (size < 2) return 0;
    const std::uint8_t choice = data[0];
    // Frame counts stay small: the readers' cost grows with them, not their safety.
    const std::int32_t frames = data[1] % 64;
    const std::string_view text(reinterpret_cast<const char*>(data + 2), size - 2);
    com::kovra::errors::RejectedRecords rejected;
    // A first byte of 7 gives 7 % 5 = 2, the layer reader; only a remainder of 4 reaches the
    // default branch.
    switch (choice % 5) {
        case 0: {
            const entity::EntityData record(text, rejected);
            std::size_t seen = record.bitmapAnimations.size();
            for (const auto& [id, state] : record.states()) seen += id.size() + state->sounds().size();
            for (const auto& rule : record.initialStates) seen += rule->items.size();
            (void)seen;
            break;
        }
        case 1: {
            entity::StateData state;
            state.parseData(com::kovra::utils::SplitViews(text, '#'), rejected);
            std::size_t seen = state.onCompleteActions.size() + state.eventsToListen().size();
            if (state.bubbleData()) seen += state.bubbleData()->actions.size();
            (void)seen;
            break;
        }
        case 2: {
            entity::compostView::CompostViewLayerData layer;
            layer.parseData(text, frames, rejected);
            // The layer must hold one entry per frame whatever the text says, so zero frames must
            // give an empty list.
            if (layer.framesData.size() != static_cast<std::size_t>(frames)) __builtin_trap();
            break;
        }
        case 3: {
            entity::compostView::CompostViewData animation;
            // Set before the parse, which is not handed a frame count; the length check below
            // relies on it.
            animation.frames = frames;
            animation.parseHeroPosition(text, rejected);
            if (animation.heroXPos.size() != static_cast<std::size_t>(frames)) __builtin_trap();
            break;
        }
        default: {
            const auto document = platform::io::XmlDocument::parse(text);
            if (!document) return 0;
            LevelData level("fuzz");
            level.parseData(document->root(), rejected);
            // An entity's index in the list serves as its id, so each state found by walking must
            // also be found by lookup.
            for (std::size_t id = 0; id < level.entities().size(); ++id) {
                for (const auto& [state, _] : level.entities()[id]->states()) {
                    if (!level.getStateDataByIds(static_cast<std::int32_t>(id), state)) __builtin_trap();
                }
            }
            break;
        }
    }
    return 0;
}
