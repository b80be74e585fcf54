/*
 * Builds the sound on a view of the samples named "waterMove19".
 */
#include "clips/waterMove19.h"

#include "clips/ClipAudio.h"
#include "platform/media/PcmData.h"

waterMove19::waterMove19() : Sound(platform::media::PcmData::view(clips::ClipAudio::samples("waterMove19"), 1)) {}
