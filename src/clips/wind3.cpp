/*
 * Builds the sound on a view of the samples named "wind3".
 */
#include "clips/wind3.h"

#include "clips/ClipAudio.h"
#include "platform/media/PcmData.h"

wind3::wind3() : Sound(platform::media::PcmData::view(clips::ClipAudio::samples("wind3"), 1)) {}
