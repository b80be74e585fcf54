#pragma once

#include "platform/media/Sound.h"

// An engine ticking over: a ready sound compiled into the program, made to loop without a seam.
class machineIdle : public platform::media::Sound {
public:
    machineIdle();
};
