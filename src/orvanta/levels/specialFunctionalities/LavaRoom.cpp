/*
 * Runs the snake's cycle of hiding and rising in the lava room. The constructor finds the snake,
 * the two bombs and the x of each tile; from then on update() drives everything, once per call. It
 * first waits for the hero to come near tile 1, then counts the calls during which the snake is
 * hidden and makes it rise again when the count runs out. Both steps end in showSnake(), which
 * picks the tile across from the hero, moves snake and bombs there and changes their states.
 * Entities are held weakly, so each use locks them and skips those that are gone.
 */
#include "orvanta/levels/specialFunctionalities/LavaRoom.h"

#include <cmath>
#include <optional>
#include <string>

#include "orvanta/data/LevelData.h"
#include "orvanta/data/MainData.h"
#include "orvanta/data/entity/ColliderData.h"
#include "orvanta/data/entity/EntityData.h"
#include "orvanta/data/entity/InOutData.h"
#include "orvanta/data/entity/StateData.h"
#include "orvanta/levels/entities/components/EntityComposer.h"
#include "orvanta/levels/entities/persistent/hero/Hero.h"
#include "orvanta/levels/specialFunctionalities/NeededEntities.h"
#include "orvanta/levels/status/InventoryStatus.h"
#include "orvanta/levels/status/LevelStatus.h"
#include "platform/core/Convert.h"

namespace orvanta::levels::specialFunctionalities {

using entities::persistent::hero::Hero;
using platform::core::Convert;

namespace {
constexpr const char* SNAKE_WON = "SnakeWon";
constexpr const char* GROUND = "Ground";
constexpr const char* SNAKE = "Snake";
constexpr const char* HERO_BOMB = "HeroBomb";
constexpr const char* BOMB_THROWN = "BombThrown";
constexpr const char* IDLE = "Idle";

// Phase 2 hides as "Empty2" and rises as "Appear2"; the shared number is what pairs the two
// states.
std::string hidden(int phase) { return "Empty" + std::to_string(phase); }
std::string rising(int phase) { return "Appear" + std::to_string(phase); }
}  // namespace

std::vector<std::string> LavaRoom::entityNames() {
    std::vector<std::string> names{SNAKE, HERO_BOMB, BOMB_THROWN};
    for (int tile = 1; tile <= TILES; ++tile) names.push_back(GROUND + std::to_string(tile));
    return names;
}

std::vector<NeededStates::State> LavaRoom::stateNames() {
    std::vector<NeededStates::State> states{{HERO_BOMB, IDLE, "", NeededStates::Weight::PlaysWithout}};
    for (int phase = 1; phase <= SNAKE_PHASES; ++phase) {
        states.push_back({SNAKE, rising(phase), hidden(phase), NeededStates::Weight::CannotBePlayed});
    }
    return states;
}

LavaRoom::LavaRoom() {
    const NeededEntities needed(NAME, entityNames());
    NeededStates::ofLevelBehaviour(NAME, stateNames()).check();
    snake_ = needed.find(SNAKE);
    heroBomb_ = needed.find(HERO_BOMB);
    bomb_ = needed.find(BOMB_THROWN);
    for (int tile = 1; tile <= TILES; ++tile) {
        // Only the x is kept, read once here, so a tile that moved later would still count at its
        // first place.
        if (const auto ground = needed.find(GROUND + std::to_string(tile))) positions_[tile] = ground->x();
    }
    checkStart_ = true;
}

void LavaRoom::update() {
    // Tested before anything else, so once the item is picked neither the start check nor the
    // counter advances.
    if (status::LevelStatus::getInstance().inventory->isPicked(SNAKE_WON)) return;
    // The start check comes first and may switch the cycle on, in which case checkOut() already
    // runs in this same call.
    if (checkStart_) checkStart();
    if (checkOut_) checkOut();
}

void LavaRoom::dispose() {
    snake_.reset();
    bomb_.reset();
    heroBomb_.reset();
    positions_.clear();
    // With both flags down, a later update() has no step left to run.
    checkStart_ = false;
    checkOut_ = false;
    BasicLevel::dispose();
}

void LavaRoom::checkStart() {
    const auto first = positions_.find(1);
    if (first == positions_.end()) return;
    // The comparison is strict: with tile 1 at 100, a hero at 129 starts the cycle and one at 130
    // does not. Clearing the flag makes this happen once.
    if (std::abs(first->second - Hero::getInstance()->x()) < START_DISTANCE) {
        checkStart_ = false;
        showSnake();
        checkOut_ = true;
    }
}

void LavaRoom::checkOut() {
    const auto snake = snake_.lock();
    // Calls during which the snake is not in an "Empty" state are not counted, and they do not
    // reset the count either.
    if (snake == nullptr || snake->getCurrentState().rfind("Empty", 0) != 0) return;
    ++timelapse_;
    // With FRAMES_OUT at 40, the 41st counted call triggers the rise and starts the count over.
    if (timelapse_ > FRAMES_OUT) {
        timelapse_ = 0;
        showSnake();
    }
}

void LavaRoom::showSnake() {
    const int heroX = Hero::getInstance()->x();
    std::optional<int> heroTile;
    int nearest = 0;
    for (const auto& [tile, x] : positions_) {
        const int distance = Convert::toInt32(std::abs(heroX - x));
        // The map runs in ascending tile order and the comparison is strict, so a tie keeps the
        // lower number: with tiles 1 and 2 at 100 and 200, a hero at 150 stands on tile 1.
        if (!heroTile || distance < nearest) {
            heroTile = tile;
            nearest = distance;
        }
    }
    if (!heroTile) return;
    // Pairs 1 with 4, 2 with 5 and 3 with 6, in both directions.
    const int opposite = *heroTile < 4 ? *heroTile + 3 : *heroTile - 3;
    const auto target = positions_.find(opposite);
    // Without the opposite tile nothing moves and no state changes.
    if (target == positions_.end()) return;
    const double p = target->second;

    const auto heroBomb = heroBomb_.lock();
    const auto bomb = bomb_.lock();
    const auto snake = snake_.lock();
    if (heroBomb != nullptr) heroBomb->setX(p);
    if (bomb != nullptr) bomb->setX(p);
    if (snake != nullptr) snake->setX(p);
    if (heroBomb != nullptr) {
        // The record is rewritten before the state change, so that Idle is entered with the new
        // position already in the level data.
        rewriteHeroBombRecord(heroBomb->getId(), Convert::toInt32(p));
        heroBomb->changeState(IDLE);
    }
    if (snake == nullptr) return;
    // A copy taken before any change: each phase is compared with the state the snake had on
    // entry, so at most one matches. A snake that is not hidden is moved but keeps its state.
    const std::string state = snake->getCurrentState();
    for (int phase = 1; phase <= SNAKE_PHASES; ++phase) {
        if (state == hidden(phase)) snake->changeState(rising(phase));
    }
}

void LavaRoom::rewriteHeroBombRecord(int id, int x) const {
    const auto& level = data::MainData::levelData;
    // The entity id doubles as its index in the level's entity list; the sign is tested before the
    // cast, which would turn a negative id into a huge index.
    if (level == nullptr || id < 0 || static_cast<std::size_t>(id) >= level->entities().size()) return;
    const auto& record = level->entities()[static_cast<std::size_t>(id)];
    if (record == nullptr) return;
    record->x = x;
    if (const auto idle = record->state(IDLE)) {
        // The collider's global start is the new x plus its own offset: x 300 with an initial of
        // -20 gives 280.
        if (const auto& collider = idle->collider()) collider->initGlobal = x + collider->initial;
    }
    if (const auto action = record->state("Action")) {
        // Entry and exit both get the same x, so the action begins and ends where the bomb now
        // lies.
        if (const auto& enter = action->enter()) enter->position = x;
        if (const auto& exit = action->exit()) exit->position = x;
    }
}

}  // namespace orvanta::levels::specialFunctionalities
