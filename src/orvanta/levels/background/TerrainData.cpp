#include "orvanta/levels/background/TerrainData.h"

#include "com/kovra/errors/throwError.h"
#include "platform/io/AmfValue.h"

namespace orvanta::levels::background {

TerrainData& TerrainData::getInstance() {
    static const SingletonEnforcer token{};
    static TerrainData* const singleton = new TerrainData(&token);
    return *singleton;
}
TerrainData::TerrainData(const SingletonEnforcer* singletonEnforcer) {
    if (singletonEnforcer == nullptr) com::kovra::errors::throwError("Singleton error");
}
void TerrainData::readGround() {}
void TerrainData::setCurrentGroundData(const platform::io::AmfValue& /*value*/) {}
bool TerrainData::readGroundBytes(const std::vector<std::uint8_t>& /*bytes*/) { return false; }
const TerrainData::GroundPoint* TerrainData::getGroundPosition(int /*ground*/, int /*id*/) const { return nullptr; }
const TerrainData::Center* TerrainData::getCenterPosition(int /*ground*/) const { return nullptr; }
int TerrainData::getType(int /*ground*/) const { return -1; }
void TerrainData::setCollider(int /*ground*/, int /*iniPos*/, int /*end*/, int /*colliderId*/, int /*entityId*/) {}
void TerrainData::clearColliderOfEntity(int /*entityId*/) {}
int TerrainData::getColliderGroundOnPosition(int /*ground*/, int /*position*/) const { return -1; }
int TerrainData::closestGroundByPosition(int /*x*/, int /*y*/) const { return 0; }
int TerrainData::distanceToGround(int /*ground*/, int /*x*/, int /*y*/) const { return -1; }
void TerrainData::clearGround() {}

}  // namespace orvanta::levels::background
