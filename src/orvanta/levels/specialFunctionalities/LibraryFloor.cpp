/*
 * Shows and hides floor tiles by sending the entities that stand on them through matching states.
 * The constructor indexes the scene by tile key: the floor pieces in one map, everything else on a
 * tile in another. While the hero walks, update() compares its tile with the last one, hides the
 * tile left behind and shows the three around the hero. After the item is picked, update() works
 * through a list of all tiles instead, one per call, until the floor is complete. Both paths meet
 * in forEachOfTile() and changeTile(), which derive the next state from the current state's name.
 */
#include "orvanta/levels/specialFunctionalities/LibraryFloor.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string_view>
#include <utility>

#include "orvanta/levels/entities/IView.h"
#include "orvanta/levels/entities/components/EntityComposer.h"
#include "orvanta/levels/entities/components/EntityViewComponent.h"
#include "orvanta/levels/entities/persistent/hero/Hero.h"
#include "orvanta/levels/specialFunctionalities/NeededEntities.h"
#include "orvanta/levels/specialFunctionalities/SceneEntities.h"
#include "orvanta/levels/status/InventoryStatus.h"
#include "orvanta/levels/status/LevelStatus.h"
#include "platform/core/Convert.h"
#include "platform/core/Random.h"

namespace orvanta::levels::specialFunctionalities {

using entities::components::EntityComposer;
using entities::persistent::hero::Hero;
using platform::core::Convert;

namespace {
constexpr const char* FLOOR_RIGHT = "FloorRight";
constexpr const char* FLOOR_PIECE = "Ground";
constexpr std::string_view EMPTY = "Empty";
constexpr std::string_view APPEAR = "Appear";
constexpr std::string_view IDLE = "Idle";
constexpr std::string_view DISAPPEAR = "Disappear";
constexpr std::string_view FINAL = "Final";

// `to` followed by what follows `from` in `state`, when `state` starts with `from`.
std::string turned(const std::string& state, std::string_view from, std::string_view to) {
    if (!state.starts_with(from)) return {};
    return std::string(to) + state.substr(from.size());
}

// Ground 1's tiles 6 to 8 are a hole in the floor that the reveal leaves open.
bool isLeftOpen(int ground, int tile) { return ground == 1 && tile >= 6 && tile <= 8; }
}  // namespace

// An empty `draw` is replaced here, so draw_ can be called later without a test.
LibraryFloor::LibraryFloor(std::function<double()> draw)
    : draw_(draw ? std::move(draw) : std::function<double()>(&platform::core::Random::next)) {
    // A floor piece the scene lacks is told; its tile has nothing of its own to show.
    const NeededEntities needed(NAME, entityNames());
    std::vector<NeededStates::State> states;
    // Gathers the states each entity may be sent to, derived from those its data declares, so that
    // one check at the end covers the floor pieces and everything standing on them.
    const auto actsOn = [&states](const EntityComposer& entity) {
        if (entity.entityData() == nullptr) return;
        for (auto& state : stateNames(entity.name(), entity.entityData()->stateIds()))
            states.push_back(std::move(state));
    };
    for (const std::string& name : needed.names()) {
        if (const auto piece = needed.find(name)) {
            // Cutting "Ground" off "Ground0x01" leaves "0x01", the same form tileKey() builds.
            floorPieces_[name.substr(std::string(FLOOR_PIECE).size())] = piece->getId();
            actsOn(*piece);
        }
    }
    // What else stands on a tile says so by its name's key ("2x07Book"): none is required.
    SceneEntities::forEach([this, &actsOn](int id, const std::shared_ptr<EntityComposer>& entity) {
        const std::string& name = entity->name();
        // Floor pieces do not pass this test, since the second letter of "Ground" is not an x, so
        // they are not indexed twice.
        if (name.size() < 2 || name[1] != 'x') return;
        actsOn(*entity);
        const std::string key = name.substr(0, 4);
        entitiesRelatedToTile_[key].push_back(id);
        // A stair also belongs to the tile above it, on the next ground up: a key that
        // names no ground has none above it.
        if (name.find("Stair") != std::string::npos) {
            // "1x05Stair" is listed under "1x05" and again under "2x05", so it shows and hides
            // with either tile.
            if (const auto ground = Convert::toWholeNumber(key.substr(0, 1))) {
                entitiesRelatedToTile_[std::to_string(*ground + 1) + key.substr(1)].push_back(id);
            }
        }
    });
    NeededStates::ofLevelBehaviour(NAME, std::move(states)).check();
}

std::vector<std::string> LibraryFloor::entityNames() {
    std::vector<std::string> names;
    for (int ground = 0; ground < GROUNDS; ++ground) {
        for (int tile = FIRST_TILE; tile <= LAST_TILE; ++tile) {
            // Four grounds of 13 tiles less the three of the hole make 49 names.
            if (!isLeftOpen(ground, tile)) names.push_back(FLOOR_PIECE + tileKey(ground, tile));
        }
    }
    return names;
}

std::vector<NeededStates::State> LibraryFloor::stateNames(const std::string& entity,
                                                          const std::vector<std::string>& states) {
    std::vector<NeededStates::State> needed;
    for (const std::string& state : states) {
        // A state can call for a showing state, a hiding state or neither: "Empty2" needs
        // "Appear2", "Appear2" needs "Disappear2". A target may be listed twice with different
        // starting states, as "Appear2" is for "Empty2" and "Disappear2".
        for (const std::string& next : {appearing(state), disappearing(state)}) {
            if (!next.empty()) needed.push_back({entity, next, state, NeededStates::Weight::PlaysWithout});
        }
    }
    return needed;
}

std::string LibraryFloor::appearing(const std::string& state) {
    // A state that is already showing, such as "Idle2" or "Appear2", gives an empty string, so
    // asking twice for the same tile does not restart its animation.
    if (state.starts_with(EMPTY)) return turned(state, EMPTY, APPEAR);
    return turned(state, DISAPPEAR, APPEAR);
}

std::string LibraryFloor::disappearing(const std::string& state) {
    // "Final" has no prefix to swap, so the whole word is kept: it hides as "DisappearFinal" and
    // comes back as "AppearFinal". The match is exact.
    if (state == FINAL) return std::string(DISAPPEAR) + state;
    if (state.starts_with(IDLE)) return turned(state, IDLE, DISAPPEAR);
    return turned(state, APPEAR, DISAPPEAR);
}

std::string LibraryFloor::tileKey(int ground, int tile) {
    char digits[16];
    // Two digits keep the key four characters long, as the constructor expects when it takes the
    // first four characters of a name: tile 7 on ground 2 is "2x07".
    std::snprintf(digits, sizeof digits, "%02d", tile);
    return std::to_string(ground) + "x" + digits;
}

int LibraryFloor::turnFrame(int frame) {
    // A turn at or past the last frame starts the other animation over.
    return std::max(1, TURN_FRAMES - frame);
}

void LibraryFloor::update() {
    if (levelCompleted_) return;
    // Comes before the hero is looked at, so the reveal goes on whether or not the hero walks.
    if (isAppearingAll_) {
        nextToAppear();
        return;
    }
    // Tested before the walking check, so a hero standing still can start the reveal, though it
    // must have walked once before. This call only fills the list; the first tile follows on the
    // next.
    if (levelStarted_ && status::LevelStatus::getInstance().inventory->isPicked(FLOOR_RIGHT)) {
        appearAll();
        isAppearingAll_ = true;
        return;
    }
    const auto hero = Hero::getInstance();
    if (!hero->isWalking()) return;
    levelStarted_ = true;
    // Tiles count from 1: x 0 is on tile 1 and x 212 on tile 3.
    const int tile = Convert::toInt32(hero->x() / static_cast<double>(TILE_WIDTH) + 1);
    const int ground = hero->currentGround();
    if (ground == currentGround_ && tile == currentTile_) return;
    if (ground == currentGround_) {
        // Going from tile 4 to 5 hides 3, and from 5 to 4 hides 6. The first step on ground 0
        // starts from tile 0 and asks for -1, which forEachOfTile() ignores.
        checkTileToDisappear(currentGround_, currentTile_ < tile ? currentTile_ - 1 : currentTile_ + 1);
    }
    currentTile_ = tile;
    currentGround_ = ground;
    // Tiles already showing are left as they are, so in a step from 4 to 5 just tile 6 normally
    // changes. Neighbours beyond either end of the floor are ignored.
    checkTileToAppear(ground, tile);
    checkTileToAppear(ground, tile + 1);
    checkTileToAppear(ground, tile - 1);
}

void LibraryFloor::dispose() {
    entitiesRelatedToTile_.clear();
    floorPieces_.clear();
    tilesToAppearAll_.clear();
    // Makes any later update() return at once, before it touches the emptied maps.
    levelCompleted_ = true;
    BasicLevel::dispose();
}

void LibraryFloor::appearAll() {
    tilesToAppearAll_.clear();
    for (int ground = 0; ground < GROUNDS; ++ground) {
        for (int tile = FIRST_TILE; tile <= LAST_TILE; ++tile) {
            if (!isLeftOpen(ground, tile))
                tilesToAppearAll_.push_back(std::to_string(ground) + "," + std::to_string(tile));
        }
    }
}

void LibraryFloor::nextToAppear() {
    // Keeps the subtraction below from wrapping round, as size() is unsigned.
    if (tilesToAppearAll_.empty()) {
        levelCompleted_ = true;
        return;
    }
    const double span = static_cast<double>(tilesToAppearAll_.size() - 1);
    const auto last = static_cast<int>(tilesToAppearAll_.size()) - 1;
    // Rounds to the nearest index. With three entries the span is 2, so a draw of 0.2 gives 0, 0.5
    // gives 1 and 0.9 gives 2; the first and last entries therefore come up half as often as a
    // middle one. The clamp keeps the index in range even if a supplied `draw` answers outside [0,
    // 1).
    const int index = std::clamp(Convert::toInt32(std::floor(draw_() * span + 0.5)), 0, last);
    // Copied because the entry is erased before it is used; erasing it means no tile is drawn
    // twice.
    const std::string entry = tilesToAppearAll_[static_cast<std::size_t>(index)];
    tilesToAppearAll_.erase(tilesToAppearAll_.begin() + index);
    const auto comma = entry.find(',');
    checkTileToAppear(Convert::toInt32(Convert::toNumber(entry.substr(0, comma))),
                      Convert::toInt32(Convert::toNumber(entry.substr(comma + 1))));
    // Completes the floor in the same call as the last tile, without spending another one on an
    // empty list.
    if (tilesToAppearAll_.empty()) levelCompleted_ = true;
}

void LibraryFloor::checkTileToDisappear(int tileGround, int id) {
    forEachOfTile(tileGround, id, &LibraryFloor::standardDisappearAction);
}

void LibraryFloor::checkTileToAppear(int tileGround, int id) {
    forEachOfTile(tileGround, id, &LibraryFloor::standardAppearAction);
}

// Acts on what stands on the tile first and on its floor piece last. The piece is looked up after
// the loop on purpose: if a state change disposed the floor, the map is empty by then and the
// action is not called again.
void LibraryFloor::forEachOfTile(int tileGround, int id, void (LibraryFloor::*action)(int)) {
    if (id < FIRST_TILE || id > LAST_TILE) return;
    const std::string key = tileKey(tileGround, id);
    if (const auto related = entitiesRelatedToTile_.find(key); related != entitiesRelatedToTile_.end()) {
        // A copy: a state change may end the scene, which disposes this floor.
        const std::vector<int> ids = related->second;
        // The action finds each entity anew by its id and skips one that no longer exists.
        for (const int entityId : ids) (this->*action)(entityId);
    }
    // A tile without a floor piece of its own has nothing more to show.
    if (const auto piece = floorPieces_.find(key); piece != floorPieces_.end()) (this->*action)(piece->second);
}

void LibraryFloor::standardAppearAction(int entityId) { changeTile(entityId, &LibraryFloor::appearing, DISAPPEAR); }

void LibraryFloor::standardDisappearAction(int entityId) { changeTile(entityId, &LibraryFloor::disappearing, APPEAR); }

// An entity for which `rule` gives no next state is left untouched. For example, hiding "Idle2"
// requests "Disappear2" directly, while hiding "Appear2" goes through turnAround(), as that state
// starts with `turning`.
void LibraryFloor::changeTile(int entityId, std::string (*rule)(const std::string&), std::string_view turning) {
    const auto entity = SceneEntities::composer(entityId);
    if (entity == nullptr) return;
    const std::string state = entity->getCurrentState();
    const std::string next = rule(state);
    if (next.empty()) return;
    if (!state.starts_with(turning)) {
        entity->changeState(next);
        return;
    }
    // The frame is read before the state change, while the view still plays the old animation;
    // without a view it counts as 0.
    const entities::IView* view = entity->viewEntity().view();
    turnAround(entityId, next, view != nullptr ? view->currentFrame() : 0);
}

void LibraryFloor::turnAround(int entityId, const std::string& newState, int frame) {
    const auto entity = SceneEntities::composer(entityId);
    if (entity == nullptr) return;
    entity->changeState(newState);
    // The view read after the request: the new state's, or the old one's when the entity
    // was still changing and ignored it.
    if (entities::IView* view = entity->viewEntity().view()) view->gotoAndPlay(turnFrame(frame));
}

}  // namespace orvanta::levels::specialFunctionalities
