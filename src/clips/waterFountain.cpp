/*
 * Builds the sound on a view of the samples named "waterFountain".
 */
#include "clips/waterFountain.h"

#include "clips/ClipAudio.h"
#include "platform/media/PcmData.h"

waterFountain::waterFountain() : Sound(platform::media::PcmData::view(clips::ClipAudio::samples("waterFountain"), 1)) {}
