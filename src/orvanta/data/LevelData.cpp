/*
 * Turns a scene's level file into its dresses, file lists, camera positions, entities and sound
 * ids. Missing sections and empty entity records are reported to `rejected` and parsing goes on,
 * so one bad record does not cost the rest. An entity's id is its index in entities_, and
 * entitiesByName_ maps names to these ids; the lookups at the end rely on the two being cleared
 * and filled together.
 */
#include "orvanta/data/LevelData.h"

#include <set>
#include <utility>

#include "com/kovra/errors/RejectedRecords.h"
#include "orvanta/data/MainData.h"
#include "orvanta/data/RecordValues.h"
#include "orvanta/data/SplitList.h"
#include "orvanta/data/sound/SoundsData.h"
#include "platform/core/Convert.h"
#include "platform/io/XmlDocument.h"

namespace orvanta::data {

using com::kovra::errors::RejectedRecords;
using entity::EntityData;
using entity::StateData;
using platform::core::Convert;
using platform::io::XmlNode;

// this->level is the member: the parameter of the same name has already been moved from. The
// member must therefore be declared ahead of path.
LevelData::LevelData(std::string level) : level(std::move(level)), path(MainData::getLevelPath(this->level)) {}

std::string LevelData::fileOf(const std::string& level) { return MainData::getLevelPath(level) + FILE_NAME; }

void LevelData::parseData(const XmlNode& xmlData, RejectedRecords& rejected) {
    entities_.clear();
    entitiesByName_.clear();
    // The flag is reset on each parse but the list only when the element is there, so ask
    // hasDresses before reading dresses.
    hasDresses = false;

    if (const XmlNode dressesNode = xmlData.child("dresses")) {
        dresses.clear();
        const RecordValues values(rejected, "the dresses of " + level);
        for (const std::string& item : Convert::split(dressesNode.text(), ",")) {
            const SplitList parts(item, "|");
            auto dress = std::make_shared<DressInfo>();
            dress->dress = parts.textOrEmpty(1);
            // An item with no second part, such as "Red", counts as normal without a flag being
            // read.
            dress->isNormal = parts.size() < 2 || values.flag(parts.textOrEmpty(2));
            dresses.push_back(std::move(dress));
        }
        // Added last whatever the element lists, so "A,B" gives A, B and Normal.
        auto normal = std::make_shared<DressInfo>();
        normal->dress = "Normal";
        normal->isNormal = true;
        dresses.push_back(std::move(normal));
        hasDresses = true;
    }

    if (const XmlNode files = xmlData.child("files")) {
        filesData_ = std::make_shared<FilesData>(files);
    } else {
        rejected.report("level file without files: " + level);
        // An empty node gives empty lists, so filesData_ is never null after a parse.
        filesData_ = std::make_shared<FilesData>(XmlNode());
    }

    if (const XmlNode extra = xmlData.child("extraClass")) extraClass = extra.text();

    cameraData.clear();
    const RecordValues values(rejected, "a camera position of " + level);
    // Where the view starts: the player scrolls it on from there, so a bad one costs a look.
    const auto place = [&values](const XmlNode& pos, const char* name) {
        return values.integer(pos.attribute(name), RecordValues::Cost::Look);
    };
    for (const XmlNode& camera : xmlData.children("camera")) {
        for (const XmlNode& pos : camera.children("pos")) {
            auto position = std::make_shared<CameraPosData>(place(pos, "x"), place(pos, "y"), place(pos, "vari"));
            // Testing for the attribute keeps "not given" apart from an empty value, which is
            // stored as an empty string.
            if (pos.hasAttribute("level")) position->level = pos.attribute("level");
            if (pos.hasAttribute("item")) {
                position->item = pos.attribute("item");
                position->isKept = pos.attribute("isKept") == "1";
            }
            cameraData.push_back(std::move(position));
        }
    }

    bitmapAnimations.clear();
    if (const XmlNode records = xmlData.child("e")) {
        for (const std::string& record : Convert::split(records.text(), "|")) {
            if (record.empty()) {
                rejected.report("empty entity record in level " + level);
                // A skipped record uses up no id, so ids stay equal to indexes: in "a||b" the last
                // record gets id 1, not 2.
                continue;
            }
            auto entity = std::make_shared<EntityData>(record, rejected);
            // The size before the push is the index the entity is about to take.
            entity->id = static_cast<std::int32_t>(entities_.size());
            // When two entities share a name, the later one is found by name and the earlier only
            // by its id.
            entitiesByName_[entity->name()] = entity->id;
            bitmapAnimations.insert(bitmapAnimations.end(), entity->bitmapAnimations.begin(),
                                    entity->bitmapAnimations.end());
            entities_.push_back(std::move(entity));
        }
    } else {
        rejected.report("level file without entities: " + level);
    }

    soundsIdsToLoad.clear();
    std::set<std::string> seen;
    // Searches at any depth, so sounds named inside other elements count too. The set drops
    // repeats while the vector keeps the order of first appearance: a, b, a gives a, b.
    for (const XmlNode& sound : xmlData.descendants("sound")) {
        std::string id = sound.attribute("id");
        if (!id.empty() && seen.insert(id).second) soundsIdsToLoad.push_back(std::move(id));
    }
}

std::int32_t LevelData::getIdByName(const std::string& name) const {
    const auto found = entitiesByName_.find(name);
    // An unknown name gives 0, which is also the first entity's id; entityByName() tells the two
    // apart by returning null.
    return found == entitiesByName_.end() ? 0 : found->second;
}

const EntityData* LevelData::entityByName(const std::string& name) const {
    const auto found = entitiesByName_.find(name);
    return found == entitiesByName_.end() ? nullptr : entities_[static_cast<std::size_t>(found->second)].get();
}

std::shared_ptr<StateData> LevelData::getStateDataByIds(std::int32_t entityId, const std::string& stateId) const {
    // With three entities, ids 0 to 2 pass, while -1 and 3 give null.
    if (entityId < 0 || static_cast<std::size_t>(entityId) >= entities_.size()) return nullptr;
    return entities_[static_cast<std::size_t>(entityId)]->state(stateId);
}

}  // namespace orvanta::data
