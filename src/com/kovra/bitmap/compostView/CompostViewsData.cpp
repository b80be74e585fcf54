/*
 * Fills the registry of composite animations from parsed XML and hands them out by id. The three
 * add methods differ only in the id list they pass to addAnimations, which builds a
 * CompostViewData for each "a" element, stores it in the one shared map and notes its id in that
 * list. Clearing a scope walks its list to erase the map's entries, so lists and map must change
 * together. Within an element the frame count is settled before labels, hero track and layers are
 * read.
 */
#include "com/kovra/bitmap/compostView/CompostViewsData.h"

#include <algorithm>
#include <cstdint>

#include "com/kovra/errors/RejectedRecords.h"
#include "com/kovra/errors/throwError.h"
#include "com/kovra/utils/RecordValues.h"
#include "com/kovra/utils/SplitList.h"
#include "platform/core/Convert.h"
#include "platform/core/Singleton.h"
#include "platform/io/XmlDocument.h"

namespace com::kovra::bitmap::compostView {

using com::kovra::errors::RejectedRecords;
using com::kovra::errors::throwError;
using platform::core::Convert;
using platform::io::XmlNode;
using utils::RecordValues;
using utils::SplitList;

CompostViewsData& CompostViewsData::getInstance() { return *platform::core::Singleton<CompostViewsData>::instance(); }

CompostViewsData::CompostViewsData(const SingletonEnforcer* singletonEnforcer) {
    if (singletonEnforcer == nullptr) throwError("this is a singleton");
}

void CompostViewsData::addLevelAnimations(const XmlNode& data, RejectedRecords& rejected,
                                          const loader::PieceNeed& pieces) {
    addAnimations(data, levelAnimations_, rejected, pieces);
}

void CompostViewsData::addCommonAnimations(const XmlNode& data, RejectedRecords& rejected,
                                           const loader::PieceNeed& pieces) {
    addAnimations(data, permanentAnimations_, rejected, pieces);
}

void CompostViewsData::addStateAnimations(const XmlNode& data, RejectedRecords& rejected,
                                          const loader::PieceNeed& pieces) {
    addAnimations(data, stateAnimations_, rejected, pieces);
}

void CompostViewsData::addAnimations(const XmlNode& data, std::vector<std::string>& scope, RejectedRecords& rejected,
                                     const loader::PieceNeed& pieces) {
    // One for the file: each of its animations holds it.
    const auto need = std::make_shared<const loader::PieceNeed>(pieces);
    // Starts at zero on each call, so the budget covers one file's animations together and does
    // not carry over to the next.
    std::int64_t frameRecords = 0;
    for (const XmlNode& element : data.descendants("a")) {
        const std::string id = element.attribute("id");
        auto animation = std::make_shared<CompostViewData>();
        // Stored before anything is parsed, so an animation whose frames are refused below can
        // still be found by its id.
        animations_[id] = animation;
        animation->hasGlow = element.attribute("g") == "1";
        const RecordValues values(rejected, "composite animation " + id);
        // The frames the state records count on, and what they wait for: a bad count leaves
        // a state waiting for a frame that never comes.
        animation->frames = values.integer(element.attribute("f"));
        animation->name = id;
        animation->piecesNeed = need;
        if (animation->frames > CompostViewData::kMaxFrames) {
            rejected.report("composite animation with too many frames: " + id);
            animation->frames = 0;
        }
        // An element without text has no layers, not one that holds nothing.
        const std::string text = element.text();
        const std::vector<std::string> layers = text.empty() ? std::vector<std::string>{} : Convert::split(text, "#");
        // Every layer, and the hero's track, holds a record per frame whatever its text:
        // a few bytes of layer marks could otherwise ask for gigabytes.
        const auto isLayer = [](const std::string& layer) { return layer != "g"; };
        // With the text "a#g#b" and an "h" attribute this is 2 + 1 = 3: the bare "g" entry takes
        // no frame records.
        const std::int64_t tracks =
            std::count_if(layers.begin(), layers.end(), isLayer) + (element.hasAttribute("h") ? 1 : 0);
        // A negative count weighs as zero; otherwise it would lower the running total and widen
        // the budget for later animations. The product is 64-bit because tracks is.
        const std::int64_t records = tracks * std::max(animation->frames, 0);
        // Compared with what is left of the 262144: after 262000 records, 3 tracks of 50 frames
        // need 150 and are refused, as 144 remain. A refused animation adds nothing, so a smaller
        // one later may still fit.
        if (records > kMaxFrameRecordsPerFile - frameRecords) {
            rejected.report("composite animations of one file with too many frame records: " + id);
            animation->frames = 0;
        } else {
            frameRecords += records;
        }
        if (element.hasAttribute("l")) {
            const std::string labels = element.attribute("l");
            if (!labels.empty()) {
                animation->hasLabels = true;
                for (const std::string& entry : Convert::split(labels, "/")) {
                    const SplitList items(entry, ",");
                    const std::string& label = items.textOrEmpty(1);
                    // Nothing in play reads a label: one at no frame costs a look at most.
                    const std::int32_t frame = values.within(items.textOrEmpty(2), 0, animation->frames - 1,
                                                             "a frame of its animation", RecordValues::Cost::Look);
                    // "run_2" is stored as "run"; without an underscore find gives npos and the
                    // whole label is kept. A later entry for the same frame replaces the earlier.
                    animation->labels[frame] = label.substr(0, label.find('_'));
                }
            }
        }
        if (element.hasAttribute("h")) animation->parseHeroPosition(element.attribute("h"), rejected);
        if (element.hasAttribute("io")) animation->parseInAndOut(element.attribute("io"));
        animation->parseArray(layers, rejected);
        scope.push_back(id);
    }
}

void CompostViewsData::clearLevelAnimations() { clear(levelAnimations_); }

void CompostViewsData::clearStateAnimations() { clear(stateAnimations_); }

void CompostViewsData::clear(std::vector<std::string>& scope) {
    // An id listed twice, or already erased through another scope, is simply not found. Only the
    // map's reference goes: whoever still holds the shared_ptr keeps the animation.
    for (const std::string& id : scope) animations_.erase(id);
    scope.clear();
}

std::shared_ptr<CompostViewData> CompostViewsData::getAnimation(const std::string& id) const {
    const auto found = animations_.find(id);
    return found == animations_.end() ? nullptr : found->second;
}

bool CompostViewsData::hasAnimation(const std::string& id) const { return animations_.contains(id); }

}  // namespace com::kovra::bitmap::compostView
