#pragma once

#include "platform/media/Sound.h"

// A deep waterfall's roar: a ready sound compiled into the program, made to loop without a seam.
class waterFall3 : public platform::media::Sound {
public:
    waterFall3();
};
