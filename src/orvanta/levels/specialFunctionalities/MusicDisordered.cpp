/*
 * Shifts the scene's music by half its length as the behaviour is constructed; the constructor
 * fetches the sound and leaves the arithmetic to a static helper.
 */
#include "orvanta/levels/specialFunctionalities/MusicDisordered.h"

#include "orvanta/sound/SoundIdBasic.h"
#include "orvanta/sound/SoundTypesManager.h"
#include "platform/core/Convert.h"

namespace orvanta::levels::specialFunctionalities {

MusicDisordered::MusicDisordered(entities::components::EntityComposer* entityComposer)
    : BasicFunctionality(entityComposer) {
    // The scene's own music, which its lists are to hold.
    const auto music =
        sound::SoundTypesManager::getInstance()->sceneSound(MUSIC, "the entity behaviour MusicDisordered");
    if (music != nullptr) jumpHalfAhead(*music);
}

void MusicDisordered::jumpHalfAhead(sound::SoundIdBasic& music) {
    const int length = music.length();
    // Without a positive length there is no half to jump, nor an end to wrap at.
    if (length <= 0) return;
    const int target = platform::core::Convert::toInt32(music.currentPosition() + length * 0.5);
    // With length 1000, position 300 gives 800, while 700 gives 1200 and wraps to 200; a target of
    // exactly 1000 wraps to 0.
    music.playOnMillisecond(target < length ? target : target - length);
}

}  // namespace orvanta::levels::specialFunctionalities
