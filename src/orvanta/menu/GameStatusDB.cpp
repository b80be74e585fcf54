#include "orvanta/menu/GameStatusDB.h"

#include "platform/io/SqliteDatabase.h"

namespace orvanta::menu {

GameStatusDB::GameStatusDB() = default;
GameStatusDB::~GameStatusDB() = default;
int GameStatusDB::level() { return -1; }
void GameStatusDB::changeLevel(int /*lvl*/) {}
void GameStatusDB::clearExtras() {}
void GameStatusDB::loadExtras() {}
void GameStatusDB::modifyExtra(const std::string& /*name*/, int /*viewed*/, int /*captured*/) {}
void GameStatusDB::updateExtrasTable() {}
void GameStatusDB::createTables() {}
void GameStatusDB::createExtrasIfNotExists() {}
void GameStatusDB::createLevel(int /*lvl*/) {}
void GameStatusDB::updateExtra(const std::string& /*name*/, int /*viewed*/, int /*captured*/) {}
void GameStatusDB::insertExtra(const std::string& /*name*/, int /*viewed*/, int /*captured*/) {}

}  // namespace orvanta::menu
