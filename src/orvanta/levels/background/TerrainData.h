#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "orvanta/levels/background/GroundStepData.h"
#include "platform/core/Singleton.h"

namespace platform::io {
class AmfValue;
}

namespace orvanta::levels::background {

// The walkable ground of the running scene, read from its ground file: numbered lines
// of points, their centres and types, and the colliders that entities lay on them.
// Every query is a map look-up; positions a line lacks answer null or -1.
class TerrainData {
    using SingletonEnforcer = platform::core::Singleton<TerrainData>::Token;

public:
    static constexpr int ANGLE = 0;
    static constexpr int HORIZONTAL = 1;
    static constexpr int VERTICAL = 2;
    static constexpr int HORIZONTAL_INVERTED = 3;
    static constexpr int VERTICAL_INVERTED = 4;
    static constexpr int HORIZONTAL_ANGLED = 5;
    static constexpr int VERTICAL_ANGLED = 6;
    static constexpr int INC = 7;

    // A scene's ground file inflates to far less; the limit keeps a small corrupt file
    // from claiming unbounded memory.
    static constexpr std::size_t MAX_GROUND_BYTES = std::size_t{16} << 20;
    // Scenes have a handful of lines; more is a corrupt file, not a scene.
    static constexpr std::size_t MAX_GROUND_LINES = 1024;
    // Wider than any scene; a longer stretch is a corrupt record and is not laid.
    static constexpr std::int64_t MAX_COLLIDER_POSITIONS = 100000;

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
    virtual ~TerrainData() = default;

    // A scene's ground file that gave it no ground to play on, and why.
    struct Unplayable {
        std::string file;
        std::string why;
    };

    // Forgets the colliders and reads the running scene's ground file. A missing,
    // truncated, corrupt or over-large file is reported and leaves no lines, and so does
    // one without lines; the answer then says which file and why.
    virtual std::optional<Unplayable> readGround();
    // Takes a decoded ground object apart. A value of the wrong shape is reported as a
    // whole and leaves no lines: a scene walked on half its ground is worse than none.
    virtual void setCurrentGroundData(const platform::io::AmfValue& value);
    // Reads a whole ground file's bytes (zlib + AMF3); false after a report, which names
    // the file by `source`, and then why in `why`, when given.
    bool readGroundBytes(std::span<const std::uint8_t> bytes, std::string_view source = "ground",
                         std::string* why = nullptr);

    // The number of line numbers the file has (null lines included).
    int numGrounds() const { return static_cast<int>(grounds_.size()); }
    // Null when the line has no such position (or no such line).
    virtual const GroundPoint* getGroundPosition(int ground, int id) const;
    // Null when the line has no centre (or there is no such line).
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
    using Line = std::unordered_map<int, GroundPoint>;

    int distanceToGround(int ground, int x, int y) const;
    const Line* line(int ground) const;
    // False, with the reason in `why`, when the value is not a ground object.
    bool takeApart(const platform::io::AmfValue& value, std::string& why);
    void clearGround();

    // Per line; a line without points is nullopt.
    std::vector<std::optional<Line>> grounds_;
    std::vector<std::optional<Center>> centers_;
    // -1 where the file gives no type.
    std::vector<int> types_;
    std::unordered_map<int, std::unordered_map<int, int>> colliderGrounds_;
    std::unordered_map<int, std::optional<GroundStepData>> colliderIdsToGround_;
};

}  // namespace orvanta::levels::background
