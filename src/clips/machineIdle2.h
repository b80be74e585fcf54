#pragma once

#include "platform/media/Sound.h"

// A machine humming at rest: a ready sound compiled into the program, made to loop without a seam.
class machineIdle2 : public platform::media::Sound {
public:
    machineIdle2();
};
