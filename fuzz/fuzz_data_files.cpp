#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "com/kovra/errors/RejectedRecords.h"
#include "com/kovra/sound/FxManifest.h"
#include "com/kovra/utils/SplitViews.h"
#include "orvanta/data/ExtraData.h"
#include "orvanta/data/FilesData.h"
#include "orvanta/data/entity/compostView/CompostViewsData.h"
#include "orvanta/data/inventory/InventoryData.h"
#include "orvanta/data/menu/MenuData.h"
#include "orvanta/data/sound/SoundsData.h"
#include "orvanta/levels/PartUtils.h"
#include "platform/core/Convert.h"
#include "platform/io/XmlDocument.h"

// Any text through the readers of the game's data files: the first byte picks the
// reader, the rest is the file. The XML sets (menu, extras, sound set, items, composite
// animations, a scene's file lists) and the plain-text lists (parts, the sound manifest)
// must each read without fault into a set whose lookups agree with its lists.
namespace {

using namespace orvanta::data;
using platform::io::XmlNode;

void readMenu(const XmlNode& root) {
    com::kovra::errors::RejectedRecords rejected;
    const menu::MenuData data(root, rejected);
    for (std::size_t n = 0; n < data.buttons.size(); ++n) {
        if (n > 0 && data.buttons[n - 1]->i > data.buttons[n]->i) std::abort();
        const std::int32_t found = data.getIndexByName(data.buttons[n]->name);
        if (found < 0 || data.buttons[static_cast<std::size_t>(found)]->name != data.buttons[n]->name) std::abort();
    }
}

void readExtras(const XmlNode& root) {
    const ExtraData data(root);
    for (const auto& extra : data.extras) {
        if (!data.hasExtra(extra->name)) std::abort();
    }
}

void readSounds(const XmlNode& root) {
    com::kovra::errors::RejectedRecords rejected;
    sound::SoundsData data(root, rejected);
    for (const std::string& id : data.sounds()) {
        if (!data.getSoundDataById(id)) std::abort();
    }
    data.dispose();
    if (!data.sounds().empty() || !data.soundsById.empty()) std::abort();
}

void readItems(const XmlNode& root) {
    com::kovra::errors::RejectedRecords rejected;
    const inventory::InventoryData data(root, rejected);
    if (data.items().empty() || data.items().back()->name != "autotest") std::abort();
}

// Frame counts stay small: the composite animations' reader makes a record per frame and
// layer, up to its own cap of a quarter million per file, so its cost grows with the
// counts and its safety does not. An input stays under a few frames and a thousand records
// in all: a few hundred bytes of layer marks would otherwise make tens of thousands of
// records, each the same work as the first. Counts over the reader's limit stay in: it
// refuses them at once.
constexpr std::int32_t MOST_FRAMES = 64;
constexpr std::int64_t MOST_RECORDS = 1024;

bool holdsCostlyAnimations(const XmlNode& root) {
    using entity::compostView::CompostViewData;
    std::int64_t records = 0;
    for (const XmlNode& element : root.descendants("a")) {
        const std::int32_t frames = platform::core::Convert::toInt(element.attribute("f"));
        if (frames > CompostViewData::kMaxFrames || frames <= 0) continue;
        if (frames > MOST_FRAMES) return true;
        std::int64_t layers = 0;
        com::kovra::utils::SplitViews::each(element.text(), '#', [&layers](std::string_view layer) {
            if (layer != "g") ++layers;
        });
        records += layers * frames;
        if (records > MOST_RECORDS) return true;
    }
    return false;
}

void readAnimations(const XmlNode& root) {
    using entity::compostView::CompostViewData;
    if (holdsCostlyAnimations(root)) return;
    auto& animations = entity::compostView::CompostViewsData::getInstance();
    com::kovra::errors::RejectedRecords rejected;
    animations.addStateAnimations(root, rejected, {});
    for (const XmlNode& element : root.descendants("a")) {
        const auto animation = animations.getAnimation(element.attribute("id"));
        if (!animation) std::abort();
        if (animation->frames > CompostViewData::kMaxFrames) std::abort();
        for (const auto& layer : animation->pieces) {
            if (static_cast<std::int64_t>(layer->framesData.size()) > std::max(animation->frames, 0)) std::abort();
        }
    }
    // The registry is shared: the next input starts from an empty one.
    animations.clearStateAnimations();
    for (const XmlNode& element : root.descendants("a")) {
        if (animations.hasAnimation(element.attribute("id"))) std::abort();
    }
}

void readParts(std::string_view text) {
    const auto list = orvanta::levels::PartUtils::splitParts(text);
    const auto names = static_cast<std::size_t>(std::count(text.begin(), text.end(), ',')) + 1;
    if (list.animated.size() + list.frame.size() != names) std::abort();
    for (const std::string& name : list.animated) {
        if (name.find("_bmp") == std::string::npos) std::abort();
    }
}

void readManifest(std::string_view text) {
    for (const std::string& id : com::kovra::sound::FxManifest::ids(text)) {
        if (id.find(',') != std::string::npos) std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    const std::uint8_t choice = data[0] % 8;
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
    if (choice == 6) {
        readParts(text);
        return 0;
    }
    if (choice == 7) {
        readManifest(text);
        return 0;
    }
    const auto document = platform::io::XmlDocument::parse(text);
    if (!document) return 0;
    const XmlNode root = document->root();
    switch (choice) {
        case 0: readMenu(root); break;
        case 1: readExtras(root); break;
        case 2: readSounds(root); break;
        case 3: readItems(root); break;
        case 4: readAnimations(root); break;
        default: FilesData{root}; break;
    }
    return 0;
}
