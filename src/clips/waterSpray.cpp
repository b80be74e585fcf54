/*
 * Builds the sound on a view of the samples named "waterSpray".
 */
#include "clips/waterSpray.h"

#include "clips/ClipAudio.h"
#include "platform/media/PcmData.h"

waterSpray::waterSpray() : Sound(platform::media::PcmData::view(clips::ClipAudio::samples("waterSpray"), 1)) {}
