#pragma once

#include <string>

namespace orvanta::data {
class LevelData;
}

namespace orvanta::levels {

// Starts decoding a scene's library files on a worker before the scene is entered, so that
// its loading takes them in without a frame waiting for them: when the level popup shows a
// place (its first scene, with the place's common libraries), and when a scene starts (the
// scenes its entities can lead to). Nothing is loaded or registered, and nothing is
// reported: a file that is missing or faulty says so when the scene loads it.
class SceneLibrariesAhead {
public:
    // The scene's own libraries, and the place's common ones when it is the first scene.
    static void decode(const std::string& sceneId, bool firstSceneOfPlace);
    // The libraries of every other scene the given scene's entities can lead to.
    static void decodeScenesAfter(const data::LevelData& scene);
};

}  // namespace orvanta::levels
