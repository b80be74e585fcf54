/*
 * Builds the sound on a view of the samples named "machineIdle2".
 */
#include "clips/machineIdle2.h"

#include "clips/ClipAudio.h"
#include "platform/media/PcmData.h"

machineIdle2::machineIdle2() : Sound(platform::media::PcmData::view(clips::ClipAudio::samples("machineIdle2"), 1)) {}
