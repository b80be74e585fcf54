/*
 * Builds the sound on a view of the samples named "waterFall2".
 */
#include "clips/waterFall2.h"

#include "clips/ClipAudio.h"
#include "platform/media/PcmData.h"

waterFall2::waterFall2() : Sound(platform::media::PcmData::view(clips::ClipAudio::samples("waterFall2"), 1)) {}
