/*
 * Builds the sound on a view of the samples named "rain2".
 */
#include "clips/rain2.h"

#include "clips/ClipAudio.h"
#include "platform/media/PcmData.h"

rain2::rain2() : Sound(platform::media::PcmData::view(clips::ClipAudio::samples("rain2"), 1)) {}
