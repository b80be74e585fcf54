/*
 * Builds the sound on a view of the samples named "magic2".
 */
#include "clips/magic2.h"

#include "clips/ClipAudio.h"
#include "platform/media/PcmData.h"

magic2::magic2() : Sound(platform::media::PcmData::view(clips::ClipAudio::samples("magic2"), 1)) {}
