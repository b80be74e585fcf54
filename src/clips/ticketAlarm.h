#pragma once

#include "platform/media/Sound.h"

// Two alarm beeps and a pause: a ready sound compiled into the program, made to loop without a seam.
class ticketAlarm : public platform::media::Sound {
public:
    ticketAlarm();
};
