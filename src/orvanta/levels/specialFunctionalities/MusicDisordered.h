#pragma once

#include "orvanta/levels/specialFunctionalities/BasicFunctionality.h"

namespace orvanta::sound {
class SoundIdBasic;
}

namespace orvanta::levels::specialFunctionalities {

// Makes the background music jump half its length ahead, once, when an entity enters a
// run of states naming this class.
class MusicDisordered : public BasicFunctionality {
public:
    static constexpr const char* MUSIC = "music";

    explicit MusicDisordered(entities::components::EntityComposer* entityComposer);

    // Plays the music on from half its length ahead of where it is, from the start again
    // past its end. A music without length stays where it is.
    static void jumpHalfAhead(sound::SoundIdBasic& music);
};

}  // namespace orvanta::levels::specialFunctionalities
