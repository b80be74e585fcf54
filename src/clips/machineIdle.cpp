/*
 * Builds the sound on a view of the samples named "machineIdle".
 */
#include "clips/machineIdle.h"

#include "clips/ClipAudio.h"
#include "platform/media/PcmData.h"

machineIdle::machineIdle() : Sound(platform::media::PcmData::view(clips::ClipAudio::samples("machineIdle"), 1)) {}
