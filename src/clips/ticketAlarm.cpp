/*
 * Builds the sound on a view of the samples named "ticketAlarm".
 */
#include "clips/ticketAlarm.h"

#include "clips/ClipAudio.h"
#include "platform/media/PcmData.h"

ticketAlarm::ticketAlarm() : Sound(platform::media::PcmData::view(clips::ClipAudio::samples("ticketAlarm"), 1)) {}
