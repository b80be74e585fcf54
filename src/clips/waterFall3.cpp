/*
 * Builds the sound on a view of the samples named "waterFall3".
 */
#include "clips/waterFall3.h"

#include "clips/ClipAudio.h"
#include "platform/media/PcmData.h"

waterFall3::waterFall3() : Sound(platform::media::PcmData::view(clips::ClipAudio::samples("waterFall3"), 1)) {}
