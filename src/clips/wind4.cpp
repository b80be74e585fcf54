/*
 * Builds the sound on a view of the samples named "wind4".
 */
#include "clips/wind4.h"

#include "clips/ClipAudio.h"
#include "platform/media/PcmData.h"

wind4::wind4() : Sound(platform::media::PcmData::view(clips::ClipAudio::samples("wind4"), 1)) {}
