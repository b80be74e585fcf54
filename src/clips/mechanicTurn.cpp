/*
 * Builds the sound on a view of the samples named "mechanicTurn".
 */
#include "clips/mechanicTurn.h"

#include "clips/ClipAudio.h"
#include "platform/media/PcmData.h"

mechanicTurn::mechanicTurn() : Sound(platform::media::PcmData::view(clips::ClipAudio::samples("mechanicTurn"), 1)) {}
