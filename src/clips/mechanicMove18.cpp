/*
 * Builds the sound on a view of the samples named "mechanicMove18".
 */
#include "clips/mechanicMove18.h"

#include "clips/ClipAudio.h"
#include "platform/media/PcmData.h"

mechanicMove18::mechanicMove18()
    : Sound(platform::media::PcmData::view(clips::ClipAudio::samples("mechanicMove18"), 1)) {}
