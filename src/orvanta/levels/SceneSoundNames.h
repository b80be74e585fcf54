#pragma once

namespace orvanta::data {
class LevelData;
}

namespace orvanta::levels {

// Once a scene's sound lists are in, asks for every sound its level file names (its
// "sounds" and the sounds its states fire) the way play asks for them, so that one no list
// has is told as the scene opens, not only when its entity first fires it.
class SceneSoundNames {
public:
    SceneSoundNames() = delete;

    static void check(const data::LevelData& level);
};

}  // namespace orvanta::levels
