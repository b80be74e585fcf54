/*
 * Builds small scenes for entity tests out of text records and puts a logging hero and a logging
 * sound player in place of the real ones. A test joins records with stateRecord and entityRecord,
 * hands them to setLevel, which parses them and fills the static MainData and the shared
 * LevelStatus, then calls build and step. The constructor installs the two doubles ahead of build,
 * and the destructor disposes the controller and resets that shared state, so a scene does not
 * leak into the next test. step relies on build having made the controller.
 */
#include "SceneFixture.h"

#include <gtest/gtest.h>

#include "com/kovra/errors/RejectedRecords.h"
#include "com/kovra/memory/ObjectPools.h"
#include "orvanta/data/LevelData.h"
#include "orvanta/data/MainData.h"
#include "orvanta/data/inventory/InventoryData.h"
#include "orvanta/data/sound/SoundEventData.h"
#include "orvanta/levels/AppCommunicationHelper.h"
#include "orvanta/levels/entities/EntitiesController.h"
#include "orvanta/levels/entities/components/EntityComposer.h"
#include "orvanta/levels/status/InventoryStatus.h"
#include "orvanta/levels/status/LevelStatus.h"
#include "platform/io/XmlDocument.h"

namespace test_support {

using orvanta::data::MainData;
using orvanta::levels::entities::EntitiesController;
using orvanta::levels::entities::components::EntityComposer;
using orvanta::levels::entities::persistent::hero::IHero;
using orvanta::levels::status::LevelStatus;

void FakeHero::arrive() {
    // The callback is moved out and the member emptied before the call, so an arrival that starts
    // another walk can store its own callback without losing it. Calling arrive() again with no
    // new walk does nothing.
    auto arrival = std::move(pendingArrival);
    pendingArrival = nullptr;
    if (arrival) arrival();
}

void FakeHero::teleport(int ground, int position, int direction) {
    log.push_back("teleport " + std::to_string(ground) + "/" + std::to_string(position) + "/" +
                  std::to_string(direction));
}

void FakeHero::entityReposition(int position, std::function<void()> callBack) {
    log.push_back("walk " + std::to_string(position));
    pendingArrival = std::move(callBack);
}

void FakeHero::setGroundTeleport(int ground, const std::string& direction) {
    log.push_back("groundTeleport " + std::to_string(ground) + "/" + direction);
}

void RecordingSoundPlayer::soundEvent(const orvanta::data::sound::SoundEventData& event, int entityId) {
    played.push_back(event.id + "@" + std::to_string(entityId));
}

std::string stateRecord(const std::string& id, const std::map<int, std::string>& fields) {
    // Eleven fields joined by '#': stateRecord("S", {{6, "x"}}) gives "S,0,,,,#####x#####". A text
    // for field 1 replaces the default header, and positions must stay within 1 to 11 because the
    // index is not checked.
    std::vector<std::string> all(11);
    all[0] = id + ",0,,,,";
    for (const auto& [position, text] : fields) all[static_cast<std::size_t>(position - 1)] = text;
    std::string record;
    for (std::size_t i = 0; i < all.size(); ++i) record += (i == 0 ? "" : "#") + all[i];
    return record;
}

std::string entityRecord(const std::string& header, const std::string& rules, const std::vector<std::string>& states) {
    std::string record = header + "%" + rules;
    for (const std::string& state : states) record += "%" + state;
    return record;
}

SceneFixture::SceneFixture() {
    EntityComposer::initPool();
    IHero::setInstance(hero);
    orvanta::sound::ISoundEventPlayer::setInstance(sounds);
}

SceneFixture::~SceneFixture() {
    // Disposal comes first, while the level data, hero and sound player are still installed for
    // whatever the entities do on their way out.
    if (controller != nullptr) controller->dispose();
    LevelStatus::getInstance().clear();
    MainData::levelData = nullptr;
    MainData::inventoryData = nullptr;
    IHero::setInstance(nullptr);
    orvanta::sound::ISoundEventPlayer::setInstance(nullptr);
    orvanta::levels::AppCommunicationHelper::entitiesController.reset();
}

void SceneFixture::setLevel(const std::string& level, const std::vector<std::string>& entities,
                            const std::string& inventoryItems) {
    std::string records;
    // The joined text goes into the XML unescaped, so a record must not contain '<' or '&'.
    for (std::size_t i = 0; i < entities.size(); ++i) records += (i == 0 ? "" : "|") + entities[i];
    const auto document = platform::io::XmlDocument::parse("<level><files/><e>" + records + "</e></level>");
    // A failed ASSERT leaves setLevel only; the calling test carries on, without the level having
    // been set.
    ASSERT_NE(document, nullptr);
    auto data = std::make_shared<orvanta::data::LevelData>(level);
    com::kovra::errors::RejectedRecords rejected;
    data->parseData(document->root(), rejected);
    MainData::levelData = data;

    const auto inventory = platform::io::XmlDocument::parse("<inventory>" + inventoryItems + "</inventory>");
    ASSERT_NE(inventory, nullptr);
    MainData::inventoryData = std::make_shared<orvanta::data::inventory::InventoryData>(inventory->root(), rejected);
    auto& status = *LevelStatus::getInstance().inventory;
    if (!status.isInventoryInitialized()) status.init();
}

std::shared_ptr<EntitiesController> SceneFixture::build() {
    controller = EntitiesController::create();
    return controller;
}

void SceneFixture::step(int frames) {
    for (int i = 0; i < frames; ++i) controller->coreUpdate();
}

}  // namespace test_support
