#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "orvanta/levels/background/GroundStepData.h"

namespace platform::io {
class AmfValue;
}

namespace orvanta::levels::background {

// The walkable ground of the running scene, read from its ground file: numbered lines
// of points, their centres and types, and the colliders that entities lay on them.
// Every query is a map look-up; positions a line lacks answer null or -1.
class TerrainData {
    class SingletonEnforcer {
        friend class TerrainData;
        SingletonEnforcer() = default;
    };

public:
    static constexpr int ANGLE = 0;
    static constexpr int HORIZONTAL = 1;
    static constexpr int VERTICAL = 2;
    static constexpr int HORIZONTAL_INVERTED = 3;
    static constexpr int VERTICAL_INVERTED = 4;
    static constexpr int HORIZONTAL_ANGLED = 5;
    static constexpr int VERTICAL_ANGLED = 6;
    static constexpr int INC = 7;

    // One point of a line; angle only where the line has it.
    struct GroundPoint {
        double x = 0;
        double y = 0;
        std::optional<double> angle;
    };
    struct Center {
        double x = 0;
        double y = 0;
    };

    static TerrainData& getInstance();
    // Without the token: reported ("Singleton error") and still a working object.
    explicit TerrainData(const SingletonEnforcer* singletonEnforcer);

    // Forgets the colliders and reads the running scene's ground file. A missing,
    // truncated, corrupt or over-large file is reported and leaves no lines.
    virtual void readGround();
    // Takes a decoded ground object apart; what is malformed is reported and left out.
    virtual void setCurrentGroundData(const platform::io::AmfValue& value);
    // Reads a whole ground file's bytes (zlib + AMF3); false after a report.
    bool readGroundBytes(const std::vector<std::uint8_t>& bytes);

    int numGrounds() const { return static_cast<int>(types_.size()); }
    // Null when the line has no such position (or no such line).
    virtual const GroundPoint* getGroundPosition(int ground, int id) const;
    virtual const Center* getCenterPosition(int ground) const;
    // -1 for a line number that does not exist.
    virtual int getType(int ground) const;
    // Covers iniPos up to end (exclusive) of line ground with colliderId.
    virtual void setCollider(int ground, int iniPos, int end, int colliderId, int entityId);
    virtual void clearColliderOfEntity(int entityId);
    // -1 where nothing lies.
    virtual int getColliderGroundOnPosition(int ground, int position) const;
    virtual int closestGroundByPosition(int x, int y) const;

private:
    int distanceToGround(int ground, int x, int y) const;
    void clearGround();

    // Per line; a line without points is nullopt.
    std::vector<std::optional<std::unordered_map<int, GroundPoint>>> grounds_;
    std::vector<std::optional<Center>> centers_;
    std::vector<int> types_;
    std::unordered_map<int, std::unordered_map<int, int>> colliderGrounds_;
    std::unordered_map<int, std::optional<GroundStepData>> colliderIdsToGround_;
};

}  // namespace orvanta::levels::background
