/*
 * Turns a scene's ground file into numbered lines of points with types and optional centres, and
 * answers look-ups on them. Bytes are inflated, decoded as AMF3 and handed to takeApart, which
 * checks everything in locals and stores it only when all of it holds. Colliders live in two maps
 * beside the lines, one from position to collider id and one from entity to its stretch;
 * setCollider and clearColliderOfEntity must keep the two in step. A failed read is reported
 * through throwError and leaves no lines, so point queries then answer null.
 */
#include "orvanta/levels/background/TerrainData.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <utility>

#include "com/kovra/errors/throwError.h"
#include "com/kovra/utils/FileUtils.h"
#include "orvanta/data/LevelData.h"
#include "orvanta/data/MainData.h"
#include "platform/core/Convert.h"
#include "platform/core/Singleton.h"
#include "platform/io/Amf3Decoder.h"
#include "platform/io/AmfValue.h"
#include "platform/io/ZlibCodec.h"

namespace orvanta::levels::background {
namespace {

using platform::io::AmfValue;

// The elements of a list of values: an array's dense part or a vector of objects.
const std::vector<AmfValue>* listItems(const AmfValue& list) {
    if (const AmfValue::Array* array = list.asArray()) return &array->dense;
    if (const AmfValue::ObjectVector* vector = list.asObjectVector()) return &vector->items;
    // Null tells the caller that the value is no list at all; an empty list still gives a valid
    // pointer.
    return nullptr;
}

// An integer, or a double that holds one (the format writes large integers as doubles).
std::optional<int> wholeNumber(const AmfValue& value) {
    if (value.type() == AmfValue::Type::Integer) return value.asInt();
    if (value.type() != AmfValue::Type::Double) return std::nullopt;
    const double number = value.asNumber();
    // The range is tested before the cast, since casting a double that int cannot hold is
    // undefined. 7.0 gives 7, while 7.5, NaN and 3e9 give no value.
    if (!std::isfinite(number) || number != std::trunc(number) || number < std::numeric_limits<int>::min() ||
        number > std::numeric_limits<int>::max()) {
        return std::nullopt;
    }
    return static_cast<int>(number);
}

// A position key: an integer, or its text by the rule of a data file's numbers.
std::optional<int> positionKey(const AmfValue& key) {
    if (const std::string* text = key.asString()) return platform::core::Convert::toWholeNumber(*text);
    return wholeNumber(key);
}

// An absent member, one that is not a number, and NaN or infinity all give no value, so callers
// need a single test.
std::optional<double> finiteMember(const AmfValue& value, std::string_view name) {
    const AmfValue* member = value.get(name);
    if (member == nullptr || !member->isNumber() || !std::isfinite(member->asNumber())) return std::nullopt;
    return member->asNumber();
}

std::string lineName(std::size_t line) { return "line " + std::to_string(line); }

std::optional<TerrainData::GroundPoint> readPoint(const AmfValue& value) {
    const std::optional<double> x = finiteMember(value, "x");
    const std::optional<double> y = finiteMember(value, "y");
    if (!x || !y) return std::nullopt;
    TerrainData::GroundPoint point{*x, *y, std::nullopt};
    // A missing or null angle is allowed and stays empty, but one that is present and not a finite
    // number rejects the whole point.
    if (const AmfValue* angle = value.get("angle"); angle != nullptr && !angle->isNothing()) {
        point.angle = finiteMember(value, "angle");
        if (!point.angle) return std::nullopt;
    }
    return point;
}

using Points = std::unordered_map<int, TerrainData::GroundPoint>;

// A null value succeeds and leaves `line` empty, so its number stays taken and later lines keep
// theirs. False ends the whole read, with the cause in `why`.
bool readLine(const AmfValue& value, std::size_t index, std::optional<Points>& line, std::string& why) {
    if (value.isNothing()) return true;
    const AmfValue::Dictionary* points = value.asDictionary();
    if (points == nullptr) {
        why = lineName(index) + " is not a dictionary of points";
        return false;
    }
    // Made before the loop, so a dictionary without entries still gives a line, only one with no
    // points, unlike a null value.
    line.emplace();
    line->reserve(points->entries.size());
    for (const auto& [key, pointValue] : points->entries) {
        const std::optional<int> position = positionKey(key);
        if (!position) {
            why = lineName(index) + " has a key that is not an integer";
            return false;
        }
        // A position stored without a point is one the line lacks.
        if (pointValue.isNothing()) continue;
        const std::optional<TerrainData::GroundPoint> point = readPoint(pointValue);
        if (!point) {
            why = lineName(index) + " position " + std::to_string(*position) + " is not a point with numeric x and y";
            return false;
        }
        // The number 5 and the text "5" name the same position; the entry met later replaces the
        // earlier one.
        line->insert_or_assign(*position, *point);
    }
    return true;
}

bool readCenter(const AmfValue& value, std::size_t index, std::optional<TerrainData::Center>& center,
                std::string& why) {
    if (value.isNothing()) return true;
    const std::optional<double> x = finiteMember(value, "x");
    const std::optional<double> y = finiteMember(value, "y");
    if (!x || !y) {
        why = "centre of " + lineName(index) + " has no numeric x and y";
        return false;
    }
    center = TerrainData::Center{*x, *y};
    return true;
}

bool readTypes(const AmfValue& list, std::vector<int>& types, std::string& why) {
    if (const auto* vector = list.asIntVector()) {
        types.assign(vector->items.begin(), vector->items.end());
        return true;
    }
    const std::vector<AmfValue>* items = listItems(list);
    if (items == nullptr) {
        why = "type is not a list";
        return false;
    }
    types.reserve(items->size());
    for (const AmfValue& item : *items) {
        // A null item becomes -1 instead of being skipped, which keeps each type at its line's
        // index: 1, null, 2 gives {1, -1, 2}.
        const std::optional<int> type = item.isNothing() ? std::optional<int>(-1) : wholeNumber(item);
        if (!type) {
            why = "type of " + lineName(types.size()) + " is not an integer";
            return false;
        }
        types.push_back(*type);
    }
    return true;
}

}  // namespace

TerrainData& TerrainData::getInstance() { return *platform::core::Singleton<TerrainData>::instance(); }

TerrainData::TerrainData(const SingletonEnforcer* singletonEnforcer) {
    if (singletonEnforcer == nullptr) com::kovra::errors::throwError("Singleton error");
}

std::optional<TerrainData::Unplayable> TerrainData::readGround() {
    // Dropped before anything can fail, so the colliders of an earlier scene are gone even when
    // the read gives no lines.
    colliderGrounds_.clear();
    colliderIdsToGround_.clear();
    const auto& level = data::MainData::levelData;
    if (level == nullptr) {
        clearGround();
        com::kovra::errors::throwError("ground file unreadable: no scene is running");
        return Unplayable{"ground", "no scene is running"};
    }
    const std::string path = level->path + "ground";
    std::string why;
    const std::vector<std::uint8_t> bytes = com::kovra::utils::FileUtils::loadByteArrayDataToFile(path, &why);
    // A file that could not be read is reported by the read, and its cause kept.
    if (!why.empty()) {
        clearGround();
        return Unplayable{path, why};
    }
    if (!readGroundBytes(bytes, path, &why)) return Unplayable{path, why};
    // takeApart accepts an empty ground list, so that case is turned down here. Null lines count
    // towards the number and pass.
    if (numGrounds() == 0) return Unplayable{path, "it has no lines"};
    return std::nullopt;
}

bool TerrainData::readGroundBytes(std::span<const std::uint8_t> bytes, std::string_view source, std::string* failure) {
    std::string why;
    std::optional<AmfValue> value;
    if (bytes.empty()) {
        why = "no bytes";
    } else if (const auto inflated = platform::io::ZlibCodec::inflate(bytes, MAX_GROUND_BYTES, &why)) {
        value = platform::io::Amf3Decoder::decode(*inflated, &why);
    }
    // Empty bytes, a failed inflate and a failed decode all end here. The old lines must be
    // cleared explicitly, because takeApart, which otherwise does it, is not reached.
    if (!value) {
        clearGround();
        com::kovra::errors::throwError("ground file unreadable: " + std::string(source) + ": " + why);
        if (failure != nullptr) *failure = why;
        return false;
    }
    if (!takeApart(*value, why)) {
        com::kovra::errors::throwError("ground file malformed: " + std::string(source) + ": " + why);
        if (failure != nullptr) *failure = why;
        return false;
    }
    return true;
}

void TerrainData::setCurrentGroundData(const AmfValue& value) {
    std::string why;
    if (!takeApart(value, why)) com::kovra::errors::throwError("ground data malformed: " + why);
}

bool TerrainData::takeApart(const AmfValue& value, std::string& why) {
    // Cleared first and filled only by the moves at the end, so each early return leaves no lines
    // instead of half a ground.
    clearGround();
    const AmfValue* groundList = value.get("ground");
    const AmfValue* centerList = value.get("center");
    const AmfValue* typeList = value.get("type");
    const std::vector<AmfValue>* lines = groundList != nullptr ? listItems(*groundList) : nullptr;
    if (value.asObject() == nullptr || lines == nullptr) {
        why = "not an object with a ground list";
        return false;
    }
    if (lines->size() > MAX_GROUND_LINES) {
        why = std::to_string(lines->size()) + " lines, more than " + std::to_string(MAX_GROUND_LINES);
        return false;
    }
    // A file without centres has only straight lines.
    static const std::vector<AmfValue> noCenters;
    const std::vector<AmfValue>* centerItems =
        centerList == nullptr || centerList->isNothing() ? &noCenters : listItems(*centerList);
    if (centerItems == nullptr) {
        why = "center is not a list";
        return false;
    }

    std::vector<std::optional<Line>> grounds(lines->size());
    // Centres and types past the last line belong to no line.
    std::vector<std::optional<Center>> centers(std::min(centerItems->size(), lines->size()));
    std::vector<int> types;
    for (std::size_t i = 0; i < grounds.size(); ++i) {
        if (!readLine((*lines)[i], i, grounds[i], why)) return false;
    }
    for (std::size_t i = 0; i < centers.size(); ++i) {
        if (!readCenter((*centerItems)[i], i, centers[i], why)) return false;
    }
    if (typeList == nullptr || !readTypes(*typeList, types, why)) {
        // A failed readTypes has already set `why`; it is still empty only when the list was
        // absent.
        if (why.empty()) why = "no type list";
        return false;
    }
    types.resize(std::min(types.size(), lines->size()));
    // The walking model moves by a line's type: a line of points needs a known one.
    for (std::size_t i = 0; i < grounds.size(); ++i) {
        if (!grounds[i]) {
            // A line number without a line has no type either, whatever the file says.
            if (i < types.size() && (types[i] < 0 || types[i] >= INC)) types[i] = -1;
            continue;
        }
        if (i >= types.size() || types[i] < 0 || types[i] >= INC) {
            why = lineName(i) + " has no ground type from 0 to " + std::to_string(INC - 1);
            return false;
        }
    }
    grounds_ = std::move(grounds);
    centers_ = std::move(centers);
    types_ = std::move(types);
    return true;
}

// Colliders stay untouched: readGround drops them itself, while setCurrentGroundData replaces the
// lines and keeps them.
void TerrainData::clearGround() {
    grounds_.clear();
    centers_.clear();
    types_.clear();
}

// The pointer leads into grounds_, so it must not be kept past the next read or clearing of the
// ground.
const TerrainData::Line* TerrainData::line(int ground) const {
    if (ground < 0 || static_cast<std::size_t>(ground) >= grounds_.size() || !grounds_[ground]) return nullptr;
    return &*grounds_[ground];
}

const TerrainData::GroundPoint* TerrainData::getGroundPosition(int ground, int id) const {
    const Line* points = line(ground);
    if (points == nullptr) return nullptr;
    const auto found = points->find(id);
    return found != points->end() ? &found->second : nullptr;
}

const TerrainData::Center* TerrainData::getCenterPosition(int ground) const {
    // centers_ can be shorter than grounds_, so its own size is the bound here; an existing line
    // may well have no centre.
    if (ground < 0 || static_cast<std::size_t>(ground) >= centers_.size() || !centers_[ground]) return nullptr;
    return &*centers_[ground];
}

int TerrainData::getType(int ground) const {
    if (ground < 0 || static_cast<std::size_t>(ground) >= types_.size()) return -1;
    return types_[ground];
}

void TerrainData::setCollider(int ground, int iniPos, int end, int colliderId, int entityId) {
    // Subtracted in 64 bits, since the difference of two ints can overflow: 2000000000 minus
    // -2000000000 is 4000000000. A refused stretch leaves both maps as they were.
    if (std::int64_t{end} - iniPos > MAX_COLLIDER_POSITIONS) {
        com::kovra::errors::throwError("collider of entity " + std::to_string(entityId) +
                                       " too long: " + std::to_string(std::int64_t{end} - iniPos) +
                                       " positions of line " + std::to_string(ground));
        return;
    }
    std::unordered_map<int, int>& positions = colliderGrounds_[ground];
    // One stretch is remembered per entity. Call clearColliderOfEntity before laying another, as
    // the new record replaces the only note of where the old one lay.
    std::optional<GroundStepData>& step = colliderIdsToGround_[entityId];
    if (!step) step.emplace();
    step->ground = ground;
    step->initialPosition = iniPos;
    step->length = end;
    // From 10 to 13 this covers 10, 11 and 12. Where stretches overlap, the id laid last wins; an
    // end at or before the start covers nothing.
    for (int position = iniPos; position < end; ++position) positions.insert_or_assign(position, colliderId);
}

void TerrainData::clearColliderOfEntity(int entityId) {
    const auto entity = colliderIdsToGround_.find(entityId);
    if (entity == colliderIdsToGround_.end() || !entity->second) return;
    // Copied because the reset destroys the stored stretch. The emptied entry stays in the map and
    // makes a second call return early.
    const GroundStepData step = *entity->second;
    entity->second.reset();
    const auto positions = colliderGrounds_.find(step.ground);
    if (positions == colliderGrounds_.end()) return;
    for (int position = step.initialPosition; position < step.length; ++position) positions->second.erase(position);
}

int TerrainData::getColliderGroundOnPosition(int ground, int position) const {
    const auto positions = colliderGrounds_.find(ground);
    if (positions == colliderGrounds_.end()) return -1;
    const auto found = positions->second.find(position);
    return found != positions->second.end() ? found->second : -1;
}

// Measures straight across the line at the given place. -1 means that no distance exists, either
// because of the line's type or because it has no point there, and must not be compared as a small
// distance.
int TerrainData::distanceToGround(int ground, int x, int y) const {
    double distance = 0;
    // Angled and circular lines are never measured: a level that needs a tap to find its
    // climb lays a straight line where the player taps.
    switch (getType(ground)) {
        case HORIZONTAL:
        case HORIZONTAL_INVERTED: {
            // A horizontal line is looked up by x and measured along y: with a point of y 200 at
            // position 50, a tap at (50, 180) is 20 away.
            const GroundPoint* point = getGroundPosition(ground, x);
            if (point == nullptr) return -1;
            distance = std::abs(point->y - y);
            break;
        }
        case VERTICAL:
        case VERTICAL_INVERTED: {
            // The axes swap for a vertical line: looked up by y, measured along x.
            const GroundPoint* point = getGroundPosition(ground, y);
            if (point == nullptr) return -1;
            distance = std::abs(point->x - x);
            break;
        }
        default: return -1;
    }
    // Points are finite but may lie anywhere; a distance past the int range is simply far.
    if (distance >= std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    // The fraction is dropped, so 12.7 becomes 12 and lines less than one unit apart can tie.
    return static_cast<int>(distance);
}

int TerrainData::closestGroundByPosition(int x, int y) const {
    int best = distanceToGround(0, x, y);
    int result = 0;
    if (grounds_.size() == 1) return 0;
    for (std::size_t i = 0; i < grounds_.size() && grounds_[i]; ++i) {
        const int distance = distanceToGround(static_cast<int>(i), x, y);
        if (distance != -1 && (distance < best || best == -1)) {
            best = distance;
            result = static_cast<int>(i);
        }
    }
    return result;
}

}  // namespace orvanta::levels::background
