/*
 * Builds the sound on a view of the samples named "flame3".
 */
#include "clips/flame3.h"

#include "clips/ClipAudio.h"
#include "platform/media/PcmData.h"

flame3::flame3() : Sound(platform::media::PcmData::view(clips::ClipAudio::samples("flame3"), 1)) {}
